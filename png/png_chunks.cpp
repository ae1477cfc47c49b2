// png/png_chunks.cpp — an indexed PNG given another palette, chunk by chunk.
#include "png/png_chunks.h"

#include <algorithm>
#include <array>

namespace png {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kColourTypeAt = 9; // in IHDR's data
constexpr std::size_t kBitDepthAt = 8;
constexpr uint8_t kPaletteType = 3;

constexpr std::array<uint32_t, 256> crc_table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = crc_table();

uint32_t get32(std::span<const uint8_t> b, std::size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

void put32(std::vector<uint8_t> &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

} // namespace

uint32_t chunk_crc(std::span<const uint8_t> type_and_data) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t byte : type_and_data) {
        c = kCrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

files::Outcome replace_palette(std::span<const uint8_t> file, std::span<const Rgb> palette,
                               std::vector<uint8_t> &out) {
    if (file.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), file.begin())) {
        return "not a PNG file";
    }
    std::vector<uint8_t> written(file.begin(), file.begin() + kSignature.size());
    int max_entries = 0;
    bool replaced = false;
    for (std::size_t at = kSignature.size(); at < file.size();) {
        if (file.size() - at < 12 || get32(file, at) > file.size() - at - 12) {
            return "broken PNG: the file ends too soon";
        }
        const uint32_t length = get32(file, at);
        const std::span<const uint8_t> typed = file.subspan(at + 4, 4 + length);
        if (chunk_crc(typed) != get32(file, at + 8 + length)) {
            return "broken PNG: a chunk's CRC is wrong";
        }
        const std::string type(typed.begin(), typed.begin() + 4);
        const std::span<const uint8_t> data = typed.subspan(4);
        const std::size_t next = at + 12 + length;
        if (type == "IHDR") {
            if (length != 13 || data[kColourTypeAt] != kPaletteType || data[kBitDepthAt] == 0 ||
                data[kBitDepthAt] > 8) {
                return "not an indexed (palette) PNG";
            }
            max_entries = 1 << data[kBitDepthAt];
        } else if (type == "PLTE" && !replaced) {
            if (max_entries == 0 || length % 3 != 0 || length == 0) {
                return "broken PNG: a bad palette";
            }
            const std::size_t had = length / 3;
            const std::size_t entries =
                std::max(had, std::min(palette.size(), static_cast<std::size_t>(max_entries)));
            std::vector<uint8_t> chunk = {'P', 'L', 'T', 'E'};
            for (std::size_t i = 0; i < entries; ++i) {
                if (i < palette.size()) {
                    chunk.insert(chunk.end(), {palette[i].r, palette[i].g, palette[i].b});
                } else {
                    chunk.insert(chunk.end(), data.begin() + static_cast<std::ptrdiff_t>(3 * i),
                                 data.begin() + static_cast<std::ptrdiff_t>(3 * i + 3));
                }
            }
            put32(written, static_cast<uint32_t>(chunk.size() - 4));
            written.insert(written.end(), chunk.begin(), chunk.end());
            put32(written, chunk_crc(chunk));
            replaced = true;
            at = next;
            continue;
        }
        written.insert(written.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                       file.begin() + static_cast<std::ptrdiff_t>(next));
        at = next;
        if (type == "IEND") {
            break;
        }
    }
    if (!replaced) {
        return max_entries == 0 ? "not an indexed (palette) PNG" : "broken PNG: no palette";
    }
    out = std::move(written);
    return {};
}

} // namespace png
