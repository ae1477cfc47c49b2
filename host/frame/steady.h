// host/frame/steady.h — steady screen colours: the editor's own screens in the VGA's defaults.
//
// Everything the editor draws is a palette index, so a dark palette darkens its menus, dialogs,
// frames and numbers too (hue13's design, and what a host shows by default). With steady screen
// colours a host shows the picture through two palettes: the pixels that show the palette itself
// (host/session/editor_screen.h) through the live registers, everything else through the VGA's
// default registers. Display memory and the registers are never touched: only what the host
// shows differs.
#pragma once

#include "host/frame/frame.h"

#include <cstdint>
#include <span>

namespace frame {

// The VGA's default registers for mode 13h as 32-bit pixels.
const Palette32 &steady_palette();

// Brings `out` to `pixels` shown with steady colours: live pixels through `live`, the others
// through `steady` (steady_palette(), or the same colours in a host's own byte order). Returns,
// row by row, the pixels of `out` that changed.
Changed convert_steady(std::span<const uint8_t, pc::kDisplayBytes> pixels, const Palette32 &live,
                       const Palette32 &steady, uint8_t active,
                       std::span<uint32_t, pc::kDisplayBytes> out);

} // namespace frame
