// gfx/graphics.h — the video mode and the drawing primitives of the 320x200 frame buffer.
//
// Every primitive takes its coordinates, then the colour, then the drawing mode, and says how it
// treats points off the screen: putpixel and line skip them, getpixel reads them as 0, box clamps
// its corners onto the screen. None of them touches the mouse cursor.
#pragma once

#include <cstdint>

extern uint8_t *vmem; // the frame buffer, pixel (x, y) at y * 320 + x

void initscrn(int8_t mode);
uint8_t csmode();
void putpixel(int16_t x, int16_t y, uint8_t colour, int8_t mode);
uint8_t getpixel(int16_t x, int16_t y);
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, int8_t mode);
void box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, int8_t mode);
void cls();
