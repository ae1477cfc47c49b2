// palette/png_swatch.h — palettes as indexed PNG images.
//
// Written as a swatch: a 256×256 image of 16×16 cells, 16 pixels square, cell i (row by row)
// painted with entry i of the image's 256-entry palette. A palette that holds just its used
// colours gives a palette of that many entries and only the rows of cells they need; the cells
// past the last colour are painted with entry 0. Read: the palette of any indexed PNG, as many
// entries as it holds; the pixels are not looked at. Written over an indexed PNG that is a
// picture and not a swatch, the picture stays: only its palette chunk changes
// (png/png_chunks.h), every pixel and every other chunk kept.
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

// Whether `image` is a swatch as make_swatch paints one: 256 pixels wide, rows of 16-pixel cells,
// each cell one entry, cell i entry i (or 0, past the colours).
bool is_swatch(const png::IndexedImage &image);
// `palette` in the palette chunk of `replaced`, an indexed PNG picture; empty when `replaced` is a
// swatch or no indexed PNG.
std::vector<uint8_t> encode_png_over(const Palette &palette, std::span<const uint8_t> replaced);

} // namespace palconv
