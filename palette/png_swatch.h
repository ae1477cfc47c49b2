// palette/png_swatch.h — palettes as indexed PNG images.
//
// Written as a swatch: a 256×256 image of 16×16 cells, 16 pixels square, cell i (row by row)
// painted with entry i of the image's 256-entry palette. Read: the palette of any indexed PNG,
// as many entries as it holds; the pixels are not looked at.
#pragma once

#include "palette/palette.h"

#include <filesystem>
#include <string>

namespace palconv {

inline constexpr int kSwatchCell = 16; // pixels a side of one colour's cell
inline constexpr int kSwatchSide = 16 * kSwatchCell;

png::IndexedImage make_swatch(const Palette &palette);

std::string read_png_palette(const std::filesystem::path &file, Palette &out);
std::string write_png_swatch(const std::filesystem::path &file, const Palette &palette);

} // namespace palconv
