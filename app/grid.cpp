// app/grid.cpp — the palette grid, the active colour and range marker frames, the swatch and
// the readout.
//
// Cell i sits in column i mod 16 and row i / 16, its corner 8 pixels per step from the grid's
// top-left edge. A frame lies on the four grid lines around its cell, so erasing it in colour 0
// (the grid lines' colour) leaves the plain grid; neighbouring frames share a line, and drawing
// one overwrites that part of the other.

#include "app/grid.h"

#include "app/editor.h"
#include "app/readout.h"
#include "gfx/graphics.h"
#include "gfx/palette.h"
#include "input/mouse.h"

namespace {

int16_t cellx(uint8_t i) {
    return static_cast<int16_t>(minpalettex + 8 * (i % 16));
}
int16_t celly(uint8_t i) {
    return static_cast<int16_t>(minpalettey + 8 * (i >> 4));
}

void drawframe(uint8_t i, int16_t colour) {
    int16_t x = cellx(i);
    int16_t y = celly(i);
    box(x, y, static_cast<int16_t>(x + 8), static_cast<int16_t>(y + 8), colour, 4);
}

// The cell under a point strictly inside the grid; a point on a grid line belongs to the cell
// right of it or below it.
int16_t cellat(int16_t mx, int16_t my) {
    int16_t column = static_cast<int16_t>((mx - minpalettex) / 8);
    int16_t row = static_cast<int16_t>((my - minpalettey) / 8);
    return static_cast<int16_t>(row * 16 + column);
}

} // namespace

void draw_palette() {
    for (int16_t n = 0; n <= 16; ++n) {
        box(minpalettex, static_cast<int16_t>(minpalettey + 8 * n), maxpalettex,
            static_cast<int16_t>(minpalettey + 8 * n), 0, 0);
        box(static_cast<int16_t>(minpalettex + 8 * n), minpalettey,
            static_cast<int16_t>(minpalettex + 8 * n), maxpalettey, 0, 0);
    }
    for (int16_t i = 0; i <= 255; ++i) {
        int16_t x = cellx(static_cast<uint8_t>(i));
        int16_t y = celly(static_cast<uint8_t>(i));
        box(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), static_cast<int16_t>(x + 7),
            static_cast<int16_t>(y + 7), i, 0);
    }
}

void set_colour(int16_t mx, int16_t my) {
    int16_t cell = cellat(mx, my);
    if (cell == activecolour) {
        return;
    }
    showmouse(0);
    drawframe(activecolour, 0);
    activecolour = static_cast<uint8_t>(cell);
    drawframe(activecolour, 14);
    box(280, 5, 300, 25, activecolour, 0);
    drawrgbnums();
    showmouse(1);
}

void set_range_marker(int16_t mx, int16_t my) {
    int16_t cell = cellat(mx, my);
    if (cell == range_marker) {
        return;
    }
    showmouse(0);
    drawframe(range_marker, 0);
    range_marker = static_cast<uint8_t>(cell);
    drawframe(range_marker, 63);
    showmouse(1);
}

// The figures come from the colour registers, not from pal.
void drawrgbnums() {
    int8_t rgb[3];
    read_palette(activecolour, &rgb[0], &rgb[1], &rgb[2]);
    for (int16_t n = 0; n < 3; ++n) {
        drawrgbnum(readouty[n], static_cast<uint8_t>(rgb[n]));
    }
}
