// app/readout.cpp — one figure of the readout: digits, one blank, whole cells.

#include "app/readout.h"

#include "gfx/font.h"

#include <cstdio>

void drawrgbnum(int16_t y, uint8_t value) {
    char junk[10];
    std::snprintf(junk, sizeof junk, "%u ", static_cast<unsigned>(value));
    drawtext(readoutx, y, junk, 127, 0);
}
