// tools/glyph_sheet.h — the font's glyph sheet: every code's glyph drawn in characters.
//
// The sheet opens with "size WIDTH HEIGHT" and then holds the codes 0 to 255 in order, each as a
// line "code NUMBER description" followed by HEIGHT rows of WIDTH characters, '#' for a set
// pixel and '.' for a clear one. Comments (';') and blank lines may stand between glyphs.
#pragma once

#include "files/outcome.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace tools {

inline constexpr int kGlyphCount = 256;

struct GlyphSheet {
    int width = 0;
    int height = 0;
    // Per code, width * height pixels row by row from the top: 1 set, 0 clear.
    std::array<std::vector<uint8_t>, kGlyphCount> glyphs;
    std::array<std::string, kGlyphCount> descriptions;

    bool pixel(int code, int x, int y) const {
        return glyphs[static_cast<std::size_t>(code)][static_cast<std::size_t>(y * width + x)] != 0;
    }
};

// An empty string on success, else one message "NAME:LINE: what is wrong" about the first fault;
// `sheet` is complete only on success.
files::Outcome parse_glyph_sheet(std::istream &in, const std::string &name, GlyphSheet &sheet);
files::Outcome read_glyph_sheet(const std::filesystem::path &file, GlyphSheet &sheet);

} // namespace tools
