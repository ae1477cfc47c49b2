// tools/font_table.cpp — puts a glyph sheet into the program's font table.
#include "tools/font_table.h"

#include "gfx/font.h"
#include "pc/services.h"

#include <cstddef>
#include <cstring>

namespace tools {

// Copies a parsed sheet into the global font table, in the layout the drawing code reads. The old
// font is unloaded first, so any failure leaves none loaded. Each glyph in the sheet must hold
// width * height pixels, as parse_glyph_sheet ensures on success.
files::Outcome install_font(const GlyphSheet &sheet) {
    unload_font();
    if (sheet.width < 1 || sheet.width > max_xfontsize || sheet.height < 1 ||
        sheet.height > max_yfontsize) {
        return "glyphs of " + std::to_string(sheet.width) + "x" + std::to_string(sheet.height) +
               " pixels; the program loads at most " + std::to_string(max_xfontsize) + "x" +
               std::to_string(max_yfontsize);
    }
    const auto pixels = static_cast<std::size_t>(sheet.width * sheet.height);
    font = static_cast<uint8_t **>(mem_alloc(kGlyphCount * sizeof(uint8_t *)));
    if (font == nullptr) {
        return "no memory for the glyph table";
    }
    // Entries not yet filled stay null, so unload_font does not meet stray pointers if a glyph
    // allocation fails midway.
    std::memset(font, 0, kGlyphCount * sizeof(uint8_t *));
    xfontsize = static_cast<uint8_t>(sheet.width);
    yfontsize = static_cast<uint8_t>(sheet.height);
    for (std::size_t code = 0; code < kGlyphCount; ++code) {
        // Two size bytes, then one byte per pixel: a 6x8 glyph takes 50 bytes.
        auto *glyph = static_cast<uint8_t *>(mem_alloc(pixels + 2));
        if (glyph == nullptr) {
            unload_font();
            return "no memory for the glyphs";
        }
        glyph[0] = xfontsize;
        glyph[1] = yfontsize;
        std::memcpy(glyph + 2, sheet.glyphs[code].data(), pixels);
        font[code] = glyph;
    }
    return {};
}

} // namespace tools
