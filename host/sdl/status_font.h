// host/sdl/status_font.h — the font the window writes its status line in.
//
// The project's 6x6 glyph sheet (data/font6x6.txt), compiled in by glyphcode, so the line reads
// the same whatever start-up files the folder holds. Codes are the PC's code page, as the sheet.
#pragma once

#include <array>
#include <cstdint>

namespace sdl_host {

inline constexpr int kGlyphSize = 6;

// Per code, 36 bits row by row from the top; the first pixel of a row is its highest bit.
extern const std::array<uint64_t, 256> kStatusGlyphs;

inline bool glyph_pixel(uint8_t code, int x, int y) {
    const int bit = (kGlyphSize - 1 - y) * kGlyphSize + (kGlyphSize - 1 - x);
    return ((kStatusGlyphs[code] >> bit) & 1u) != 0;
}

} // namespace sdl_host
