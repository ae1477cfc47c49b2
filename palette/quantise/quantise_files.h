// palette/quantise/quantise_files.h — what palconv quantise and the editor's preview share around
// the quantiser: the picture and the base palette read, the result as a palette and its notes.
#pragma once

#include "files/outcome.h"
#include "palette/palette.h"
#include "palette/quantise/quantise.h"

#include <filesystem>
#include <string>
#include <vector>

namespace palconv {

// Reads `file` (any PNG, `-` standard input) for quantising; an empty string on success, else a
// message naming the file.
files::Outcome read_picture(const std::filesystem::path &file, png::RgbaImage &picture);

// The VGA's mode-13h default registers: the base when no palette is named.
pc::Registers vga_default_registers();

// The registers a palette file of any readable format gives, as `hue13 PALETTE` starts in them:
// its N colours in entries 0..N-1, the VGA defaults in the rest.
files::Outcome read_base(const std::filesystem::path &file, pc::Registers &registers);

// The registers as a palette of 256 colours, widened as the DAC shows them.
Palette palette_of(std::span<const uint8_t, pc::kDacBytes> registers);

// The quantised picture as an indexed PNG of 256 entries, the registers widened to 8 bits.
png::IndexedImage indexed_image(const Quantised &quantised);

// What the user is told about the result: where transparent pixels went.
std::vector<std::string> quantise_notes(const std::string &picture, const Quantised &quantised);

} // namespace palconv
