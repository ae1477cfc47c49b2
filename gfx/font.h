// gfx/font.h — the bitmap font, its bit-packed file, and text drawing.
//
// 256 glyphs of xfontsize x yfontsize pixels, each an image block of one byte per pixel (1 set,
// 0 clear). The file holds the two sizes, then one bit per pixel, most significant bit first,
// running on across glyphs, then a closing zero byte. The bit writer and reader keep their state
// for the whole run.
#pragma once

#include <cstdint>
#include <cstdio>

extern uint8_t **font; // the glyph table, or null when no font is loaded
extern uint8_t xfontsize;
extern uint8_t yfontsize;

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
