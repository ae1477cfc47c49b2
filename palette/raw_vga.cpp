// palette/raw_vga.cpp — reading and writing 768 bytes of 6-bit components.
#include "palette/raw_vga.h"

namespace palconv {

// Converts between raw 6-bit components and the palette's 8-bit colours. decode_vga checks the
// size, then every byte, and only then scales the values and hands them to take_colours, so a
// refused file leaves `out` untouched. A short file passes if it holds whole colours: 48 bytes are
// 16 colours, 49 are refused.
files::Outcome decode_vga(std::span<const uint8_t> bytes, const std::string &file, Palette &out) {
    if (bytes.empty() || bytes.size() % 3 != 0 || bytes.size() > kRawSize) {
        return file + ": a raw VGA palette is 3 bytes a colour, at most 768; this file has " +
               std::to_string(bytes.size());
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] > 63) {
            return file + ": byte " + std::to_string(i) + " is " + std::to_string(bytes[i]) +
                   ", above the 63 of a 6-bit palette (is it 8-bit? try --from rgb)";
        }
    }
    std::vector<Rgb> found;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        found.push_back({to_8bit(bytes[i]), to_8bit(bytes[i + 1]), to_8bit(bytes[i + 2])});
    }
    return take_colours(found, file, out);
}

std::vector<uint8_t> encode_vga(const Palette &palette) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kRawSize);
    // Only the colours written() gives are encoded, so the result can be shorter than the 768
    // bytes reserved.
    for (const Rgb &c : palette.written()) {
        bytes.push_back(to_6bit(c.r));
        bytes.push_back(to_6bit(c.g));
        bytes.push_back(to_6bit(c.b));
    }
    return bytes;
}

} // namespace palconv
