// palette/apply.h — giving an indexed PNG image another palette.
//
// The pixels stay as they are, as stored, and so does every chunk but the palette
// (png/png_chunks.h): its text, its transparency, its bit depth. The image keeps its number of
// palette entries, each replaced by the palette's entry of the same index (black beyond the
// palette's colours).
#pragma once

#include "files/outcome.h"
#include "palette/palette.h"

#include <filesystem>
#include <string>
#include <vector>

namespace palconv {

// Reads `image_file`, replaces its palette and writes `out` (replaced only once complete).
// `palette_name` is the palette's file as notes call it; notes for the user go to `notes`.
files::Outcome apply_palette(const Palette &palette, const std::string &palette_name,
                             const std::filesystem::path &image_file,
                             const std::filesystem::path &out, std::vector<std::string> &notes);

} // namespace palconv
