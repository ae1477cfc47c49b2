// tests/fuzz/font_fuzz.cpp — a font file from anywhere: loaded, every glyph drawn, unloaded.
//
// The input is the font file. A font that loads has sizes within the accepted range and glyphs
// that say so; every code is drawn in the two modes the program uses at corners on, partly off
// and wholly off the screen; saving it again gives the file's glyph bits back (missing ones set);
// unloading it leaves nothing on the heap. A font that is refused leaves no font and no block.
#include "fuzz_support.h"

#include "gfx/font.h"

#include <algorithm>
#include <cstring>

namespace {

struct Place {
    int16_t x, y;
};

constexpr Place kPlaces[] = {
    {0, 0},     {-3, -5},    {316, 196}, {319, 199}, {-7, -13},
    {160, -12}, {-300, 100}, {400, 300}, {32760, 5}, {-32768, 32767},
};

void draw_every_code(int8_t mode) {
    for (const Place &p : kPlaces) {
        for (int c = 0; c < 256; ++c) {
            if (c == 0) {
                // Code 0 ends a string; its glyph is drawn directly.
                putfont(p.x, p.y, font[0], 80, mode);
            } else {
                const uint8_t text[2] = {static_cast<uint8_t>(c), 0};
                drawtext(p.x, p.y, text, 80, mode);
            }
        }
        // All codes in one string, control characters moving the position between them.
        uint8_t text[256];
        for (int c = 1; c < 256; ++c) {
            text[c - 1] = static_cast<uint8_t>(c);
        }
        text[255] = 0;
        drawtext(p.x, p.y, text, 15, mode);
    }
}

// The file save_font writes for this input: the sizes, the glyph bits as far as the input holds
// them, set bits for the rest, and the closing zero byte.
std::vector<uint8_t> expected_saved(const uint8_t *data, std::size_t size) {
    const std::size_t glyph_bytes = 32u * xfontsize * yfontsize;
    std::vector<uint8_t> bytes(2 + glyph_bytes, 0xFF);
    std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
    bytes.push_back(0);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    fuzz::power_on_in_mode_13h();
    const std::string file = fuzz::scratch().write("font.blf", {data, size});

    if (load_font(file.c_str()) == 0) {
        fuzz::require(font == nullptr, "a refused font leaves no font loaded");
        fuzz::require(pc::machine().heap().live_blocks() == 0, "a refused font leaves no block");
        return 0;
    }
    fuzz::require(font != nullptr, "a loaded font has a glyph table");
    fuzz::require(size >= 2 && xfontsize == data[0] && yfontsize == data[1],
                  "the sizes are the file's first two bytes");
    fuzz::require(xfontsize >= 1 && xfontsize <= max_xfontsize && yfontsize >= 1 &&
                      yfontsize <= max_yfontsize,
                  "only glyph sizes within the accepted range load");
    for (int c = 0; c < 256; ++c) {
        fuzz::require(font[c] != nullptr && font[c][0] == xfontsize && font[c][1] == yfontsize,
                      "every glyph is a block of the font's size");
    }

    draw_every_code(0);
    draw_every_code(4);

    save_font((fuzz::scratch().path() / "saved.blf").string().c_str());
    fuzz::require(fuzz::scratch().read("saved.blf") == expected_saved(data, size),
                  "saving the font gives its glyph bits back");

    unload_font();
    fuzz::require(font == nullptr, "unloading leaves no font");
    fuzz::require(pc::machine().heap().live_blocks() == 0, "unloading frees every block");
    return 0;
}
