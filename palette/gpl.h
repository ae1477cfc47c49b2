// palette/gpl.h — GIMP palettes (.gpl).
//
//   GIMP Palette
//   Name: Sunset            optional
//   Columns: 16             optional
//   # a comment
//   255 128   0  Orange     "R G B" (0..255) and an optional colour name
//
// Blank lines and # comments may come anywhere after the first line. The palette's name is kept;
// a palette written afresh names its colours "Index N", one written over a GIMP file keeps that
// file's lines and names (palette/keeping_writer.h).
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
extern const ListShape kGimpList;

files::Outcome decode_gpl(std::span<const uint8_t> bytes, const std::string &file, Palette &out);
std::vector<uint8_t> encode_gpl(const Palette &palette);

} // namespace palconv
