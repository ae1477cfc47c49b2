// tests/palconv/formats_test.cpp — every format read and written, the hand-written fixtures, the
// guess for raw and .pal files, and the messages for bad files.
#include "palconv/scratch.h"
#include "palette/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

using palconv::Format;
using palconv::Palette;
using palconv::Rgb;
using palconv_test::fixture;
using palconv_test::ScratchDir;

// 256 colours that use the whole 8-bit range, every entry different.
Palette eight_bit_palette() {
    // The count is left at Palette's default, which the round trip needs to be 256, the count that
    // formats holding all entries read back.
    Palette p;
    for (int i = 0; i < 256; ++i) {
        // Red is the index itself, so no two entries can be equal. Blue wraps at the cast to a
        // byte: entry 36 gives 255, entry 37 gives 262, stored as 6. Many bytes are above 63, so
        // the raw form of this palette is guessed as rgb and not as vga.
        p.colours[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(i),
                                                  static_cast<uint8_t>(255 - i),
                                                  static_cast<uint8_t>(i * 7 + 3)};
    }
    return p;
}

// 256 colours a 6-bit palette holds exactly.
Palette six_bit_palette() {
    Palette p;
    for (int i = 0; i < 256; ++i) {
        // Red takes the low six bits of the index and green the high six, so together they tell
        // all 256 entries apart. Each value passes through to_8bit, whose results to_6bit turns
        // back exactly. Entry 100 is 36, 25 and 52 in 6 bits (500 % 64 is 52), which become 146,
        // 101 and 211.
        p.colours[static_cast<std::size_t>(i)] = {
            palconv::to_8bit(static_cast<uint8_t>(i % 64)),
            palconv::to_8bit(static_cast<uint8_t>(i / 4)),
            palconv::to_8bit(static_cast<uint8_t>(i * 5 % 64))};
    }
    return p;
}

// A palette that is only partly filled: the 251 entries after the count stay black. Its colours
// don't all survive 6 bits (1 and 2 both round to 0), so vga can't give them back.
Palette five_colours() {
    Palette p;
    p.count = 5;
    const Rgb colours[] = {{1, 2, 3}, {255, 0, 128}, {64, 65, 66}, {0, 0, 0}, {250, 251, 252}};
    std::copy(std::begin(colours), std::end(colours), p.colours.begin());
    return p;
}

// A format without an extension gets .bin, which leaves the reader nothing to go by but the bytes
// when no format is named.
std::string file_name_for(const Format &format) {
    return "p" + (format.extension.empty() ? std::string(".bin") : std::string(format.extension));
}

// Compares all 256 entries, not just those below the count, so a reader that leaves stray colours
// in the unused entries fails too.
void expect_same_colours(const Palette &read, const Palette &written, const std::string &what) {
    EXPECT_EQ(read.count, written.count) << what;
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(read.colours[i], written.colours[i]) << what << ", entry " << i;
    }
}

TEST(Formats, EveryFormatReadsBackWhatItWrote) {
    for (const Format &format : palconv::formats()) {
        if (palconv::written_only(format)) {
            continue; // source code is written only (code_export_test.cpp)
        }
        // A new directory for each format, so that the listing below can hold nothing but the file
        // this format wrote.
        ScratchDir dir;
        const auto file = dir / file_name_for(format);
        // vga stores 6 bits a component, so it gets colours that fit exactly; the 8-bit palette
        // would come back rounded and fail the comparison.
        const Palette written = format.name == "vga" ? six_bit_palette() : eight_bit_palette();
        ASSERT_EQ(palconv::write_palette(file, format, written).why, "") << format.name;
        EXPECT_EQ(dir.names(), std::vector<std::string>{file.filename().string()})
            << format.name << ": a temporary file was left";

        // Named, and guessed from the extension or (raw RGB, without one) from the bytes.
        for (const Format *from : {&format, static_cast<const Format *>(nullptr)}) {
            Palette read;
            const Format *used = nullptr;
            ASSERT_EQ(palconv::read_palette(file, from, read, &used).why, "") << format.name;
            // Compares addresses, not names: the reader has to hand back the same entry of
            // formats() that the loop refers to, both when it was given the format and when it
            // guessed.
            EXPECT_EQ(used, &format) << format.name;
            expect_same_colours(read, written, std::string(format.name));
        }
    }
}

TEST(Formats, FewerColoursKeepTheirCountWhereTheFormatHoldsOne) {
    const Palette written = five_colours();
    for (const Format &format : palconv::formats()) {
        if (palconv::written_only(format)) {
            continue;
        }
        ScratchDir dir;
        const auto file = dir / file_name_for(format);
        ASSERT_EQ(palconv::write_palette(file, format, written).why, "") << format.name;
        Palette read;
        ASSERT_EQ(palconv::read_palette(file, &format, read).why, "") << format.name;
        // A format that is always full stores no count, so its reader reports 256 even though five
        // colours were written.
        EXPECT_EQ(read.count, format.always_full ? 256 : 5) << format.name;
        const int exact = format.name == "vga" ? 0 : 5; // vga rounds to 6 bits
        for (int i = 0; i < exact; ++i) {
            EXPECT_EQ(read.colours[static_cast<std::size_t>(i)],
                      written.colours[static_cast<std::size_t>(i)])
                << format.name << ", entry " << i;
        }
        // Holds for both kinds of format: an always full one reads black from the padding in the
        // file, the others leave these entries of the Palette untouched.
        for (std::size_t i = 5; i < 256; ++i) {
            EXPECT_EQ(read.colours[i], Rgb{}) << format.name << ", entry " << i;
        }
    }
}

TEST(Formats, TextFormatsWriteTheirExactLayout) {
    Palette p;
    p.count = 2;
    p.colours[0] = {0, 128, 255};
    p.colours[1] = {10, 2, 171};
    p.name = "Two";
    struct Case {
        const char *format;
        std::string text;
    };
    // The two colours mix one, two and three digit numbers to show the padding: gpl aligns each
    // component to three columns, jasc does not pad, and the hexadecimal formats keep leading
    // zeros, so 10, 2, 171 becomes 0A02AB or 0a02ab. Line ends differ as well: CR LF for jasc and
    // paintnet, LF alone for gpl and hex.
    const Case cases[] = {
        {"jasc", "JASC-PAL\r\n0100\r\n2\r\n0 128 255\r\n10 2 171\r\n"},
        {"gpl",
         "GIMP Palette\nName: Two\nColumns: 16\n#\n  0 128 255\tIndex 0\n 10   2 171\tIndex 1\n"},
        {"paintnet", "; Paint.NET palette\r\n; one colour a line, AARRGGBB in hexadecimal\r\n"
                     "FF0080FF\r\nFF0A02AB\r\n"},
        {"hex", "0080ff\n0a02ab\n"},
    };
    for (const Case &c : cases) {
        const Format *format = palconv::format_named(c.format);
        ASSERT_NE(format, nullptr) << c.format;
        const std::vector<uint8_t> bytes = format->encode(p);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.text) << c.format;
    }
}

// The trailer is four bytes after the 768 of colours: the count, then the transparent index, each
// with its high byte first. It is needed when there are fewer than 256 colours or when an entry is
// transparent; a full palette without either is the bare 768 bytes.
TEST(Formats, ActWritesItsTrailerOnlyWhenItCarriesSomething) {
    const Format &act = *palconv::format_named("act");
    Palette full = eight_bit_palette();
    EXPECT_EQ(act.encode(full).size(), 768u);

    Palette part = five_colours();
    std::vector<uint8_t> bytes = act.encode(part);
    ASSERT_EQ(bytes.size(), 772u);
    // Count 5 is 00 05, and FF FF stands for no transparent entry.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 768, bytes.end()),
              (std::vector<uint8_t>{0x00, 0x05, 0xFF, 0xFF}));

    // The palette is still full, so the transparent entry alone must bring the trailer in. Its
    // count is then 256, written 01 00, and index 200 is 00 C8.
    full.transparent = 200;
    bytes = act.encode(full);
    ASSERT_EQ(bytes.size(), 772u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 768, bytes.end()),
              (std::vector<uint8_t>{0x01, 0x00, 0x00, 0xC8}));
}

TEST(Formats, PngIsASwatchOfSixteenBySixteenCells) {
    ScratchDir dir;
    const Palette p = eight_bit_palette();
    ASSERT_EQ(palconv::write_palette(dir / "s.png", *palconv::format_named("png"), p).why, "");
    png::IndexedImage image;
    ASSERT_EQ(png::read_indexed(dir / "s.png", image).why, "");
    // The sizes are asserted before the loop because its pixel index takes rows of 256, and the
    // palette's size before entry 37 is looked up.
    ASSERT_EQ(image.width, 256);
    ASSERT_EQ(image.height, 256);
    ASSERT_EQ(image.palette.size(), 256u);
    // Steps of 5 and 3 are smaller than a cell's 16 pixels, so all 256 cells are still sampled.
    // The expected index is the cell's row times 16 plus its column: pixel 18,35 lies in row 2,
    // column 1, which is entry 33.
    for (int y = 0; y < 256; y += 5) {
        for (int x = 0; x < 256; x += 3) {
            ASSERT_EQ(image.pixels[static_cast<std::size_t>(y * 256 + x)], y / 16 * 16 + x / 16)
                << "pixel " << x << ',' << y;
        }
    }
    EXPECT_EQ(image.palette[37], p.colours[37]);
}

TEST(Formats, PngPaletteOfAnyIndexedImageIsRead) {
    ScratchDir dir;
    // The two pixels use entries 0 and 2, and entry 1 is used by none. A count of 3 therefore
    // shows that the colours come from the image's palette and not from the pixels.
    png::IndexedImage image{2, 1, {0, 2}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    ASSERT_EQ(png::write_indexed(dir / "small.png", image).why, "");
    Palette read;
    ASSERT_EQ(palconv::read_palette(dir / "small.png", nullptr, read).why, "");
    EXPECT_EQ(read.count, 3);
    EXPECT_EQ(read.colours[2], (Rgb{7, 8, 9}));
    EXPECT_EQ(read.colours[3], Rgb{});
}

TEST(Fixtures, EachHandWrittenFileReadsAsItsFormat) {
    struct Case {
        const char *file;
        const char *format;
        int count;
        // Pairs of an entry's index and its colour; a row may list a selection, as dusk.gpl does
        // with five of its eight.
        std::vector<std::pair<int, Rgb>> colours;
        std::string name;
        // Rows that leave this out expect a file without a transparent entry; trailer.act is the
        // one that sets it.
        int transparent = palconv::kNoTransparent;
    };
    const Case cases[] = {
        {"dusk.gpl",
         "gpl",
         8,
         {{0, {0, 0, 0}},
          {1, {32, 16, 64}},
          {3, {200, 96, 80}},
          {6, {12, 200, 180}},
          {7, {255, 255, 255}}},
         "Dusk"},
        {"crlf.pal", "jasc", 4, {{1, {63, 127, 191}}, {2, {255, 0, 128}}, {3, {10, 20, 30}}}, ""},
        {"brights.txt",
         "paintnet",
         5,
         {{0, {255, 0, 0}},
          {1, {0, 255, 0}},
          {2, {0, 0, 255}},
          {3, {255, 255, 255}},
          {4, {16, 32, 48}}},
         ""},
        {"list.hex",
         "hex",
         5,
         {{0, {0, 0, 0}},
          {1, {255, 128, 0}},
          {2, {0x1a, 0x2b, 0x3c}},
          {3, {255, 255, 255}},
          {4, {128, 128, 128}}},
         ""},
        {"trailer.act", "act", 8, {{1, {10, 20, 30}}, {7, {70, 140, 210}}}, "", 2},
    };
    for (const Case &c : cases) {
        Palette read;
        const Format *used = nullptr;
        // No format is passed, so the extension, or the content for a .pal, has to lead to the
        // right one.
        ASSERT_EQ(palconv::read_palette(fixture(c.file), nullptr, read, &used).why, "") << c.file;
        EXPECT_EQ(used, palconv::format_named(c.format)) << c.file;
        EXPECT_EQ(read.count, c.count) << c.file;
        EXPECT_EQ(read.name, c.name) << c.file;
        EXPECT_EQ(read.transparent, c.transparent) << c.file;
        for (const auto &[index, colour] : c.colours) {
            EXPECT_EQ(read.colours[static_cast<std::size_t>(index)], colour)
                << c.file << ", entry " << index;
        }
        // The entry just past the last colour must still be black. This index needs a count below
        // 256, so a fixture with a full palette could not be added to the table without changing
        // this line.
        EXPECT_EQ(read.colours[static_cast<std::size_t>(c.count)], Rgb{}) << c.file;

        // Written again in the same format and read back, nothing is lost.
        ScratchDir dir;
        // The copy has another base name than the fixture, so the name comparison below also shows
        // that a palette's own name, such as Dusk, is kept and not replaced by the file's.
        const auto copy =
            dir / (std::string("copy") + std::filesystem::path(c.file).extension().string());
        ASSERT_EQ(palconv::write_palette(copy, *used, read).why, "") << c.file;
        Palette again;
        ASSERT_EQ(palconv::read_palette(copy, used, again).why, "") << c.file;
        // An exact comparison is right because none of the fixtures' formats rounds; a vga fixture
        // would pass too, since what it reads is already made of 6-bit values.
        expect_same_colours(again, read, c.file);
        EXPECT_EQ(again.name, read.name) << c.file;
        EXPECT_EQ(again.transparent, read.transparent) << c.file;
    }
}

TEST(Guess, RawPalettesAreSixBitUnlessAByteIsAbove63) {
    std::vector<uint8_t> six(768);
    for (std::size_t i = 0; i < six.size(); ++i) {
        // 7 and 64 share no factor, so the bytes run through all of 0..63, twelve times over. The
        // highest value a 6-bit palette can hold is among them (byte 9 is 63) and must not tip the
        // guess to rgb.
        six[i] = static_cast<uint8_t>(i * 7 % 64);
    }
    std::vector<uint8_t> eight = six;
    // One byte at the lowest value that no longer fits 6 bits, well into the file: it is the blue
    // of entry 166. The guess has to look at all the bytes, as a check of the first few would
    // still say vga.
    eight[500] = 64;
    struct Case {
        const char *file;
        const std::vector<uint8_t> *bytes;
        const char *from; // nullptr: guessed
        const char *read_as;
    };
    // The names cover no extension, .pal in both cases, and .dat, which no format claims. In the
    // last row the same 6-bit bytes are read as rgb because a named format wins over the guess.
    const Case cases[] = {
        {"SAVED", &six, nullptr, "vga"},      {"game.pal", &six, nullptr, "vga"},
        {"game.dat", &six, nullptr, "vga"},   {"SAVED", &eight, nullptr, "rgb"},
        {"GAME.PAL", &eight, nullptr, "rgb"}, {"SAVED", &six, "rgb", "rgb"},
    };
    for (const Case &c : cases) {
        ScratchDir dir;
        palconv_test::write_bytes(dir / c.file, *c.bytes);
        const Format *from = c.from == nullptr ? nullptr : palconv::format_named(c.from);
        Palette read;
        const Format *used = nullptr;
        ASSERT_EQ(palconv::read_palette(dir / c.file, from, read, &used).why, "") << c.file;
        ASSERT_EQ(used, palconv::format_named(c.read_as)) << c.file;
        const bool six_bit = std::string(c.read_as) == "vga";
        for (std::size_t i = 0; i < 256; ++i) {
            const uint8_t *raw = c.bytes->data() + 3 * i;
            // Read as vga, the bytes are scaled up, so 63 becomes 255; read as rgb they are taken
            // as they stand. The bytes are the same, so a wrong guess shows as a palette far too
            // dark or too bright.
            const Rgb expected = six_bit ? Rgb{palconv::to_8bit(raw[0]), palconv::to_8bit(raw[1]),
                                               palconv::to_8bit(raw[2])}
                                         : Rgb{raw[0], raw[1], raw[2]};
            ASSERT_EQ(read.colours[i], expected)
                << c.file << " as " << c.read_as << ", entry " << i;
        }
    }
}

TEST(Errors, BadFilesAreRefusedWithTheFileAndLine) {
    std::vector<uint8_t> high(768, 10);
    // All other bytes are 10, so the message can name no other offset than 5, counted from 0.
    high[5] = 64;
    struct Case {
        const char *file;
        std::string content;
        const char *from;    // nullptr: from the extension
        std::string message; // after "FILE"
    };
    const Case cases[] = {
        {"bad.gpl", "GIMP Palette\nName: x\n0 0 0\n300 0 0 Hot\n", nullptr,
         ":4: red '300' is out of range 0..255"},
        {"bad.gpl", "GIMP Palette\n# -\n1 -1 2\n", nullptr,
         ":3: green '-1' is out of range 0..255"},
        {"bad.gpl", "GIMP Palette\n1 2 3x\n", nullptr, ":2: blue '3x' is not a number"},
        {"bad.gpl", "GIMP Palette\n1 2 99999999999999999999999\n", nullptr,
         ":2: blue '99999999999999999999...' is out of range 0..255"},
        {"bad.gpl", "GIMP Palette\r\n\r\n12 34\r\n", nullptr,
         ":3: expected R G B, three numbers 0..255"},
        {"bad.gpl", "GIMP palette\n0 0 0\n", nullptr,
         ":1: not a GIMP palette (the first line is not GIMP Palette)"},
        {"bad.gpl", "GIMP Palette\nName: empty\n", nullptr, ": holds no colours"},
        {"bad.pal", "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n4 five 6\r\n", nullptr,
         ":5: green 'five' is not a number"},
        {"bad.pal", "JASC-PAL\n0100\n3\n1 2 3\n", nullptr,
         ":3: gives 3 colours; the file ends after 1"},
        {"bad.pal", "JASC-PAL\n0100\n1\n1 2 3\n4 5 6\n", nullptr,
         ":5: more colours than the 1 its header gives"},
        {"bad.pal", "JASC-PAL\n0100\n300\n", nullptr,
         ":3: holds 300 colours; a palette holds at most 256"},
        {"bad.pal", "JASC-PAL\n0200\n", nullptr, ":2: expected the version 0100"},
        {"bad.pal", "JASC-PAL\n0100\n1\n1 2 256\n", nullptr,
         ":4: blue '256' is out of range 0..255"},
        {"bad.hex", "000000\n\nff80zz\n", nullptr,
         ":3: expected RRGGBB, six hexadecimal digits, not 'ff80zz'"},
        {"bad.hex", "#12345\n", nullptr,
         ":1: expected RRGGBB, six hexadecimal digits, not '#12345'"},
        {"bad.txt", "; comment\nFF00FF\n", nullptr,
         ":2: expected AARRGGBB, eight hexadecimal digits, not 'FF00FF'"},
        {"bad.act", std::string(770, '\0'), nullptr,
         ": an ACT file is 768 or 772 bytes, this one has 770"},
        {"bad.act", std::string(768, '\0') + std::string("\x01\x01\xFF\xFF", 4), nullptr,
         ": the trailer gives 257 colours; an ACT file holds 1 to 256"},
        {"bad.vga", std::string(770, '\0'), nullptr,
         ": a raw VGA palette is 3 bytes a colour, at most 768; this file has 770"},
        {"bad.vga", std::string(771, '\0'), nullptr,
         ": a raw VGA palette is 3 bytes a colour, at most 768; this file has 771"},
        {"bad.vga", "", nullptr,
         ": a raw VGA palette is 3 bytes a colour, at most 768; this file has 0"},
        {"bad.vga", std::string(high.begin(), high.end()), nullptr,
         ": byte 5 is 64, above the 63 of a 6-bit palette (is it 8-bit? try --from rgb)"},
        {"bad.bin", std::string(769, '\0'), "rgb",
         ": a raw palette is 768 bytes, this file has 769"},
        {"bad.dat", std::string(300, '\0'), nullptr,
         ": cannot tell its format (300 bytes, not raw palettes of 768 bytes each); name it "
         "with --from"},
        {"bad.dat", "x", nullptr,
         ": cannot tell its format (1 byte, not raw palettes of 768 bytes each); name it with "
         "--from"},
        {"bad.png", "not a png", nullptr, ": not a PNG file"},
    };
    for (const Case &c : cases) {
        ScratchDir dir;
        palconv_test::write_text(dir / c.file, c.content);
        const Format *from = c.from == nullptr ? nullptr : palconv::format_named(c.from);
        Palette read;
        // The whole message is compared, starting with the path just as it was passed to the
        // reader, so a change in wording must be made here too.
        EXPECT_EQ(palconv::read_palette(dir / c.file, from, read).why,
                  (dir / c.file).string() + c.message)
            << c.content;
    }
}

// The extension .pal stands for two kinds of file, so the message has to rule out both. 300 bytes
// would be 100 whole colours, but a raw .pal must come in blocks of 768.
TEST(Errors, AShortDotPalIsNeitherTextNorRaw) {
    Palette read;
    EXPECT_EQ(palconv::read_palette(fixture("short.pal"), nullptr, read).why,
              fixture("short.pal").string() +
                  ": neither JASC-PAL text nor raw palettes of 768 bytes each (it has 300 bytes)");
}

TEST(Errors, MoreThan256ColoursAreRefusedWithTheirNumber) {
    struct Case {
        const char *file;
        std::string header;
        std::string line;
        int lines;
    };
    // 257 is the first number that is too many. The larger ones show that the reader goes on
    // counting after the 256th colour without storing it, since the message gives the file's total
    // and not the limit it ran into.
    const Case cases[] = {
        {"big.gpl", "GIMP Palette\n", "1 2 3\n", 257},
        {"big.hex", "", "#010203\n", 300},
        {"big.txt", "; big\n", "FF010203\n", 1000},
    };
    for (const Case &c : cases) {
        ScratchDir dir;
        std::string text = c.header;
        for (int i = 0; i < c.lines; ++i) {
            text += c.line;
        }
        palconv_test::write_text(dir / c.file, text);
        Palette read;
        EXPECT_EQ(palconv::read_palette(dir / c.file, nullptr, read).why,
                  (dir / c.file).string() + ": holds " + std::to_string(c.lines) +
                      " colours; a palette holds at most 256");
    }
}

TEST(Notes, WritingFewColoursToAFullFormatSaysWhichAreBlack) {
    struct Case {
        // Here count is the end of the placed range, not how many colours there are: first 32 and
        // count 48 mean 16 colours, with entries 0..31 and 48..255 black. The rows also cover the
        // wording, one entry against a range and one colour against several, and the formats that
        // keep their own count, which get no note about black entries even with a gap in front.
        int first, count; // the source's colours placed at entries first..count - 1
        const char *to;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {0, 16, "vga", {"in.gpl holds 16 colours; entries 16..255 are black"}},
        {0, 1, "png", {"in.gpl holds 1 colour; entries 1..255 are black"}},
        {0, 255, "rgb", {"in.gpl holds 255 colours; entry 255 is black"}},
        {0, 16, "gpl", {}},
        {0, 256, "vga", {}},
        {0, 96, "paintnet", {}},
        {0, 97, "paintnet", {"out.txt holds 97 colours; Paint.NET takes only the first 96"}},
        // Placed by --at: the entries before the colours are black too.
        {32, 48, "vga", {"in.gpl holds 16 colours; entries 0..31 and 48..255 are black"}},
        {240, 256, "png", {"in.gpl holds 16 colours; entries 0..239 are black"}},
        {1, 256, "rgb", {"in.gpl holds 255 colours; entry 0 is black"}},
        {1, 2, "vga", {"in.gpl holds 1 colour; entries 0 and 2..255 are black"}},
        {32, 48, "gpl", {}},
    };
    for (const Case &c : cases) {
        // The colours stay at their defaults, as the notes are expected to follow from first,
        // count and the format alone.
        Palette p;
        p.first = c.first;
        p.count = c.count;
        EXPECT_EQ(palconv::notes_on_writing("in.gpl", p, *palconv::format_named(c.to), "out.txt"),
                  c.notes)
            << c.first << ".." << c.count << " to " << c.to;
    }
}

} // namespace
