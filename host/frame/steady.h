// host/frame/steady.h — steady screen colours: the editor's own screens in the VGA's defaults.
//
// Everything the editor draws is a palette index, so a dark palette darkens its menus, dialogs,
// frames and numbers too (hue13's design, and what a window shows by default). With steady screen
// colours a host shows the picture through two palettes: the inside of the 256 grid cells and the
// swatch through the live registers, everything else (menu bar, drop-downs, dialogs, frames,
// numbers, buttons, the pointer) through the VGA's default registers. A pixel is live only where
// it lies inside cell i and holds i, or inside the swatch and holds the active colour, so a
// dialog or a menu drawn over the grid stays readable. Display memory and the registers are
// never touched: only what the host shows differs.
#pragma once

#include "host/frame/frame.h"

#include <cstdint>
#include <span>

namespace frame {

// The VGA's default registers for mode 13h as 32-bit pixels.
const Palette32 &steady_palette();

// Whether the pixel (x, y) holding `index` shows the live registers, `active` being the editor's
// active colour (the swatch's).
bool shows_live(int x, int y, uint8_t index, uint8_t active);

// Brings `out` to `pixels` shown with steady colours: live pixels through `live`, the others
// through steady_palette(). Returns, row by row, the pixels of `out` that changed.
Changed convert_steady(std::span<const uint8_t, pc::kDisplayBytes> pixels, const Palette32 &live,
                       uint8_t active, std::span<uint32_t, pc::kDisplayBytes> out);

} // namespace frame
