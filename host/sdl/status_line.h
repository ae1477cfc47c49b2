// host/sdl/status_line.h — the window's band under the picture, where the status line is drawn.
//
// The line's words are the session's (host/session/status_text.h); the window draws them in
// fixed colours of its own (never palette colours, so the line reads whatever the palette holds)
// with the project's 6x6 font, in a band under the picture that adds to the window's height.
//
// The font is the project's 6x6 glyph sheet (data/font6x6.txt), compiled in by glyphcode, so the
// line reads the same whatever start-up files the folder holds.
#pragma once

#include "host/input/layout.h"
#include "host/session/status_text.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

using session::StatusInfo;

// How many characters fit across a band `width` pixels wide at `text_scale`.
int status_columns(int width, int text_scale);

// An 0xRRGGBB colour of the host's as the surface holds it.
Uint32 host_colour(const SDL_Surface &surface, uint32_t rgb);
// Draws `text` (code page bytes) from (left, top) in `ink`, its clear pixels left as they are.
void draw_glyphs(SDL_Surface &surface, int left, int top, std::string_view text, int text_scale,
                 Uint32 ink);

// Draws the band `band` of `surface` (background and text) at `text_scale`.
void draw_status_line(SDL_Surface &surface, const Rect &band, const std::string &text,
                      int text_scale);

} // namespace sdl_host
