// palette/act.h — Adobe Color Table: 768 bytes of 8-bit RGB and an optional 4-byte trailer.
//
// The trailer holds two big-endian 16-bit numbers: how many colours are used and the
// transparent index (FFFFh for none). It is written when fewer than 256 colours are used or a
// transparent index is set; a full palette without one is the plain 768 bytes.
#pragma once

#include "files/outcome.h"
#include "palette/palette.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace palconv {

files::Outcome decode_act(std::span<const uint8_t> bytes, const std::string &file, Palette &out);
std::vector<uint8_t> encode_act(const Palette &palette);

// `palette` written over `model`, an ACT file: the table past the colours used and the
// transparent index stay; the trailer's count follows the palette, and so does the transparent
// index where the palette has one (moved with its colours by --at).
std::vector<uint8_t> encode_act_over(const Palette &palette, std::span<const uint8_t> model);

} // namespace palconv
