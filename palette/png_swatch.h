// palette/png_swatch.h — palettes as indexed PNG images.
//
// Written as a swatch: a 256×256 image of 16×16 cells, 16 pixels square, cell i (row by row)
// painted with entry i of the image's 256-entry palette. A palette that holds just its used
// colours gives a palette of that many entries and only the rows of cells they need; the cells
// past the last colour are painted with entry 0. Read: the palette of any indexed PNG, as many
// entries as it holds; the pixels are not looked at.
#pragma once

#include "files/outcome.h"
#include "palette/palette.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace palconv {

inline constexpr int kSwatchCell = 16; // pixels a side of one colour's cell
inline constexpr int kSwatchSide = 16 * kSwatchCell;

png::IndexedImage make_swatch(const Palette &palette);

files::Outcome decode_png(std::span<const uint8_t> bytes, const std::string &file, Palette &out);
std::vector<uint8_t> encode_png(const Palette &palette);

} // namespace palconv
