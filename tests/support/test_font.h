// tests/support/test_font.h — a font made in memory, for tests that lay out or draw text
// without the font file.
//
// Glyphs 0 and 32 are blank; every other glyph sets the pixels of a checkerboard inside its cell
// but leaves the last column and row clear, so text of it looks like text of a real face.
#pragma once

#include "gfx/font.h"
#include "pc/services.h"

#include <cstring>

namespace test {

inline bool test_glyph_pixel(int code, int x, int y, int w, int h) {
    if (code == 0 || code == 32 || x >= w - 1 || y >= h - 1) {
        return false;
    }
    return (x + y + code) % 2 == 0;
}

// Replaces any loaded font with a w x h test font on the program heap; unload_font frees it.
inline void install_test_font(uint8_t w = 6, uint8_t h = 6) {
    unload_font();
    xfontsize = w;
    yfontsize = h;
    font = static_cast<uint8_t **>(mem_alloc(256 * sizeof(uint8_t *)));
    for (int c = 0; c < 256; ++c) {
        uint8_t *g = static_cast<uint8_t *>(mem_alloc(static_cast<std::size_t>(w * h + 2)));
        g[0] = w;
        g[1] = h;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                g[2 + y * w + x] = test_glyph_pixel(c, x, y, w, h) ? 1 : 0;
            }
        }
        font[c] = g;
    }
}

} // namespace test
