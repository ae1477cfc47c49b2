// tools/fontsheet.cpp — fontsheet, which draws every glyph of a font file into a PNG.
//
//   fontsheet [--font FILE] [--scale N] OUT.png
//
// The font is loaded and drawn by the program's own font code on the emulated PC in mode 13h,
// on the standard colour registers: the 256 codes in a 16 x 16 table, row r and column c
// holding code 16r + c, and beside it lines of sample text, boxes and shades as the program
// would show them. The screen is written as an indexed PNG, each pixel N times over with
// --scale N. Exit status: 0 done, 1 the font or the picture failed, 2 a bad command line.
#include "files/native_file_system.h"
#include "gfx/font.h"
#include "gfx/graphics.h"
#include "pc/machine.h"
#include "png/png_file.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr int kExitBadFile = 1;
constexpr int kExitUsage = 2;

// Colour indices of the standard registers.
constexpr uint8_t kGlyphColour = 15; // white
constexpr uint8_t kLabelColour = 7;  // light grey
constexpr uint8_t kGridColour = 8;   // dark grey

constexpr int kPitch = 9; // a grid line, a blank column, six glyph columns, a blank column
constexpr int kTableLeft = 10;
constexpr int kTableTop = 10;
constexpr int kTableSide = 16 * kPitch + 1;
constexpr int kSampleLeft = kTableLeft + kTableSide + 8;

// Lines of sample text; each block is drawn with carriage returns, so its lines follow one
// another at the font's own line height, and boxes join from line to line.
constexpr std::array<const char *, 4> kSamples = {
    "The quick brown fox\r"
    "jumps over the lazy dog.\r"
    "THE QUICK BROWN FOX\r"
    "JUMPS OVER THE LAZY DOG!\r"
    "0123456789  R 63 G 0 B 42\r"
    "File  Colour  Dither\r"
    "Load  Save as...  Exit\r"
    "(a+b)*[c-d]/{e} <f>=g?\r"
    "@#$%^&_|~`'\";:,.!\r"
    "Caf\x82 na\x8bve \x81"
    "ber ni\xa4o",
    "\xda\xc4\xc2\xc4\xbf \xc9\xcd\xcb\xcd\xbb \xd5\xcd\xd1\xcd\xb8 \xd6\xc4\xd2\xc4\xb7\r"
    "\xb3 \xb3 \xb3 \xba \xba \xba \xb3 \xb3 \xb3 \xba \xba \xba\r"
    "\xc3\xc4\xc5\xc4\xb4 \xcc\xcd\xce\xcd\xb9 \xc6\xcd\xd8\xcd\xb5 \xc7\xc4\xd7\xc4\xb6\r"
    "\xb3 \xb3 \xb3 \xba \xba \xba \xb3 \xb3 \xb3 \xba \xba \xba\r"
    "\xc0\xc4\xc1\xc4\xd9 \xc8\xcd\xca\xcd\xbc \xd4\xcd\xcf\xcd\xbe \xd3\xc4\xd0\xc4\xbd",
    "\xb0\xb0\xb0\xb1\xb1\xb1\xb2\xb2\xb2\xdb\xdb\xdb \xdc\xdc\xdf\xdf \xdd\xde\xdd\xde\r"
    "\xb0\xb0\xb0\xb1\xb1\xb1\xb2\xb2\xb2\xdb\xdb\xdb \xdf\xdf\xdc\xdc \xdd\xde\xdd\xde",
    "\x01\x02\x03\x04\x05\x06\x07 \x0e\x0f \x10\x11\x1e\x1f \x18\x19\x1a\x1b\x12\x1d\r"
    "\xe0\xe1\xe2\xe3\xe4\xe5\xe6\xe7\xe8\xe9\xea\xeb\xec\xed\xee\xef\r"
    "\xf0\xf1\xf2\xf3\xf6\xf7\xf8\xf9\xfa\xfb\xfc\xfd\xfe       \xf4\r"
    "\x9b\x9c\x9d\x9e\x9f \xa8\xad \xae\xaf \xab\xac \xa6\xa7 \xa9\xaa\xf5",
};

constexpr char kHexDigits[] = "0123456789ABCDEF";

void draw_label(int x, int y, int value) {
    const char text[2] = {kHexDigits[value], 0};
    drawtext(static_cast<int16_t>(x), static_cast<int16_t>(y), text, kLabelColour, 0);
}

void draw_table() {
    for (int n = 0; n <= 16; ++n) {
        const auto at = static_cast<int16_t>(n * kPitch);
        line(static_cast<int16_t>(kTableLeft + at), kTableTop,
             static_cast<int16_t>(kTableLeft + at), kTableTop + kTableSide - 1, kGridColour, 0);
        line(kTableLeft, static_cast<int16_t>(kTableTop + at), kTableLeft + kTableSide - 1,
             static_cast<int16_t>(kTableTop + at), kGridColour, 0);
    }
    for (int n = 0; n < 16; ++n) {
        draw_label(kTableLeft + n * kPitch + 2, kTableTop - 8, n);
        draw_label(kTableLeft - 8, kTableTop + n * kPitch + 2, n);
    }
    for (int code = 0; code < 256; ++code) {
        const auto x = static_cast<int16_t>(kTableLeft + (code % 16) * kPitch + 2);
        const auto y = static_cast<int16_t>(kTableTop + (code / 16) * kPitch + 2);
        // drawtext moves instead of drawing the backspace, tab, line feed, vertical tab and
        // carriage return, and a zero ends its string; those glyphs go to the screen directly.
        const bool moves = code == 0 || (code >= 8 && code <= 11) || code == 13;
        if (moves) {
            putfont(x, y, font[code], kGlyphColour, 0);
        } else {
            const uint8_t text[2] = {static_cast<uint8_t>(code), 0};
            drawtext(x, y, text, kGlyphColour, 0);
        }
    }
}

// The bottom of what was drawn.
int draw_samples() {
    int y = kTableTop;
    for (const char *sample : kSamples) {
        drawtext(kSampleLeft, static_cast<int16_t>(y), sample, kGlyphColour, 0);
        int lines = 1;
        for (const char *c = sample; *c != 0; ++c) {
            lines += *c == '\r' ? 1 : 0;
        }
        y += lines * yfontsize + 4;
    }
    return y;
}

png::IndexedImage capture(int width, int height, int scale) {
    const pc::Machine &machine = pc::machine();
    const auto pixels = machine.video().pixels();
    const auto registers = machine.dac().registers();
    png::IndexedImage image;
    image.width = width * scale;
    image.height = height * scale;
    image.pixels.reserve(static_cast<std::size_t>(image.width * image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.pixels.push_back(
                pixels[static_cast<std::size_t>((y / scale) * pc::kScreenWidth + x / scale)]);
        }
    }
    for (std::size_t n = 0; n < 256; ++n) {
        image.palette.push_back({png::vga_to_8bit(registers[3 * n]),
                                 png::vga_to_8bit(registers[3 * n + 1]),
                                 png::vga_to_8bit(registers[3 * n + 2])});
    }
    return image;
}

} // namespace

int main(int argc, char **argv) {
    CLI::App app{"fontsheet — draw every glyph of a font file into an indexed PNG.", "fontsheet"};
    std::string font_file = HUE13_DEFAULT_FONT;
    std::string out;
    int scale = 1;
    app.add_option("--font", font_file, "font file to draw")->capture_default_str();
    app.add_option("--scale", scale, "pixels per screen pixel")
        ->check(CLI::Range(1, 8))
        ->capture_default_str();
    app.add_option("OUT", out, "PNG file to write")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &error) {
        const int status = app.exit(error);
        return status == 0 ? 0 : kExitUsage;
    }

    files::mount_current_folder(pc::machine().disk());
    initscrn(static_cast<int8_t>(pc::kMode13h));
    if (load_font(font_file.c_str()) == 0) {
        std::fprintf(stderr, "fontsheet: %s: not a font the program can load\n", font_file.c_str());
        return kExitBadFile;
    }
    draw_table();
    const int bottom = std::max(kTableTop + kTableSide, draw_samples()) + 6;
    unload_font();

    const files::Outcome written = png::write_indexed(
        out, capture(pc::kScreenWidth, std::min(bottom, pc::kScreenHeight), scale));
    if (!written) {
        std::fprintf(stderr, "fontsheet: %s\n", written.why.c_str());
        return kExitBadFile;
    }
    return 0;
}
