// palette/paintnet.h — Paint.NET palettes (.txt).
//
//   ; a comment
//   FFFF8000                one colour a line as AARRGGBB in hexadecimal
//
// Paint.NET itself shows 96 colours; up to 256 are read and written. The alpha is not kept:
// colours are written opaque (FF).
#pragma once

#include "files/outcome.h"
#include "palette/list_shape.h"
#include "palette/palette.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace palconv {

// Which lines hold the colours and how (palette/list_shape.h).
extern const ListShape kPaintNetList;

inline constexpr int kPaintNetColours = 96;

files::Outcome decode_paintnet(std::span<const uint8_t> bytes, const std::string &file,
                               Palette &out);
std::vector<uint8_t> encode_paintnet(const Palette &palette);

} // namespace palconv
