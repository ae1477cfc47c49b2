// palette/jasc.h — JASC-PAL text palettes (the .pal of Paint Shop Pro and many tools).
//
//   JASC-PAL
//   0100
//   16
//   0 0 0
//   ...            one "R G B" line (0..255) for each of the colours counted on line 3
//
// Read with LF or CRLF line ends; written with CRLF, as the Windows tools that made the format do.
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
extern const ListShape kJascList;

// True when `bytes` begin as a JASC-PAL file does (tells a text .pal from a raw one).
bool looks_like_jasc(std::span<const uint8_t> bytes);

files::Outcome decode_jasc(std::span<const uint8_t> bytes, const std::string &file, Palette &out);
std::vector<uint8_t> encode_jasc(const Palette &palette);

} // namespace palconv
