// tests/palconv/vga_colours_test.cpp — palette files as 6-bit register bytes: every format
// decoded with its components rounded, bad files refused with the line, the 256 registers
// encoded into every format, the names the disk translates, and PNGs held in memory.
#include "palconv/scratch.h"
#include "palette/keeping_writer.h"
#include "palette/vga_colours.h"

#include "png/png_file.h"

#include <gtest/gtest.h>

namespace {

using palconv_test::fixture;
using palconv_test::read_bytes;
using palconv_test::ScratchDir;
using Bytes = std::vector<uint8_t>;

// Both helpers copy byte for byte over the whole length, so a zero or a byte above 127, such as
// the 0xEF of a byte-order mark, passes through unchanged.
std::string text_of(const Bytes &bytes) {
    return {bytes.begin(), bytes.end()};
}

Bytes bytes_of(const std::string &text) {
    return {text.begin(), text.end()};
}

// Twelve entries (20i, 255 - 20i, 100), as an artist's small indexed picture holds them.
Bytes twelve_colour_png() {
    // Three by four pixels give each entry exactly one pixel, so pixel i holds index i. The last
    // entry is (220, 35, 100), still within a byte.
    png::IndexedImage image;
    image.width = 3;
    image.height = 4;
    for (uint8_t i = 0; i < 12; ++i) {
        image.pixels.push_back(i);
        image.palette.push_back(
            {static_cast<uint8_t>(20 * i), static_cast<uint8_t>(255 - 20 * i), 100});
    }
    Bytes bytes;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so compiles
    // only in a void function.
    EXPECT_EQ(png::encode_indexed(image, bytes).why, "");
    return bytes;
}

// 768 register bytes, every 6-bit value used.
Bytes registers() {
    Bytes vga(768);
    for (std::size_t i = 0; i < vga.size(); ++i) {
        // 37 is odd, so 64 consecutive bytes take every value from 0 to 63 once. Adding i / 64
        // shifts each following block by one, so the twelve blocks differ and a byte read from the
        // wrong block shows up.
        vga[i] = static_cast<uint8_t>((i * 37 + i / 64) % 64);
    }
    return vga;
}

TEST(VgaColours, EveryFormatDecodesToItsColoursRoundedToSixBits) {
    struct Case {
        std::string name;
        Bytes bytes;
        std::size_t colours;
        std::size_t entry;
        Bytes expected; // that entry's three 6-bit bytes: round(v * 63 / 255)
    };
    // Both raw files are 768 bytes named .pal, so only their values tell them apart: 128 and 255
    // do not fit in six bits, while raw_vga stays within 63. Entry 1 here rounds 128 to 31.6 -> 32
    // and 2 to 0.49 -> 0.
    Bytes raw_rgb(768, 0);
    raw_rgb[3] = 128;
    raw_rgb[4] = 255;
    raw_rgb[5] = 2;
    // Bytes 765 to 767 are entry 255, the last one. Scaling these again as 8-bit values would turn
    // 63 into 16.
    Bytes raw_vga(768, 0);
    raw_vga[765] = 63;
    raw_vga[766] = 1;
    raw_vga[767] = 32;
    const Case cases[] = {
        {"dusk.gpl", read_bytes(fixture("dusk.gpl")), 8, 2, {24, 12, 28}},       // 96 48 112
        {"crlf.pal", read_bytes(fixture("crlf.pal")), 4, 1, {16, 31, 47}},       // 63 127 191
        {"list.hex", read_bytes(fixture("list.hex")), 5, 2, {6, 11, 15}},        // 1a2B3c
        {"trailer.act", read_bytes(fixture("trailer.act")), 8, 7, {17, 35, 52}}, // 70 140 210
        {"brights.txt", read_bytes(fixture("brights.txt")), 5, 4, {4, 8, 12}},   // FF102030
        {"art.png", twelve_colour_png(), 12, 11, {54, 9, 25}},                   // 220 35 100
        {"eight.pal", raw_rgb, 256, 1, {32, 63, 0}},                             // raw 8-bit
        {"six.pal", raw_vga, 256, 255, {63, 1, 32}},                             // raw 6-bit as is
    };
    for (const Case &c : cases) {
        Bytes vga;
        ASSERT_EQ(palconv::decode_vga_colours(c.bytes, c.name, vga).why, "") << c.name;
        // The output holds just the file's own colours, not padded to 256. This must be an ASSERT,
        // since the slice below would run past the end of a shorter result.
        ASSERT_EQ(vga.size(), 3 * c.colours) << c.name;
        EXPECT_EQ(Bytes(vga.begin() + 3 * c.entry, vga.begin() + 3 * c.entry + 3), c.expected)
            << c.name;
    }
}

TEST(VgaColours, ABadFileIsRefusedNamingItAndTheLine) {
    struct Case {
        const char *name;
        std::string content;
        std::string message;
    };
    const Case cases[] = {
        {"mine.gpl", "GIMP Palette\nName: Mine\n0 0 0\n300 0 0\n",
         "mine.gpl:4: red '300' is out of range 0..255"},
        {"mine.pal", "JASC-PAL\r\n0100\r\n16\r\n1 2 3\r\n",
         "mine.pal:3: gives 16 colours; the file ends after 1"},
        {"mine.hex", "123456\n\x01\x02garbage\n",
         "mine.hex:2: expected RRGGBB, six hexadecimal digits, not '\x01\x02garbage'"},
        {"mine.gpl", "\x89garbage",
         "mine.gpl:1: not a GIMP palette (the first line is not GIMP "
         "Palette)"},
        {"mine.png", "GIMP Palette\n", "mine.png: not a PNG file"},
    };
    for (const Case &c : cases) {
        // A marker value no decode here would leave behind by itself: a refused file must neither
        // clear the output nor leave part of its colours in it.
        Bytes vga = {9};
        EXPECT_EQ(palconv::decode_vga_colours(bytes_of(c.content), c.name, vga).why, c.message)
            << c.name;
        EXPECT_EQ(vga, Bytes{9}) << c.name << ": the output is left as it was";
    }
    // Reading from disk names the file by its full path, where decoding bytes uses the name it was
    // handed.
    Bytes vga;
    ScratchDir dir;
    EXPECT_EQ(palconv::read_vga_colours(dir / "missing.gpl", vga).why,
              (dir / "missing.gpl").string() + ": cannot open it: No such file or directory");
}

TEST(VgaColours, TheRegistersSurviveEveryFormatExactly) {
    // The trip is exact because widening to 8 bits and rounding back returns the same value: 17
    // becomes 69, and 69 * 63 / 255 is 17.05, so 17 again.
    const Bytes vga = registers();
    for (const palconv::Format &format : palconv::formats()) {
        if (palconv::written_only(format)) {
            continue; // source code is written only (code_export_test.cpp)
        }
        const std::string name =
            "out" + std::string(format.extension.empty() ? ".rgb" : format.extension);
        const Bytes file = palconv::encode_vga_colours(vga, format, name, {});
        Bytes back;
        const palconv::Format *used = nullptr;
        if (format.extension.empty()) {
            // A raw 8-bit file is found by its content only under a name it does not claim.
            ASSERT_EQ(palconv::decode_vga_colours(file, "out", back, &used).why, "");
        } else {
            ASSERT_EQ(palconv::decode_vga_colours(file, name, back, &used).why, "") << format.name;
        }
        // Compares addresses, so the loop must bind each format by reference; a copy would never
        // equal the table's own element.
        EXPECT_EQ(used, &format) << format.name;
        EXPECT_EQ(back, vga) << format.name;
    }
}

TEST(VgaColours, EncodingWidensAsTheDacDoesAndAGimpPaletteKeepsItsName) {
    Bytes vga(768, 0);
    // A register v widens to v * 4 with its top two bits repeated at the bottom, so 63 reaches 255
    // and not 252. The comments give both parts.
    vga[0] = 63; // 255
    vga[1] = 1;  // 4 | 0
    vga[2] = 32; // 128 | 2
    vga[3] = 17; // 68 | 1
    const palconv::Format &gpl = *palconv::format_named("gpl");
    const std::string fresh = text_of(palconv::encode_vga_colours(vga, gpl, "out.gpl", {}));
    // With no file being replaced, the palette is named after the output file without its
    // extension.
    EXPECT_TRUE(fresh.starts_with("GIMP Palette\nName: out\nColumns: 16\n#\n255   4 130\tIndex 0\n"
                                  " 69   0   0\tIndex 1\n"))
        << fresh.substr(0, 80);
    EXPECT_NE(fresh.find("\tIndex 255\n"), std::string::npos);
    const Bytes before = bytes_of("GIMP Palette\nName: Sunset Strip\n1 2 3\n");
    palconv::SaveModel over_sunset;
    over_sunset.replaced = before;
    // The file name is still out.gpl, but the name found in the replaced bytes wins over it.
    const std::string kept = text_of(palconv::encode_vga_colours(vga, gpl, "out.gpl", over_sunset));
    EXPECT_TRUE(kept.starts_with("GIMP Palette\nName: Sunset Strip\n")) << kept.substr(0, 40);

    const std::string hex =
        text_of(palconv::encode_vga_colours(vga, *palconv::format_named("hex"), "o.hex", {}));
    // Registers 0 and 1 in hexadecimal: 255, 4, 130 and 69, 0, 0. Each line is six digits and a
    // line end, so 256 entries make 1,792 bytes.
    EXPECT_EQ(hex.substr(0, 14), "ff0482\n450000\n");
    EXPECT_EQ(hex.size(), 256u * 7);
}

TEST(VgaColours, TheDiskTranslatesByNameAndAPalByContent) {
    const Bytes jasc = bytes_of("JASC-PAL\r\n0100\r\n1\r\n0 0 0\r\n");
    const Bytes raw(768, 0);
    struct Case {
        const char *name;
        const Bytes *content;
        const char *format; // nullptr: raw bytes
    };
    // For extensions other than .pal the name alone decides, even over content that does not
    // match: 768 zeros under a.gpl still count as gpl. Letter case is ignored and only the last
    // extension counts, so a.gpl.bak stays raw. A .pal is translated only when its content is
    // JASC, so an empty one stays raw too.
    const Case cases[] = {
        {"a.gpl", &raw, "gpl"},   {"A.GPL", &raw, "gpl"},       {"a.hex", &raw, "hex"},
        {"a.act", &raw, "act"},   {"a.txt", &raw, "paintnet"},  {"dir.x/a.png", &raw, "png"},
        {"a.pal", &jasc, "jasc"}, {"A.PAL", &raw, nullptr},     {"a.vga", &jasc, nullptr},
        {"a", &jasc, nullptr},    {"a.gpl.bak", &raw, nullptr}, {"a.pal", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        const Bytes content = c.content == nullptr ? Bytes() : *c.content;
        const palconv::Format *expected =
            c.format == nullptr ? nullptr : palconv::format_named(c.format);
        EXPECT_EQ(palconv::translated_on_reading(c.name, content), expected) << c.name;
        EXPECT_EQ(palconv::translated_on_writing(c.name, content), expected) << c.name;
    }
}

TEST(PngInMemory, ReadsWhatItWroteAndRefusesATruncatedFile) {
    const Bytes file = twelve_colour_png();
    png::IndexedImage image;
    ASSERT_EQ(png::decode_indexed(file, "art.png", image).why, "");
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.palette.size(), 12u);
    EXPECT_EQ(image.pixels[11], 11);

    ScratchDir dir;
    palconv_test::write_bytes(dir / "art.png", file);
    png::IndexedImage from_file;
    ASSERT_EQ(png::read_indexed(dir / "art.png", from_file).why, "");
    EXPECT_EQ(from_file.palette, image.palette);
    EXPECT_EQ(from_file.pixels, image.pixels);

    // Half the file still holds the PNG signature, so the refusal is for a broken PNG and not for
    // a file that is no PNG at all.
    const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2));
    const std::string failed = png::decode_indexed(cut, "cut.png", image).why;
    EXPECT_EQ(failed.rfind("cut.png: broken PNG: ", 0), 0u) << failed;
}

// Written over a model, a list keeps the model's own bytes around the colours it adds or
// rewrites: a byte-order mark, a last line without its end, CRLF line ends.
TEST(EncodeOver, KeepsTheModelsBytesAroundWhatChanged) {
    struct Case {
        const char *format;
        std::string model;
        int count;        // the colours written: the model's 2, or 3 with one added
        std::string want; // colour 1 becomes (255, 0, 0); colour 2, when added, (0, 0, 255)
    };
    // A rewritten colour keeps its line's own dressing: the # prefix, the name "two", the alpha
    // 7F. An added one follows the last colour, before the closing "# end", and takes the model's
    // line ends; where the model's last line had no end, the new last line has none either. JASC's
    // count line must change from 2 to 3 as well.
    const Case cases[] = {
        {"hex", "\xEF\xBB\xBF#aabbcc\n#010203", 2, "\xEF\xBB\xBF#aabbcc\n#ff0000"},
        {"hex", "aabbcc\n010203", 3, "aabbcc\nff0000\n0000ff"},
        {"gpl", "GIMP Palette\r\n1 2 3 one\r\n  4  5  6 two\r\n# end\r\n", 3,
         "GIMP Palette\r\n1 2 3 one\r\n255  0  0 two\r\n  0  0 255\tIndex 2\r\n# end\r\n"},
        {"jasc", "JASC-PAL\n0100\n2\n1 2 3\n4 5 6\n", 3,
         "JASC-PAL\n0100\n3\n1 2 3\n255 0 0\n0 0 255\n"},
        {"paintnet", "; p\r\n80AABBCC\r\n7F010203\r\n", 2, "; p\r\n80AABBCC\r\n7FFF0000\r\n"},
    };
    for (const Case &c : cases) {
        const palconv::Format &format = *palconv::format_named(c.format);
        palconv::Palette palette;
        // The palette starts as the model's own colours, so colour 0 stays equal to its line and
        // that line must come back unchanged.
        ASSERT_EQ(format.decode(bytes_of(c.model), "model", palette).why, "") << c.format;
        palette.count = c.count;
        palette.colours[1] = {255, 0, 0};
        // Set in every case, but it lies outside the palette when the count is 2 and must then not
        // be written.
        palette.colours[2] = {0, 0, 255};
        EXPECT_EQ(text_of(palconv::encode_over(format, palette, bytes_of(c.model))), c.want)
            << c.format << ": " << c.model;
    }
    palconv::Palette any;
    // An empty result means nothing could be built on the model, whether the format keeps none or
    // the bytes do not parse.
    EXPECT_TRUE(palconv::encode_over(*palconv::format_named("png"), any, {}).empty())
        << "a PNG swatch keeps no model";
    EXPECT_TRUE(palconv::encode_over(*palconv::format_named("gpl"), any, bytes_of("junk")).empty())
        << "a model its format cannot read";
}

} // namespace
