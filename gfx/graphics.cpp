// gfx/graphics.cpp — the video mode and the drawing primitives of the 320x200 frame buffer.
#include "gfx/graphics.h"

#include "gfx/pixels.h"
#include "input/keyboard.h"
#include "pc/services.h"

#include <cstring>

uint8_t *vmem = display_memory();

static inline int16_t clampx(int16_t x) {
    return x < 0 ? int16_t{0} : (x > 319 ? int16_t{319} : x);
}

static inline int16_t clampy(int16_t y) {
    return y < 0 ? int16_t{0} : (y > 199 ? int16_t{199} : y);
}

void initscrn(int8_t mode) {
    REGS regs;
    regs.ax = static_cast<uint8_t>(mode); // AH = 00h, set video mode; AL = the mode
    int86(0x10, regs);
}

uint8_t csmode() {
    REGS regs;
    regs.ax = 0x0F00; // AH = 0Fh, get current video mode
    int86(0x10, regs);
    return static_cast<uint8_t>(regs.ax & 0xFF);
}

void putpixel(int16_t x, int16_t y, uint8_t colour, int8_t mode) {
    if (x < 0 || x > 319 || y < 0 || y > 199) {
        return;
    }
    uint8_t *p = vmem + pixeloffset(x, y);
    switch (mode) {
    case 0:
        *p = colour;
        break;
    case 1:
        *p = static_cast<uint8_t>(*p ^ colour);
        break;
    case 2:
        *p = static_cast<uint8_t>(*p | colour);
        break;
    case 3:
        *p = static_cast<uint8_t>(*p & colour);
        break;
    case 4:
        if (colour != 0) {
            *p = colour;
        }
        break;
    case 5:
        if (*p == 0) {
            *p = colour;
        }
        break;
    case 6:
        *p = static_cast<uint8_t>(*p + colour);
        break;
    default:
        break;
    }
}

uint8_t getpixel(int16_t x, int16_t y) {
    if (x < 0 || x > 319 || y < 0 || y > 199) {
        return 0;
    }
    return vmem[pixeloffset(x, y)];
}

void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, int8_t mode) {
    const int16_t dx = static_cast<int16_t>(x2 - x1);
    const int16_t dy = static_cast<int16_t>(y2 - y1);
    const int16_t dxabs = static_cast<int16_t>(dx < 0 ? -dx : dx);
    const int16_t dyabs = static_cast<int16_t>(dy < 0 ? -dy : dy);
    const int8_t sdx = sgn(dx);
    const int8_t sdy = sgn(dy);
    // The running fractions of a step in x and in y.
    int16_t x = static_cast<int16_t>(dyabs >> 1);
    int16_t y = static_cast<int16_t>(dxabs >> 1);
    int16_t px = x1;
    int16_t py = y1;

    putpixel(px, py, colour, mode);
    if (dxabs >= dyabs) {
        for (int16_t i = 0; i < dxabs; i++) {
            y = static_cast<int16_t>(y + dyabs);
            if (y >= dxabs) {
                y = static_cast<int16_t>(y - dxabs);
                py = static_cast<int16_t>(py + sdy);
            }
            px = static_cast<int16_t>(px + sdx);
            putpixel(px, py, colour, mode);
        }
    } else {
        for (int16_t i = 0; i < dyabs; i++) {
            x = static_cast<int16_t>(x + dxabs);
            if (x >= dyabs) {
                x = static_cast<int16_t>(x - dyabs);
                px = static_cast<int16_t>(px + sdx);
            }
            py = static_cast<int16_t>(py + sdy);
            putpixel(px, py, colour, mode);
        }
    }
}

// One run of n bytes of the frame buffer combined with c by a fill mode of box (not 4).
static void fillrun(uint8_t *p, int n, uint8_t c, int8_t mode) {
    switch (mode) {
    case 0:
        memset(p, c, static_cast<size_t>(n));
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

void box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, int8_t mode) {
    x1 = clampx(x1);
    x2 = clampx(x2);
    y1 = clampy(y1);
    y2 = clampy(y2);
    sortcorners(&x1, &y1, &x2, &y2);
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
    // The corners are on the screen now, so every pixel of the area is written directly. Each
    // pixel is visited once and its new value depends on it alone, so filling row by row gives
    // the screen that the column-by-column order gives, in runs of bytes that lie together.
    const int16_t width = static_cast<int16_t>(x2 - x1 + 1);
    if (width == 320) {
        fillrun(vmem + pixeloffset(0, y1), 320 * (y2 - y1 + 1), c, mode); // rows end to end
        return;
    }
    for (int16_t y = y1; y <= y2; y++) {
        fillrun(vmem + pixeloffset(x1, y), width, c, mode);
    }
}

void cls() {
    std::memset(vmem, 0, 64000);
}
