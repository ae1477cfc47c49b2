// gfx/pixels.h — what the drawing primitives share: where a pixel lies and ordering corners.
//
// The offset of a pixel is y * 320 + x computed without a multiplication, as y * 256 + y * 64 + x;
// it is only taken for points on the screen, so it is at most 63,999.
#pragma once

#include <cstdint>

static inline uint16_t pixeloffset(int16_t x, int16_t y) {
    return static_cast<uint16_t>((y << 8) + (y << 6) + x);
}

// Exchanges the corners so that x1 <= x2 and y1 <= y2.
static inline void sortcorners(int16_t *x1, int16_t *y1, int16_t *x2, int16_t *y2) {
    if (*x1 > *x2) {
        const int16_t t = *x1;
        *x1 = *x2;
        *x2 = t;
    }
    if (*y1 > *y2) {
        const int16_t t = *y1;
        *y1 = *y2;
        *y2 = t;
    }
}
