// host/web/png_deflate.cpp — host/png/png_file.h for the web page: PNGs written as libpng
// writes them, without libpng.
//
// The browser build has no libpng. The page writes its indexed PNGs with zlib (built from the
// copy in Debian's binutils-source, host/web/CMakeLists.txt) exactly as libpng 1.6 writes the
// desktop's: signature, IHDR, PLTE, then the rows unfiltered (libpng filters no palette image)
// deflated at zlib's default level with a 32 KiB window, in IDAT chunks of 8,192 bytes (libpng's
// buffer) and a last shorter one, then IEND. So a `shot` on the page is the native file byte for
// byte. Reading PNG pictures (the preview, a PNG's palette) is not offered on the page.
#include "host/png/png_file.h"

#include <zlib.h>

#include <algorithm>

namespace png {
namespace {

void put32(std::vector<uint8_t> &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

void chunk(std::vector<uint8_t> &out, const char (&type)[5], const std::vector<uint8_t> &data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const std::size_t typed = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<uint32_t>(
                   crc32(0, out.data() + typed, static_cast<uInt>(out.size() - typed))));
}

// `raw` deflated as libpng deflates image data: level 6, 32 KiB window, memory level 8, the
// default strategy. Empty when zlib fails.
std::vector<uint8_t> deflated(std::vector<uint8_t> &raw) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(raw.size())));
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(status == Z_STREAM_END ? z.total_out : 0);
    deflateEnd(&z);
    return out;
}

std::string failure(const std::filesystem::path &file, const std::string &reason) {
    return file.string() + ": " + reason;
}

const std::string kNoReading = "PNG pictures cannot be read on the web page";

} // namespace

std::string encode_indexed(const IndexedImage &image, std::vector<uint8_t> &bytes) {
    if (std::string wrong = image_fault(image); !wrong.empty()) {
        return wrong;
    }
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(),
                  {8, 3, 0, 0, 0}); // 8 bits, palette, deflate, filter 0, no interlace
    chunk(png, "IHDR", header);
    std::vector<uint8_t> palette;
    for (const Rgb &c : image.palette) {
        palette.insert(palette.end(), {c.r, c.g, c.b});
    }
    chunk(png, "PLTE", palette);
    std::vector<uint8_t> raw;
    raw.reserve((width + 1) * height);
    for (std::size_t y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y * width);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(width));
    }
    const std::vector<uint8_t> data = deflated(raw);
    if (data.empty()) {
        return "zlib failed";
    }
    constexpr std::size_t kIdatBytes = 8192;
    for (std::size_t at = 0; at < data.size(); at += kIdatBytes) {
        const auto first = data.begin() + static_cast<std::ptrdiff_t>(at);
        chunk(png, "IDAT",
              {first, first + static_cast<std::ptrdiff_t>(std::min(kIdatBytes, data.size() - at))});
    }
    chunk(png, "IEND", {});
    bytes = std::move(png);
    return {};
}

std::string read_indexed(const std::filesystem::path &file, IndexedImage &, int) {
    return failure(file, kNoReading);
}

std::string decode_indexed(std::span<const uint8_t>, const std::string &name, IndexedImage &, int) {
    return failure(name, kNoReading);
}

} // namespace png
