// palette/palette.h — a palette of up to 256 colours of 8-bit RGB, the converter's common form.
//
// Every file format reads into this form and writes from it. All 256 entries are always there;
// `count` says how many the source held, and the entries from `count` on are black. Formats that
// store a number of colours (text lists, ACT with its trailer) write `count` entries; the raw
// formats and the PNG swatch write 256, unless `just_used` asks for the `count` colours alone.
#pragma once

#include "files/outcome.h"
#include "png/png_file.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace palconv {

using Rgb = png::Rgb;

inline constexpr int kMaxColours = 256;
inline constexpr int kNoTransparent = -1;

struct Palette {
    std::array<Rgb, kMaxColours> colours{}; // entries from count on are black
    int count = kMaxColours;                // 1..256 entries held by the source
    int first = 0; // placed (--at) with black before them: the entry the source's colours start at
    int transparent = kNoTransparent; // the transparent index of an ACT file, if any
    std::string name;                 // the palette's own name (GIMP's Name: line), if any
    bool just_used = false;           // raw and PNG outputs too hold only the `count` colours

    std::span<const Rgb> used() const { return {colours.data(), static_cast<std::size_t>(count)}; }
    // What a raw or PNG output holds: all 256 entries, or the used ones alone.
    std::span<const Rgb> written() const {
        return just_used ? used() : std::span<const Rgb>(colours);
    }
};

// 6-bit VGA component (0..63) to 8 bits, as the DAC drives its output.
constexpr uint8_t to_8bit(uint8_t v) {
    return png::vga_to_8bit(v);
}

// 8-bit component to the nearest 6-bit one; to_6bit(to_8bit(v)) == v for every v in 0..63.
constexpr uint8_t to_6bit(uint8_t v) {
    return static_cast<uint8_t>((v * 63 + 127) / 255);
}

// What an 8-bit value `before` becomes when the register that held its rounding now holds `now`
// (0..63): kept while it still rounds to `now`, else widened as the DAC drives it.
constexpr uint8_t kept_or_widened(uint8_t before, uint8_t now) {
    return to_6bit(before) == now ? before : to_8bit(now);
}

// Fills `out` from the colours a reader found: an empty string on success, else the error
// "FILE: holds N colours; a palette holds at most 256" (or "holds no colours").
files::Outcome take_colours(std::span<const Rgb> found, const std::string &file, Palette &out);

} // namespace palconv
