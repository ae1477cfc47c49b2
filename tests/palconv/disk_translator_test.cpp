// tests/palconv/disk_translator_test.cpp — the disk's translator on its own: what the program
// reads from each name and content, and what a save of its 768 raw bytes becomes, byte for byte.
#include "palette/disk_translator.h"
#include "png/png_rgba.h"
#include "support/png_chunks.h"
#include "support/vga_defaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string &text) {
    return Bytes(text.begin(), text.end());
}

const std::string kJasc = "JASC-PAL\r\n0100\r\n2\r\n255 0 100\r\n128 64 1\r\n";

TEST(DiskTranslator, ReadingHandsTheProgramSixBitBytesForTheNamesItTranslates) {
    struct Case {
        const char *name;
        std::string file;
        bool opened;
        Bytes read;      // what the program gets
        std::string why; // when it does not open
    };
    const Bytes raw(768, 7);
    const Case cases[] = {
        // 8-bit colours rounded to 6 bits: 255 is 63, 100 is 25, 128 is 32, 64 is 16, 1 is 0.
        {"a.gpl", "GIMP Palette\n255 0 100\n128 64 1\n", true, {63, 0, 25, 32, 16, 0}, ""},
        {"A.GPL", "GIMP Palette\n255 0 100\n", true, {63, 0, 25}, ""},
        {"a.hex", "ff0064\n", true, {63, 0, 25}, ""},
        {"a.txt", "FFFF0064\n", true, {63, 0, 25}, ""},
        {"a.pal", kJasc, true, {63, 0, 25, 32, 16, 0}, ""},
        // The editor's raw files and names no format claims: the bytes as they are.
        {"a.pal", std::string(raw.begin(), raw.end()), true, raw, ""},
        {"a.vga", kJasc, true, bytes_of(kJasc), ""},
        {"palette", "GIMP Palette\n1 2 3\n", true, bytes_of("GIMP Palette\n1 2 3\n"), ""},
        // A file its format cannot read cannot be opened.
        {"hot.gpl",
         "GIMP Palette\n300 0 0\n",
         false,
         {},
         "hot.gpl:2: red '300' is out of range 0..255"},
        {"junk.png", "not a picture", false, {}, "junk.png: not a PNG file"},
    };
    for (const Case &c : cases) {
        palconv::DiskTranslator translator;
        Bytes bytes = bytes_of(c.file);
        EXPECT_EQ(translator.decode(c.name, bytes).why, c.why) << c.name;
        if (c.opened) {
            EXPECT_EQ(bytes, c.read) << c.name;
        }
    }
}

TEST(DiskTranslator, ASaveOfTheProgramsBytesIsWrittenInTheNamesFormat) {
    struct Case {
        const char *name;
        std::string replaced; // the file the save replaces; empty: a new file
        std::size_t size;     // of what is written; 0: not looked at
        std::size_t at;       // where `bytes` stand in it
        std::string bytes;
    };
    const Case cases[] = {
        // The VGA's defaults: entry 1 is (0, 0, 42), 170 in 8 bits.
        {"new.gpl", "", 0, 0,
         "GIMP Palette\nName: new\nColumns: 16\n#\n  0   0   0\tIndex 0\n  0   0 170\tIndex 1\n"},
        {"new.hex", "", 256 * 7, 0, "000000\n0000aa\n00aa00\n"},
        {"new.act", "", 768, 0, {0, 0, 0, 0, 0, '\xAA'}},
        {"new.png", "", 0, 0, "\x89PNG\r\n\x1a\n"},
        // A .pal stays raw, unless it replaces JASC-PAL text.
        {"new.pal", "", 768, 3, {0, 0, 42}},
        {"old.pal", std::string(768, '\1'), 768, 3, {0, 0, 42}},
        {"text.pal", kJasc, 0, 0, "JASC-PAL\r\n0100\r\n256\r\n0 0 0\r\n0 0 170\r\n"},
        {"raw.vga", "", 768, 3, {0, 0, 42}},
    };
    for (const Case &c : cases) {
        palconv::DiskTranslator translator;
        Bytes bytes(test::kVgaDefaults.begin(), test::kVgaDefaults.end());
        const Bytes replaced = bytes_of(c.replaced);
        ASSERT_EQ(translator.encode(c.name, bytes, [&] { return replaced; }).why, "") << c.name;
        const std::string written(bytes.begin(), bytes.end());
        if (c.size != 0) {
            EXPECT_EQ(written.size(), c.size) << c.name;
        }
        EXPECT_EQ(written.substr(c.at, c.bytes.size()), c.bytes) << c.name;
    }
}

// A PNG's signature and header of colour type `type` (1x1, 8 bits), then its end.
Bytes png_header(uint8_t type) {
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Bytes &chunk :
         {test::png_chunk_bytes("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, type, 0, 0, 0}),
          test::png_chunk_bytes("IEND", {})}) {
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

// A palette saved over a PNG of a picture without a palette would put a swatch in its place:
// the save is refused and says why. Over an indexed picture, or a file that is no PNG, it goes on.
TEST(DiskTranslator, ASaveOverAPictureWithoutAPaletteIsRefused) {
    png::RgbaImage photo{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    Bytes rgba;
    ASSERT_EQ(png::encode_rgba(photo, rgba).why, "");
    Bytes indexed;
    ASSERT_EQ(png::encode_indexed({2, 1, {0, 1}, {{1, 2, 3}, {4, 5, 6}}}, indexed).why, "");
    const std::string refused =
        ", which a palette saved over it would replace with a swatch; save the palette under "
        "another name";
    struct Case {
        Bytes replaced;
        std::string why;
    };
    const Case cases[] = {
        {rgba, "photo.png: holds a truecolour picture" + refused},
        {png_header(2), "photo.png: holds a truecolour picture" + refused},
        {png_header(0), "photo.png: holds a grey picture" + refused},
        {png_header(4), "photo.png: holds a grey picture" + refused},
        {indexed, ""},
        {bytes_of("no picture at all"), ""},
    };
    for (const Case &c : cases) {
        palconv::DiskTranslator translator;
        Bytes bytes(test::kVgaDefaults.begin(), test::kVgaDefaults.end());
        EXPECT_EQ(translator.encode("photo.png", bytes, [&] { return c.replaced; }).why, c.why);
    }
    // Written in another format, any PNG's picture would be lost: an indexed one too.
    palconv::DiskTranslator translator;
    Bytes bytes(test::kVgaDefaults.begin(), test::kVgaDefaults.end());
    EXPECT_EQ(translator.encode("art.gpl", bytes, [&] { return indexed; }).why,
              "art.gpl: holds a PNG picture, which a palette written over it as gpl would "
              "replace; write it under another name");
}

} // namespace
