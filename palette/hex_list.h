// palette/hex_list.h — hex lists (.hex): one colour a line as RRGGBB, with or without a #.
//
// Blank lines are skipped. Written lower case without the #, one colour a line.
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
extern const ListShape kHexList;

files::Outcome decode_hex(std::span<const uint8_t> bytes, const std::string &file, Palette &out);
std::vector<uint8_t> encode_hex(const Palette &palette);

} // namespace palconv
