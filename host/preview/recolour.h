// host/preview/recolour.h — a picture coloured through the 256 colour registers.
//
// Each pixel's index is looked up in the DAC, as the VGA would show it: the 6-bit components go
// to 8 bits as the DAC drives its outputs (v << 2 | v >> 4). The result is an indexed image (the
// pixels as they are, the palette the whole DAC) for files, or 0xAARRGGBB pixels for a window.
#pragma once

#include "files/outcome.h"
#include "host/preview/picture.h"
#include "pc/dac.h"
#include "png/png_file.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace preview {

// The 256 registers as an 8-bit palette.
std::vector<png::Rgb> dac_palette(std::span<const uint8_t, pc::kDacBytes> dac);

// The picture's pixels with the DAC as their palette (256 entries).
png::IndexedImage recoloured(const Picture &picture, std::span<const uint8_t, pc::kDacBytes> dac);

// out[i] = the DAC's colour of pixel i, opaque; `out` holds width * height pixels.
void recolour_argb(const Picture &picture, std::span<const uint8_t, pc::kDacBytes> dac,
                   std::span<uint32_t> out);

// Writes recoloured(picture, dac) as an indexed PNG. Empty on success, else a message naming
// the file.
files::Outcome write_recoloured(const std::filesystem::path &file, const Picture &picture,
                                std::span<const uint8_t, pc::kDacBytes> dac);

} // namespace preview
