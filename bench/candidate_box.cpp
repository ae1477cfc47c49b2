// bench/candidate_box.cpp — box filled row by row (see candidate_box.h).
#include "bench/candidate_box.h"

#include "gfx/graphics.h"

#include <cstring>

static inline uint16_t pixeloffset(int16_t x, int16_t y) {
    return static_cast<uint16_t>((y << 8) + (y << 6) + x);
}

static inline int16_t clampx(int16_t x) {
    return x < 0 ? int16_t{0} : (x > 319 ? int16_t{319} : x);
}

static inline int16_t clampy(int16_t y) {
    return y < 0 ? int16_t{0} : (y > 199 ? int16_t{199} : y);
}

// One run of `n` bytes combined with c; the loops are simple enough for the compiler to do
// many bytes at a time.
static void fillrun(uint8_t *p, int n, uint8_t c, int8_t mode) {
    switch (mode) {
    case 0:
        std::memset(p, c, static_cast<size_t>(n));
        break;
    case 1:
        for (int i = 0; i < n; i++) {
            p[i] = static_cast<uint8_t>(p[i] ^ c);
        }
        break;
    case 2:
        for (int i = 0; i < n; i++) {
            p[i] = static_cast<uint8_t>(p[i] | c);
        }
        break;
    case 3:
        for (int i = 0; i < n; i++) {
            p[i] = static_cast<uint8_t>(p[i] & c);
        }
        break;
    case 5:
        for (int i = 0; i < n; i++) {
            p[i] = p[i] == 0 ? c : p[i];
        }
        break;
    case 6:
        for (int i = 0; i < n; i++) {
            p[i] = static_cast<uint8_t>(p[i] + c);
        }
        break;
    default:
        break;
    }
}

void box_rows(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, int8_t mode) {
    x1 = clampx(x1);
    x2 = clampx(x2);
    y1 = clampy(y1);
    y2 = clampy(y2);
    if (x1 > x2) {
        const int16_t t = x1;
        x1 = x2;
        x2 = t;
    }
    if (y1 > y2) {
        const int16_t t = y1;
        y1 = y2;
        y2 = t;
    }
    const uint8_t c = static_cast<uint8_t>(colour & 0xFF);

    if (mode == 4) {
        for (int16_t x = x1; x <= x2; x++) {
            vmem[pixeloffset(x, y1)] = c;
            vmem[pixeloffset(x, y2)] = c;
        }
        for (int16_t y = y1; y <= y2; y++) {
            vmem[pixeloffset(x1, y)] = c;
            vmem[pixeloffset(x2, y)] = c;
        }
        return;
    }
    if (mode < 0 || mode > 6) {
        return; // no other code changes a pixel
    }
    const int width = x2 - x1 + 1;
    if (width == 320) {
        // Whole rows lie end to end in the frame buffer: one run for the lot.
        fillrun(vmem + pixeloffset(0, y1), 320 * (y2 - y1 + 1), c, mode);
        return;
    }
    for (int16_t y = y1; y <= y2; y++) {
        fillrun(vmem + pixeloffset(x1, y), width, c, mode);
    }
}
