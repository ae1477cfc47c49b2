// tools/font_table.h — puts a glyph sheet into the program's font table.
//
// The table and its glyphs are taken from the program's heap just as loading a font file takes
// them, so the program's own font writer and unload_font handle them as usual.
#pragma once

#include "files/outcome.h"
#include "tools/glyph_sheet.h"

#include <string>

namespace tools {

// Replaces any loaded font with the sheet's glyphs and sets the glyph size. An empty string on
// success, else why not (a size the program cannot load, or no memory); no font is then loaded.
files::Outcome install_font(const GlyphSheet &sheet);

} // namespace tools
