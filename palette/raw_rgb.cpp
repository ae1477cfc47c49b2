// palette/raw_rgb.cpp — reading and writing 768 bytes of 8-bit components.
#include "palette/raw_rgb.h"

#include "palette/raw_vga.h"

namespace palconv {

// Copies palettes to and from plain red, green and blue bytes, with no scaling. decode_rgb_table
// reads 768 bytes without checking the span's size; decode_rgb checks it first, and any other
// caller must do the same. Writing goes the other way, through the full table of encode_rgb_table.
void decode_rgb_table(std::span<const uint8_t> bytes, Palette &out) {
    for (std::size_t i = 0; i < kMaxColours; ++i) {
        out.colours[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    }
}

std::vector<uint8_t> encode_rgb_table(const Palette &palette) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kRawSize);
    for (const Rgb &c : palette.colours) {
        bytes.push_back(c.r);
        bytes.push_back(c.g);
        bytes.push_back(c.b);
    }
    return bytes;
}

files::Outcome decode_rgb(std::span<const uint8_t> bytes, const std::string &file, Palette &out) {
    if (bytes.size() != kRawSize) {
        return file + ": a raw palette is 768 bytes, this file has " + std::to_string(bytes.size());
    }
    // Decoded into a fresh Palette so that nothing `out` held before, beside its colours,
    // survives.
    Palette palette;
    decode_rgb_table(bytes, palette);
    out = palette;
    return {};
}

std::vector<uint8_t> encode_rgb(const Palette &palette) {
    std::vector<uint8_t> bytes = encode_rgb_table(palette);
    // The table is built whole, then cut to the colours to write: 16 of them leave 48 bytes.
    bytes.resize(palette.written().size() * 3);
    return bytes;
}

} // namespace palconv
