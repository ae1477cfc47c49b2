// host/web/png_stored.cpp — host/png/png_file.h for the web page, without libpng.
//
// The browser build has no libpng or zlib, so the page writes its indexed PNGs itself: the same
// header, palette and pixel rows (filter type 0 on every row) as the desktop's files, with the
// image data in stored deflate blocks. Every PNG reader shows the same picture; the bytes differ
// from a compressed file's. Reading PNG pictures (the preview, a PNG's palette) is not offered
// on the page.
#include "host/png/png_file.h"

#include <array>

namespace png {
namespace {

class Crc32 {
  public:
    Crc32() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table_[n] = c;
        }
    }
    uint32_t of(const std::vector<uint8_t> &bytes, std::size_t from) const {
        uint32_t c = 0xFFFFFFFFu;
        for (std::size_t i = from; i < bytes.size(); ++i) {
            c = table_[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
        }
        return c ^ 0xFFFFFFFFu;
    }

  private:
    std::array<uint32_t, 256> table_{};
};

void put32(std::vector<uint8_t> &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

void chunk(std::vector<uint8_t> &out, const char (&type)[5], const std::vector<uint8_t> &data) {
    static const Crc32 crc;
    put32(out, static_cast<uint32_t>(data.size()));
    const std::size_t typed = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc.of(out, typed));
}

// A zlib stream of stored blocks holding `raw`.
std::vector<uint8_t> stored_zlib(const std::vector<uint8_t> &raw) {
    constexpr std::size_t kBlock = 65535;
    std::vector<uint8_t> out = {0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(kBlock, raw.size() - at);
        const bool last = at + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>(~n));
        out.push_back(static_cast<uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, b << 16 | a);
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
    chunk(png, "IDAT", stored_zlib(raw));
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
