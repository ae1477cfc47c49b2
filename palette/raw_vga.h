// palette/raw_vga.h — the raw VGA palette: 768 bytes of 6-bit components, as the DAC takes them.
//
// Red, green and blue of colour 0 to 255, one byte each, 0..63, no header: the file the editor's
// Load and Save as read and write. A shorter file of whole colours (as `--fill none` writes, and
// as Load applies to its entries only) reads as those colours; reading refuses any other size
// and any byte above 63.
#pragma once

#include "files/outcome.h"
#include "palette/palette.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace palconv {

inline constexpr std::size_t kRawSize = 3 * kMaxColours;

files::Outcome decode_vga(std::span<const uint8_t> bytes, const std::string &file, Palette &out);
// 768 bytes; the 8-bit components are rounded to the nearest 6-bit value.
std::vector<uint8_t> encode_vga(const Palette &palette);

} // namespace palconv
