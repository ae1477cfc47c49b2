// gfx/font.h — the bitmap font, its bit-packed file, and text drawing.
//
// 256 glyphs of xfontsize x yfontsize pixels, each an image block of one byte per pixel (1 set,
// 0 clear). The file holds the two sizes, then one bit per pixel, most significant bit first,
// running on across glyphs, then a closing zero byte. The bit writer and reader keep their state
// for the whole run, shared by every stream: one font file is written or read at a time.
//
// load_font refuses (returns 0, and keeps the sizes and any font loaded before) a font whose
// glyphs are 0 pixels wide or high, or larger than max_xfontsize x max_yfontsize; a file that
// ends before its size bytes reads them as 255 and is refused the same way. A file that ends
// inside the glyph data still loads, its missing pixels set. With no font loaded, putfont and
// drawtext draw nothing, so a glyph kept from a font since unloaded is never read.
#pragma once

#include <cstdint>
#include <cstdio>

extern uint8_t **font; // the glyph table, or null when no font is loaded
extern uint8_t xfontsize;
extern uint8_t yfontsize;

// The largest glyphs whose menus and dialogs still fit in an image block of at most 255 x 255
// pixels: the longest dialog title, 34 characters, takes (34 + 2) x width pixels, and a
// drop-down of 19 items takes 19 x height + 4 rows.
inline constexpr uint8_t max_xfontsize = 7;
inline constexpr uint8_t max_yfontsize = 13;

uint8_t load_font(const char *name);
void unload_font();
void save_font(const char *name);
void putfont(int16_t x1, int16_t y1, const uint8_t *picture, uint8_t colour, int8_t mode);
void drawtext(int16_t x, int16_t y, const uint8_t *string, uint8_t colour, int8_t mode);
void writebit(FILE *fout, int8_t bitval);
int8_t readbit(FILE *fin);

inline void drawtext(int16_t x, int16_t y, const char *string, uint8_t colour, int8_t mode) {
    drawtext(x, y, reinterpret_cast<const uint8_t *>(string), colour, mode);
}
