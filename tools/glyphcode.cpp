// tools/glyphcode.cpp — glyphcode, which turns the glyph sheet into C++ for the window's own text.
//
//   glyphcode SHEET OUT
//
// The window draws the band under its picture with the project's 6x6 font compiled in (never with
// the start-up file, which a person may change). OUT defines frame::kBandGlyphs: per code, the
// glyph's 36 pixels as bits, row by row from the top, the first pixel of a row its highest bit.
// Exit status: 0 done, 1 a faulty sheet or a file that could not be written, 2 a bad command line.
#include "tools/glyph_sheet.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: glyphcode SHEET OUT\n");
        return 2;
    }
    tools::GlyphSheet sheet;
    if (files::Outcome fault = tools::read_glyph_sheet(argv[1], sheet); !fault) {
        std::fprintf(stderr, "glyphcode: %s\n", fault.why.c_str());
        return 1;
    }
    if (sheet.width != 6 || sheet.height != 6) {
        std::fprintf(stderr, "glyphcode: %s: the band under the picture needs 6x6 glyphs\n",
                     argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::trunc);
    out << "// Made by glyphcode from " << argv[1] << "; do not edit.\n"
        << "#include \"host/frame/band.h\"\n\n"
        << "namespace frame {\n\n"
        << "const std::array<uint64_t, 256> kBandGlyphs = {\n";
    for (int code = 0; code < tools::kGlyphCount; ++code) {
        uint64_t bits = 0;
        for (int y = 0; y < sheet.height; ++y) {
            for (int x = 0; x < sheet.width; ++x) {
                bits = bits << 1 | (sheet.pixel(code, x, y) ? 1u : 0u);
            }
        }
        out << "    0x" << std::hex << bits << std::dec << "ull,\n";
    }
    out << "};\n\n} // namespace frame\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "glyphcode: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
