// host/session/editor_screen.h — where the editor's screen shows the palette itself.
//
// The editor draws the 256 colours in the inside of the cells of its 16 × 16 grid (cells of 8
// pixels from (20, 20), 7 × 7 pixels inside the grid lines) and the active colour in the swatch
// from (280, 5) to (300, 25); everything else it draws (menu bar, drop-downs, dialogs, frames,
// numbers, buttons) and the pointer are its screens. With steady screen colours a host shows a
// pixel through the live registers only where it lies inside cell i and holds i, or inside the
// swatch and holds the active colour, so a dialog or a menu over the grid stays readable; every
// other pixel goes through the VGA's default colours.
#pragma once

#include <cstdint>

namespace session {

namespace editor_screen {
inline constexpr int kGridLeft = 20;
inline constexpr int kGridTop = 20;
inline constexpr int kCell = 8;
inline constexpr int kCells = 16;
inline constexpr int kSwatchLeft = 280, kSwatchTop = 5, kSwatchRight = 300, kSwatchBottom = 25;

// The cell, along one axis, whose inside holds the pixel `offset` pixels from the grid's edge; -1
// on a grid line or outside the grid.
constexpr int cell_along(int offset) {
    if (offset < 0 || offset >= kCell * kCells || offset % kCell == 0) {
        return -1;
    }
    return offset / kCell;
}
} // namespace editor_screen

// What live_area() gives besides a cell's entry (0..255).
inline constexpr int kInSwatch = -2; // the swatch, which shows the active colour
inline constexpr int kNotLive = -1;  // the editor's own screens

// What the pixel (x, y) lies in: the inside of a cell (that cell's entry), the swatch, or
// neither.
constexpr int live_area(int x, int y) {
    using namespace editor_screen;
    if (x >= kSwatchLeft && x <= kSwatchRight && y >= kSwatchTop && y <= kSwatchBottom) {
        return kInSwatch;
    }
    const int column = cell_along(x - kGridLeft);
    const int row = cell_along(y - kGridTop);
    return column >= 0 && row >= 0 ? row * kCells + column : kNotLive;
}

// Whether the pixel (x, y) holding `index` shows the palette itself, `active` being the editor's
// active colour (the swatch's).
constexpr bool shows_live(int x, int y, uint8_t index, uint8_t active) {
    const int area = live_area(x, y);
    return area == kInSwatch ? index == active : area == index;
}

} // namespace session
