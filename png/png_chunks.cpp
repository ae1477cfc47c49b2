// png/png_chunks.cpp — an indexed PNG given another palette, chunk by chunk.
#include "png/png_chunks.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace png {
namespace {

// Rewrites an indexed PNG chunk by chunk, without decompressing the pixels already in it. The file
// is split into checked chunks whose data are views into the bytes they came from, so those bytes
// must outlive them. A new file is then built in the same order, with chosen chunks swapped or
// renumbered and each CRC computed again. It is built aside and handed over only on success, so a
// failure leaves the caller's output as it was.
constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kColourTypeAt = 9; // in IHDR's data
constexpr std::size_t kBitDepthAt = 8;
constexpr uint8_t kPaletteType = 3;

constexpr std::array<uint32_t, 256> crc_table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            // One bit of polynomial division per pass, lowest bit first: 0xEDB88320 is the CRC-32
            // polynomial with its bits reversed, which is why the shifts go right.
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = crc_table();

uint32_t get32(std::span<const uint8_t> b, std::size_t at) {
    // The high byte is widened before its shift because 0x80 or more shifted by 24 would not fit
    // an int. The caller must know that four bytes lie at `at`.
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

void put32(std::vector<uint8_t> &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

} // namespace

uint32_t chunk_crc(std::span<const uint8_t> type_and_data) {
    // Starting from all ones makes leading zero bytes count, and the final inversion completes the
    // standard CRC-32; the type IEND with no data gives 0xAE426082.
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t byte : type_and_data) {
        c = kCrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

namespace {

struct Chunk {
    std::string type;
    std::span<const uint8_t> data;
};

// The chunks of `file` up to IEND, each CRC checked; the header checked to be an indexed one.
files::Outcome read_chunks(std::span<const uint8_t> file, std::vector<Chunk> &chunks,
                           int &max_entries) {
    if (file.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), file.begin())) {
        return "not a PNG file";
    }
    max_entries = 0;
    for (std::size_t at = kSignature.size(); at < file.size();) {
        // Twelve bytes are the length, type and CRC around the data. Testing for them first keeps
        // the subtraction from wrapping below zero when the length is compared with what remains.
        if (file.size() - at < 12 || get32(file, at) > file.size() - at - 12) {
            return "broken PNG: the file ends too soon";
        }
        const uint32_t length = get32(file, at);
        const std::span<const uint8_t> typed = file.subspan(at + 4, 4 + length);
        // The CRC covers type and data but not the length. For an IHDR at 8 with 13 bytes of data,
        // the type starts at 12, the CRC at 29 and the next chunk at 33.
        if (chunk_crc(typed) != get32(file, at + 8 + length)) {
            return "broken PNG: a chunk's CRC is wrong";
        }
        Chunk chunk{std::string(typed.begin(), typed.begin() + 4), typed.subspan(4)};
        if (chunk.type == "IHDR") {
            // The length is tested first so that the reads at 8 and 9 stay inside the data.
            if (length != 13 || chunk.data[kColourTypeAt] != kPaletteType ||
                chunk.data[kBitDepthAt] == 0 || chunk.data[kBitDepthAt] > 8) {
                return "not an indexed (palette) PNG";
            }
            max_entries = 1 << chunk.data[kBitDepthAt];
        }
        chunks.push_back(chunk);
        at += 12 + length;
        if (chunks.back().type == "IEND") {
            break;
        }
    }
    if (max_entries == 0) {
        return "not an indexed (palette) PNG";
    }
    return {};
}

void put_chunk(std::vector<uint8_t> &out, std::string_view type, std::span<const uint8_t> data) {
    std::vector<uint8_t> typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, chunk_crc(typed));
}

} // namespace

files::Outcome replace_palette(std::span<const uint8_t> file, std::span<const Rgb> palette,
                               std::vector<uint8_t> &out) {
    std::vector<Chunk> chunks;
    int max_entries = 0;
    if (files::Outcome read = read_chunks(file, chunks, max_entries); !read) {
        return read;
    }
    std::vector<uint8_t> written(kSignature.begin(), kSignature.end());
    bool replaced = false;
    for (const Chunk &chunk : chunks) {
        if (chunk.type != "PLTE" || replaced) {
            put_chunk(written, chunk.type, chunk.data);
            continue;
        }
        if (chunk.data.empty() || chunk.data.size() % 3 != 0) {
            return "broken PNG: a bad palette";
        }
        const std::size_t had = chunk.data.size() / 3;
        // In a 4-bit file with 4 entries, a palette of 20 gives 16; with 16 entries and a palette
        // of 4, all 16 stay and 4 to 15 keep the file's colours, so no pixel loses its entry.
        const std::size_t entries =
            std::max(had, std::min(palette.size(), static_cast<std::size_t>(max_entries)));
        std::vector<uint8_t> colours;
        for (std::size_t i = 0; i < entries; ++i) {
            if (i < palette.size()) {
                colours.insert(colours.end(), {palette[i].r, palette[i].g, palette[i].b});
            } else {
                colours.insert(colours.end(),
                               chunk.data.begin() + static_cast<std::ptrdiff_t>(3 * i),
                               chunk.data.begin() + static_cast<std::ptrdiff_t>(3 * i + 3));
            }
        }
        put_chunk(written, "PLTE", colours);
        replaced = true;
    }
    if (!replaced) {
        return "broken PNG: no palette";
    }
    out = std::move(written);
    return {};
}

files::Outcome replace_image(std::span<const uint8_t> file, const IndexedImage &image,
                             std::span<const uint8_t, 256> moved, std::vector<uint8_t> &out) {
    std::vector<Chunk> chunks;
    int max_entries = 0;
    if (files::Outcome read = read_chunks(file, chunks, max_entries); !read) {
        return read;
    }
    std::vector<uint8_t> fresh_file;
    if (files::Outcome encoded = encode_indexed(image, fresh_file); !encoded) {
        return encoded;
    }
    std::vector<Chunk> fresh;
    if (files::Outcome read = read_chunks(fresh_file, fresh, max_entries); !read) {
        return read;
    }
    const std::size_t entries = image.palette.size();
    std::vector<uint8_t> written(kSignature.begin(), kSignature.end());
    bool pixels_written = false;
    for (const Chunk &chunk : chunks) {
        // The header must change with the pixels, because the fresh ones are 8 bits deep and not
        // interlaced whatever the old file used.
        if (chunk.type == "IHDR" || chunk.type == "PLTE") {
            for (const Chunk &mine : fresh) {
                if (mine.type == chunk.type) {
                    put_chunk(written, mine.type, mine.data);
                }
            }
        } else if (chunk.type == "IDAT") {
            // All the fresh pixel chunks go where the first old one stood, and later old ones
            // write nothing; the flag is set after the loop so that several fresh chunks can pass.
            for (const Chunk &mine : fresh) {
                if (mine.type == "IDAT" && !pixels_written) {
                    put_chunk(written, mine.type, mine.data);
                }
            }
            pixels_written = true;
        } else if (chunk.type == "tRNS") {
            // Each entry's opacity goes where the entry went; the first to arrive stays.
            std::vector<uint8_t> alpha(entries, 255);
            // Kept apart from alpha because 255 is also a real opacity: if entries 3 and 5 both
            // move to 1, entry 3 decides even when it is opaque.
            std::vector<bool> arrived(entries, false);
            for (std::size_t i = 0; i < chunk.data.size() && i < 256; ++i) {
                if (moved[i] < entries && !arrived[moved[i]]) {
                    alpha[moved[i]] = chunk.data[i];
                    arrived[moved[i]] = true;
                }
            }
            // PNG takes entries past the end of tRNS as opaque, so 0, 128, 255, 255 is stored as
            // 0, 128.
            while (!alpha.empty() && alpha.back() == 255) {
                alpha.pop_back();
            }
            put_chunk(written, "tRNS", alpha);
        } else if (chunk.type == "bKGD" && chunk.data.size() == 1) {
            const uint8_t background = moved[chunk.data[0]];
            put_chunk(written, "bKGD", std::span<const uint8_t>(&background, 1));
        } else if (chunk.type == "hIST") {
            // Each entry's count of pixels goes where its pixels went.
            std::vector<uint32_t> counts(entries, 0);
            for (std::size_t i = 0; 2 * i + 1 < chunk.data.size() && i < 256; ++i) {
                if (moved[i] < entries) {
                    counts[moved[i]] += uint32_t{chunk.data[2 * i]} << 8 | chunk.data[2 * i + 1];
                }
            }
            std::vector<uint8_t> data;
            for (uint32_t count : counts) {
                // The chunk holds 16 bits a count, so merged counts of 40000 and 30000 are stored
                // as 65535, not wrapped to 4464.
                const uint32_t held = std::min<uint32_t>(count, 0xFFFF);
                data.insert(data.end(),
                            {static_cast<uint8_t>(held >> 8), static_cast<uint8_t>(held & 0xFF)});
            }
            put_chunk(written, "hIST", data);
        } else {
            put_chunk(written, chunk.type, chunk.data);
        }
    }
    out = std::move(written);
    return {};
}

} // namespace png
