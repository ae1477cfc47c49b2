// palette/raw_rgb.h — the raw 8-bit palette: 768 bytes of red, green and blue, 0..255.
#pragma once

#include "files/outcome.h"
#include "palette/palette.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace palconv {

files::Outcome decode_rgb(std::span<const uint8_t> bytes, const std::string &file, Palette &out);
std::vector<uint8_t> encode_rgb(const Palette &palette);

// The 768 bytes of colour 0 to 255 (shared with the ACT format, which adds a trailer).
void decode_rgb_table(std::span<const uint8_t> bytes, Palette &out);
std::vector<uint8_t> encode_rgb_table(const Palette &palette);

} // namespace palconv
