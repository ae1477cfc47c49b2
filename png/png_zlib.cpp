// png/png_zlib.cpp — png/png_file.h for the web page: PNGs written as libpng writes them,
// without libpng.
//
// The browser build has no libpng. The page writes its indexed PNGs with zlib (built from the
// copy in Debian's binutils-source, png/CMakeLists.txt) exactly as libpng 1.6 writes the
// desktop's: signature, IHDR, PLTE, then the rows unfiltered (libpng filters no palette image)
// deflated at the same level (kDeflateLevel) with a 32 KiB window, in IDAT chunks of 8,192 bytes
// (libpng's buffer) and a last shorter one, then IEND. So a `shot` on the page is the native file
// byte for byte. Pictures are read as libpng reads them for hue13: indexed images of any bit depth,
// interlaced or not, with the same messages for what is refused. It is built natively too
// (hue13_png_zlib), and tests/png runs the same cases against it as against libpng's.
#include "png/png_file.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace png {
namespace {

// Encodes and decodes indexed PNG files in memory, with zlib for the compression and the CRCs.
// Encoding checks the image, gathers header, palette and rows, deflates the rows in one go and
// frames the pieces as chunks. Decoding first walks the chunks and collects size, palette and
// compressed data, then refuses what it does not take, and only after that inflates, undoes the
// row filters pass by pass and spreads the pixels out. Failures travel up as text, and the
// caller's image or byte vector is assigned only once everything has succeeded.
void put32(std::vector<uint8_t> &out, uint32_t v) {
    // Highest byte first, as PNG stores its integers: 320 goes out as 00 00 01 40.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

// Appends one chunk: length, type, data, CRC. `type` is an array of five so that a four-letter
// literal fits with its terminator, which is not written.
void chunk(std::vector<uint8_t> &out, const char (&type)[5], const std::vector<uint8_t> &data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // The CRC covers type and data but not the length, so the place where the type begins is kept.
    const std::size_t typed = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<uint32_t>(
                   crc32(0, out.data() + typed, static_cast<uInt>(out.size() - typed))));
}

// `raw` deflated as libpng deflates image data at kDeflateLevel: 32 KiB window, memory level 8,
// the default strategy. Empty when zlib fails.
std::vector<uint8_t> deflated(std::vector<uint8_t> &raw) {
    z_stream z{};
    if (deflateInit2(&z, kDeflateLevel, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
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

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The caller must know that four bytes exist at `at`: the span does not check its index.
uint32_t get32(std::span<const uint8_t> b, std::size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

struct Decoded {
    IndexedImage image;
};

// The rows of one (sub)image: unfiltered in place, `stride` bytes a row after its filter byte.
bool unfilter(std::span<uint8_t> data, std::size_t rows, std::size_t stride, std::size_t bpp) {
    // A row of zeros stands in for the row above the first one. Each call makes its own, so an
    // Adam7 pass does not predict from the pass before it.
    std::vector<uint8_t> zero(stride, 0);
    const uint8_t *previous = zero.data();
    for (std::size_t y = 0; y < rows; ++y) {
        uint8_t *row = data.data() + y * (stride + 1);
        const uint8_t filter = row[0];
        uint8_t *p = row + 1;
        for (std::size_t x = 0; x < stride; ++x) {
            // The neighbours are a to the left, b above and c above left, all already restored,
            // which is why the work runs left to right and top to bottom. The first bpp bytes have
            // no left neighbour and take 0.
            const int a = x >= bpp ? p[x - bpp] : 0;
            const int b = previous[x];
            const int c = x >= bpp ? previous[x - bpp] : 0;
            int add = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                add = a;
                break;
            case 2:
                add = b;
                break;
            case 3:
                // The sum is an int and does not wrap at 256: 200 and 100 give 150.
                add = (a + b) / 2;
                break;
            case 4: {
                // The Paeth predictor: the neighbour nearest to a + b - c wins, ties going to a,
                // then b. With a = 10, b = 20, c = 12 the distances are 8, 2 and 6, so b is added.
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                break;
            }
            default:
                return false;
            }
            // The cast keeps the sum modulo 256, as the filters are defined: 250 + 10 becomes 4.
            p[x] = static_cast<uint8_t>(p[x] + add);
        }
        previous = p;
    }
    return true;
}

// The chunks after the signature, decoded as an indexed image (libpng's rules: critical chunks'
// CRCs checked, palette images only, the pixels unpacked to a byte each, Adam7 undone).
std::string decode(std::span<const uint8_t> chunks, int max_side, Decoded &out) {
    uint32_t width = 0, height = 0;
    int depth = 0, colour_type = -1, interlace = 0;
    std::vector<Rgb> palette;
    std::vector<uint8_t> compressed;
    bool ended = false;
    for (std::size_t at = 0; !ended;) {
        if (chunks.size() - at < 12) {
            return "broken PNG: the file ends too soon";
        }
        const uint32_t length = get32(chunks, at);
        if (length > chunks.size() - at - 12) {
            return "broken PNG: the file ends too soon";
        }
        const auto type = chunks.subspan(at + 4, 4);
        const auto data = chunks.subspan(at + 8, length);
        const bool critical = (type[0] & 0x20) == 0;
        const auto crc =
            static_cast<uint32_t>(crc32(0, type.data(), static_cast<uInt>(4 + length)));
        if (critical && crc != get32(chunks, at + 8 + length)) {
            return "broken PNG: a chunk's CRC is wrong";
        }
        const std::string name(type.begin(), type.end());
        if (name == "IHDR") {
            if (length != 13) {
                return "broken PNG: a bad header";
            }
            width = get32(data, 0);
            height = get32(data, 4);
            depth = data[8];
            colour_type = data[9];
            interlace = data[12];
            if (width == 0 || height == 0 || data[10] != 0 || data[11] != 0 || interlace > 1) {
                return "broken PNG: a bad header";
            }
        } else if (name == "PLTE") {
            if (length % 3 != 0 || length == 0 || length > 768) {
                return "broken PNG: a bad palette";
            }
            for (std::size_t i = 0; i < length; i += 3) {
                palette.push_back({data[i], data[i + 1], data[i + 2]});
            }
        } else if (name == "IDAT") {
            compressed.insert(compressed.end(), data.begin(), data.end());
        } else if (name == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    // Too large first, as libpng's reader says it: no reader here takes such a picture, indexed
    // or not.
    const auto limit = static_cast<uint32_t>(std::max(max_side, 0));
    if (width > limit || height > limit) {
        return "too large (" + std::to_string(width) + "x" + std::to_string(height) + ", at most " +
               std::to_string(max_side) + " pixels a side)";
    }
    if (colour_type != 3) {
        return std::string("a ") +
               (colour_type == 0 || colour_type == 4 ? "greyscale" : "truecolour") +
               " PNG, not an indexed (palette) one";
    }
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8) {
        return "broken PNG: a bad bit depth";
    }
    if (palette.empty()) {
        return "broken PNG: no palette";
    }

    // The passes of Adam7 (or the one pass of a plain image): start and step in x and y.
    struct Pass {
        uint32_t x0, y0, dx, dy;
    };
    const std::vector<Pass> passes =
        interlace == 0 ? std::vector<Pass>{{0, 0, 1, 1}}
                       : std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::size_t expected = 0;
    for (const Pass &p : passes) {
        const std::size_t w = width > p.x0 ? (width - p.x0 + p.dx - 1) / p.dx : 0;
        const std::size_t h = height > p.y0 ? (height - p.y0 + p.dy - 1) / p.dy : 0;
        if (w != 0 && h != 0) {
            expected += h * ((w * static_cast<std::size_t>(depth) + 7) / 8 + 1);
        }
    }
    std::vector<uint8_t> raw(expected);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return "out of memory";
    }
    z.next_in = compressed.data();
    z.avail_in = static_cast<uInt>(compressed.size());
    z.next_out = raw.data();
    z.avail_out = static_cast<uInt>(raw.size());
    const int status = inflate(&z, Z_FINISH);
    const bool complete = z.avail_out == 0 && (status == Z_STREAM_END || status == Z_BUF_ERROR);
    inflateEnd(&z);
    if (!complete) {
        return "broken PNG: the image data is damaged or short";
    }

    IndexedImage &image = out.image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.assign(std::size_t{width} * height, 0);
    std::size_t at = 0;
    for (const Pass &p : passes) {
        const std::size_t w = width > p.x0 ? (width - p.x0 + p.dx - 1) / p.dx : 0;
        const std::size_t h = height > p.y0 ? (height - p.y0 + p.dy - 1) / p.dy : 0;
        if (w == 0 || h == 0) {
            continue;
        }
        const std::size_t stride = (w * static_cast<std::size_t>(depth) + 7) / 8;
        const auto part = std::span<uint8_t>(raw).subspan(at, h * (stride + 1));
        if (!unfilter(part, h, stride, 1)) {
            return "broken PNG: a bad row filter";
        }
        for (std::size_t y = 0; y < h; ++y) {
            const uint8_t *row = part.data() + y * (stride + 1) + 1;
            for (std::size_t x = 0; x < w; ++x) {
                const std::size_t bit = x * static_cast<std::size_t>(depth);
                const auto index = static_cast<uint8_t>(
                    row[bit / 8] >> (8 - depth - static_cast<int>(bit % 8)) & ((1 << depth) - 1));
                if (index >= palette.size()) {
                    return "broken PNG: pixel index " + std::to_string(index) +
                           " is beyond the palette of " + std::to_string(palette.size()) +
                           " entries";
                }
                image.pixels[(p.y0 + y * p.dy) * width + p.x0 + x * p.dx] = index;
            }
        }
        at += part.size();
    }
    image.palette = std::move(palette);
    return {};
}

std::string failure(const std::filesystem::path &file, const std::string &reason) {
    return file.string() + ": " + reason;
}

} // namespace

files::Outcome encode_indexed(const IndexedImage &image, std::vector<uint8_t> &bytes) {
    if (files::Outcome wrong = image_fault(image); !wrong) {
        return wrong.why;
    }
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    std::vector<uint8_t> png(kSignature.begin(), kSignature.end());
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

files::Outcome decode_indexed(std::span<const uint8_t> bytes, const std::string &name,
                              IndexedImage &image, int max_side) {
    if (bytes.size() < 8 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        return failure(name, "not a PNG file");
    }
    Decoded decoded;
    if (files::Outcome wrong = decode(bytes.subspan(8), max_side, decoded); !wrong) {
        return failure(name, wrong.why);
    }
    image = std::move(decoded.image);
    return {};
}

} // namespace png
