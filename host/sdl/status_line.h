// host/sdl/status_line.h — the line under the picture: the entry under the pointer and the file.
//
// The window's own, around the program's screen and never part of it: drawn in fixed colours
// of the host (never palette colours, so it reads whatever the palette holds) with the project's
// 6x6 font, in a band under the picture that adds to the window's height. It reads
//   entry 17  r 63 g 21 b  0  #FF5500                mine.gpl •
// the palette entry of the screen pixel under the pointer (its index, its 6-bit red, green and
// blue, the 8-bit colour the window shows for it), and at the right the file last read or
// written ("untitled" before any), with " •" while the registers differ from its content.
//
// The font is the project's 6x6 glyph sheet (data/font6x6.txt), compiled in by glyphcode, so the
// line reads the same whatever start-up files the folder holds.
#pragma once

#include "host/input/layout.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace sdl_host {

using host_input::Rect;

// The band's height and the glyphs' size are this many pixels times the text scale.
inline constexpr int kStatusLineHeight = 8;
// The text starts this many pixels (times the text scale) right of the band's left edge and
// below its top edge.
inline constexpr int kStatusMarginX = 2;
inline constexpr int kStatusMarginY = 1;
inline constexpr uint32_t kStatusBackground = 0x2C3036; // 0xRRGGBB, the host's own
inline constexpr uint32_t kStatusText = 0xE8E8E8;

inline constexpr int kGlyphSize = 6;
// Per code of the PC's code page, 36 bits row by row from the top; the first pixel of a row is
// its highest bit (made by glyphcode).
extern const std::array<uint64_t, 256> kStatusGlyphs;

struct StatusEntry {
    uint8_t index = 0;
    uint8_t red = 0, green = 0, blue = 0; // 6-bit
};

struct StatusInfo {
    std::optional<StatusEntry> entry; // none while the pointer is not over the picture
    std::string file;                 // the file's name (UTF-8); empty: untitled
    bool changed = false;
};

// The line's text in the PC's code page, `columns` characters wide: the entry at the left, the
// file name and its mark at the right (a name too long keeps its end, after "..").
std::string status_text(const StatusInfo &info, int columns);

// How many characters fit across a band `width` pixels wide at `text_scale`.
int status_columns(int width, int text_scale);

// Draws the band `band` of `surface` (background and text) at `text_scale`.
void draw_status_line(SDL_Surface &surface, const Rect &band, const std::string &text,
                      int text_scale);

} // namespace sdl_host
