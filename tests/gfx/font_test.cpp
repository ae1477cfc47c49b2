// Tests of the font: the bit-packed file both ways, the shared bit writer and reader, the load's
// refusals and failures, and text drawing with its control characters and modes.
#include "gfx/font.h"

#include "gfx_fixture.h"
#include "pc/services.h"

#include <functional>
#include <map>

namespace {

using gfxtest::at;
using gfxtest::Bytes;
using gfxtest::changed;
using gfxtest::fill_pattern;
using gfxtest::read_file;
using gfxtest::snapshot;
using gfxtest::write_file;

using PixelFn = std::function<bool(int code, int x, int y)>;

// A font file packed here, independently of the program's bit writer: the sizes, then one bit
// per pixel, most significant first, without the closing byte.
Bytes font_file(int w, int h, const PixelFn &set) {
    Bytes file = {static_cast<uint8_t>(w), static_cast<uint8_t>(h)};
    int bits = 0;
    unsigned byte = 0;
    for (int code = 0; code < 256; ++code) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                byte = (byte << 1) | (set(code, x, y) ? 1u : 0u);
                if (++bits == 8) {
                    file.push_back(static_cast<uint8_t>(byte));
                    bits = 0;
                    byte = 0;
                }
            }
        }
    }
    return file;
}

// Glyph c shows the bits of c in its first 8 pixels and always sets pixel 8, so a cell drawn
// in mode 0 can be read back as the code it shows.
bool distinct(int code, int x, int y) {
    const int k = y * 6 + x;
    return k < 8 ? ((code >> k) & 1) != 0 : k == 8;
}

Bytes read_all(FILE *f) {
    std::rewind(f);
    Bytes bytes;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
        bytes.push_back(static_cast<uint8_t>(c));
    }
    return bytes;
}

FILE *stream_of(const Bytes &bytes) {
    FILE *f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

// Hands back whatever bits the reader still holds, so that the next test starts it empty.
void drain_reader() {
    FILE *empty = std::tmpfile();
    while (readbit(empty) != -1) {
    }
    std::fclose(empty);
}

class Font : public gfxtest::GfxTest {
  protected:
    void SetUp() override {
        GfxTest::SetUp();
        drain_reader();
        unload_font();
        baseline_ = pc::machine().heap().live_blocks();
    }
    void TearDown() override {
        unload_font();
        drain_reader();
        GfxTest::TearDown();
    }
    uint8_t load(const Bytes &bytes, const std::string &name = "f.blf") {
        write_file(file(name), bytes);
        return load_font(file(name).c_str());
    }
    void load_distinct() { ASSERT_EQ(load(font_file(6, 6, distinct)), 1); }
    std::size_t blocks() const { return pc::machine().heap().live_blocks() - baseline_; }

  private:
    std::size_t baseline_ = 0;
};

TEST_F(Font, FileHoldsSizesThenBitsMostSignificantFirstThenAZero) {
    // Only glyph 0's first pixel, the first pixel of its second row, and glyph 1's first pixel.
    const PixelFn three = [](int code, int x, int y) {
        return (code == 0 && x == 0 && y <= 1) || (code == 1 && x == 0 && y == 0);
    };
    Bytes expected(1155, 0);
    expected[0] = 6;
    expected[1] = 6;
    expected[2] = 0x80 | 0x02; // pixel 0, and pixel 6 (row 1) as bit 1
    expected[6] = 0x08;        // glyph 1 starts at the 37th bit: bit 3 of byte 6
    const Bytes packed = font_file(6, 6, three);
    ASSERT_EQ(packed, Bytes(expected.begin(), expected.end() - 1));

    ASSERT_EQ(load(packed), 1);
    EXPECT_EQ(xfontsize, 6);
    EXPECT_EQ(yfontsize, 6);
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(font[code][0], 6) << code;
        EXPECT_EQ(font[code][1], 6) << code;
        for (int k = 0; k < 36; ++k) {
            EXPECT_EQ(font[code][2 + k], three(code, k % 6, k / 6) ? 1 : 0)
                << "glyph " << code << " pixel " << k;
        }
    }
    save_font(file("out.blf").c_str());
    EXPECT_EQ(read_file(file("out.blf")), expected);
}

TEST_F(Font, SaveAfterLoadGivesTheGlyphDataBackAndOneZero) {
    struct Case {
        int w, h;
    };
    const Case cases[] = {{6, 6}, {7, 13}, {1, 1}, {3, 5}};
    for (const auto &c : cases) {
        const PixelFn noise = [](int code, int x, int y) {
            return ((code * 131 + x * 17 + y * 29) * 2654435761u >> 13) & 1;
        };
        Bytes packed = font_file(c.w, c.h, noise);
        const std::size_t glyph_bytes = packed.size();
        ASSERT_EQ(glyph_bytes, static_cast<std::size_t>(2 + 32 * c.w * c.h));
        packed.insert(packed.end(), {0x55, 0xAA, 0x12}); // not read
        ASSERT_EQ(load(packed), 1) << c.w << 'x' << c.h;
        save_font(file("out.blf").c_str());
        Bytes expected(packed.begin(), packed.begin() + static_cast<long>(glyph_bytes));
        expected.push_back(0);
        EXPECT_EQ(read_file(file("out.blf")), expected) << c.w << 'x' << c.h;
    }
}

TEST_F(Font, AFileEndingInsideTheGlyphsLoadsWithTheMissingPixelsSet) {
    Bytes packed = {6, 6};
    packed.resize(2 + 10, 0); // 80 bits: glyphs 0 and 1 and the first 8 pixels of glyph 2
    ASSERT_EQ(load(packed), 1);
    for (int k = 0; k < 36; ++k) {
        EXPECT_EQ(font[0][2 + k], 0) << k;
        EXPECT_EQ(font[1][2 + k], 0) << k;
        EXPECT_EQ(font[2][2 + k], k < 8 ? 0 : 255) << k;
        EXPECT_EQ(font[255][2 + k], 255) << k;
    }
}

TEST_F(Font, LoadRefusesGlyphsTooSmallOrTooLargeAndKeepsTheFontBefore) {
    enum class Glyphs { all, none }; // a loadable file gets its glyphs, or ends after the sizes
    struct Case {
        Bytes sizes; // the file's first bytes
        bool loads;
        Glyphs glyphs = Glyphs::all;
    };
    const Case cases[] = {
        {{0, 6}, false},
        {{6, 0}, false},
        {{8, 6}, false},
        {{7, 14}, false},
        {{6, 14}, false},
        {{255, 255}, false},
        {{6}, false},
        {{}, false}, // sizes missing: read as 255
        {{7, 13}, true},
        {{1, 1}, true},
        {{7, 1}, true},
        {{7, 13}, true, Glyphs::none}, // ends after its sizes: every pixel set, still a font
    };
    static_assert(max_xfontsize == 7 && max_yfontsize == 13);
    for (const auto &c : cases) {
        load_distinct();
        uint8_t **before = font;
        const uint64_t attempts = pc::machine().heap().allocations();
        Bytes bytes = c.sizes;
        if (c.loads && c.glyphs == Glyphs::all) {
            bytes = font_file(c.sizes[0], c.sizes[1], distinct);
        } else if (!c.loads && bytes.size() == 2) {
            bytes.resize(2 + 1000, 0xFF); // glyph data follows the sizes
        }
        std::string label;
        for (uint8_t b : c.sizes) {
            label += std::to_string(b) + ' ';
        }
        if (c.glyphs == Glyphs::none) {
            label += "and nothing more";
        }
        EXPECT_EQ(load(bytes, "case.blf"), c.loads ? 1 : 0) << "sizes " << label;
        if (c.loads) {
            EXPECT_EQ(xfontsize, c.sizes[0]) << label;
            EXPECT_EQ(yfontsize, c.sizes[1]) << label;
            EXPECT_EQ(blocks(), 257u) << label << ": the font before is freed";
            if (c.glyphs == Glyphs::none) {
                EXPECT_EQ(font[0][2], 255) << label;
                EXPECT_EQ(font[255][2 + 7 * 13 - 1], 255) << label;
            }
        } else {
            EXPECT_EQ(font, before) << "sizes " << label;
            EXPECT_EQ(xfontsize, 6) << label;
            EXPECT_EQ(yfontsize, 6) << label;
            EXPECT_EQ(pc::machine().heap().allocations(), attempts)
                << label << ": nothing allocated";
            EXPECT_EQ(blocks(), 257u) << label;
        }
        unload_font();
        EXPECT_EQ(blocks(), 0u) << label << ": unload frees every block";
    }
}

TEST_F(Font, LoadThatFindsNoMemoryFreesEverythingAndLeavesNoFont) {
    for (uint64_t nth : {1u, 2u, 100u, 257u}) {
        load_distinct();
        pc::machine().heap().fail_nth(nth); // 1 the table, 2..257 the glyphs
        EXPECT_EQ(load(font_file(7, 5, distinct)), 0) << "allocation " << nth;
        EXPECT_EQ(font, nullptr) << nth;
        EXPECT_EQ(blocks(), 0u) << nth;
        EXPECT_EQ(xfontsize, 7) << "the sizes read are kept";
        EXPECT_EQ(yfontsize, 5);
        pc::machine().heap().fail_nth(0);
    }
}

TEST_F(Font, MissingFileAndUnloadAndSaveWithoutAFont) {
    load_distinct();
    uint8_t **loaded = font;
    EXPECT_EQ(load_font(file("missing.blf").c_str()), 0);
    EXPECT_EQ(font, loaded) << "a file that cannot be opened leaves the font loaded";
    EXPECT_EQ(blocks(), 257u);
    unload_font();
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(blocks(), 0u);
    EXPECT_EQ(xfontsize, 6) << "the sizes stay";
    unload_font();
    EXPECT_EQ(blocks(), 0u);
    save_font(file("none.blf").c_str());
    EXPECT_FALSE(std::filesystem::exists(file("none.blf")));
}

TEST_F(Font, WritebitPacksEightBitsMostSignificantFirst) {
    struct Case {
        std::vector<int8_t> bits;
        Bytes written;
    };
    const Case cases[] = {
        {{1, 0, 1, 1, 0, 0, 0, 1}, {0xB1}},
        {{1, 1, 1, -1}, {0xE0}}, // the end marker pads with 0 bits
        {{-1}, {0x00}},          // and with nothing pending writes a whole 0 byte
        {{1, 0, 1, 1, 0, 0, 0, 1, -1}, {0xB1, 0x00}},
        {{5, 0, 0, 0, 0, 0, 0, -2}, {0x81}}, // any non-zero value but -1 is a 1
        {{1, 1, 1, 1, 1, 1, 1}, {}},         // nothing yet
    };
    for (const auto &c : cases) {
        FILE *f = std::tmpfile();
        for (int8_t bit : c.bits) {
            writebit(f, bit);
        }
        EXPECT_EQ(read_all(f), c.written) << c.bits.size() << " bits";
        writebit(f, -1); // leave the writer empty for the next case
        std::fclose(f);
    }
}

TEST_F(Font, ReadbitGivesEachByteMostSignificantFirstThenMinusOne) {
    FILE *f = stream_of({0xB1, 0x80});
    std::vector<int> bits;
    for (int n = 0; n < 18; ++n) {
        bits.push_back(readbit(f));
    }
    std::fclose(f);
    EXPECT_EQ(bits, (std::vector<int>{1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, -1, -1}));
}

TEST_F(Font, BitStateIsSharedByEveryStream) {
    FILE *a = stream_of({0xB1});
    FILE *b = stream_of({0x0F});
    std::vector<int> bits;
    for (int n = 0; n < 4; ++n) {
        bits.push_back(readbit(a));
    }
    for (int n = 0; n < 13; ++n) {
        bits.push_back(readbit(b)); // the rest of a's byte comes first
    }
    EXPECT_EQ(bits, (std::vector<int>{1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, -1}));
    std::fclose(a);
    std::fclose(b);

    FILE *first = std::tmpfile();
    FILE *second = std::tmpfile();
    writebit(first, 1);
    writebit(first, 1);
    writebit(first, 1);
    writebit(second, -1); // completes the byte begun on the first stream
    EXPECT_EQ(read_all(first), Bytes{});
    EXPECT_EQ(read_all(second), Bytes{0xE0});
    std::fclose(first);
    std::fclose(second);
}

struct Cell {
    int code, x, y;
};

// The screen that glyphs of the distinct font drawn in mode 0 at the given cells make on a
// cleared screen, clipped to the screen.
Bytes text_screen(const std::vector<Cell> &cells, uint8_t colour) {
    Bytes s(64000, 0);
    for (const auto &c : cells) {
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                const int sx = c.x + x, sy = c.y + y;
                if (sx >= 0 && sx < 320 && sy >= 0 && sy < 200) {
                    s[static_cast<std::size_t>(sy * 320 + sx)] =
                        distinct(c.code, x, y) ? colour : 0;
                }
            }
        }
    }
    return s;
}

TEST_F(Font, DrawtextMovesOnControlCharactersAndDrawsEveryOtherCode) {
    load_distinct();
    struct Case {
        const char *text;
        std::vector<Cell> cells;
    };
    const Case cases[] = {
        {"K\tL", {{'K', 10, 20}, {'L', 40, 20}}}, // a tab advances four widths
        {"KL\rM", {{'K', 10, 20}, {'L', 16, 20}, {'M', 10, 26}}},
        {"K\nL", {{'K', 10, 20}, {'L', 16, 26}}}, // a line feed keeps x
        {"K\bL", {{'L', 10, 20}}},
        {"K\vL", {{'K', 10, 20}, {'L', 16, 44}}},
        {"\r\rA", {{'A', 10, 32}}},
        {"\b\bA", {{'A', -2, 20}}},
        {"AB\n", {{'A', 10, 20}, {'B', 16, 20}}},
        {"\t\n", {}},
        {"", {}},
        {"\x0c\xc8\x01\x7f", {{12, 10, 20}, {200, 16, 20}, {1, 22, 20}, {127, 28, 20}}},
        {"\x0e\x1f\x80\xff", {{14, 10, 20}, {31, 16, 20}, {128, 22, 20}, {255, 28, 20}}},
    };
    for (const auto &c : cases) {
        cls();
        drawtext(10, 20, c.text, 9, 0);
        EXPECT_EQ(snapshot(), text_screen(c.cells, 9)) << '"' << c.text << '"';
    }
}

TEST_F(Font, PutfontCombinesSetAndClearPixelsByMode) {
    load_distinct();
    struct Case {
        int8_t mode;
        Bytes result; // glyph set, clear, set, clear over the screen 0, 0, 5A, 5A; colour C3
    };
    const Bytes unchanged = {0x00, 0x00, 0x5A, 0x5A};
    const Case cases[] = {
        {0, {0xC3, 0x00, 0xC3, 0x00}},
        {1, {0xC3, 0x00, 0x99, 0x5A}},
        {2, {0xC3, 0x00, 0xDB, 0x5A}},
        {3, {0x00, 0x00, 0x42, 0x00}},
        {4, {0xC3, 0x00, 0xC3, 0x5A}},
        {5, {0xC3, 0x00, 0x5A, 0x5A}},
        {6, {0xC3, 0x00, 0x1D, 0x5A}},
        {7, {0xC3, 0x00, 0xC3, 0x00}},
        {11, {0xC3, 0x00, 0xC3, 0x5A}},
        {13, {0xC3, 0x00, 0x1D, 0x5A}},
        {127, {0xC3, 0x00, 0x99, 0x5A}}, // 127 = 18 x 7 + 1
        {-7, {0xC3, 0x00, 0xC3, 0x00}},
        {-14, {0xC3, 0x00, 0xC3, 0x00}},
        {-1, unchanged},
        {-6, unchanged},
        {-128, unchanged},
    };
    const Bytes glyph = {4, 1, 255, 0, 1, 0}; // any non-zero byte is a set pixel
    for (const auto &c : cases) {
        for (int x = 0; x < 4; ++x) {
            at(100 + x, 100) = unchanged[static_cast<std::size_t>(x)];
        }
        putfont(100, 100, glyph.data(), 0xC3, c.mode);
        const Bytes row = {at(100, 100), at(101, 100), at(102, 100), at(103, 100)};
        EXPECT_EQ(row, c.result) << "mode " << int(c.mode);
    }
}

TEST_F(Font, PutfontClipsEachPixelAndKeepsItsPlaceInTheGlyph) {
    load_distinct();
    Bytes glyph = {6, 6};
    for (int k = 0; k < 36; ++k) {
        glyph.push_back((k * 7) % 5 < 2 ? 1 : 0); // no two rows or columns alike
    }
    struct Case {
        int16_t x, y;
    };
    const Case cases[] = {{-2, 50}, {50, -2}, {-2, -2},  {316, 196},
                          {-6, 10}, {320, 0}, {10, 200}, {-32768, -32768}};
    for (const auto &c : cases) {
        fill_pattern();
        Bytes expected = snapshot();
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                const int sx = c.x + x, sy = c.y + y;
                if (sx >= 0 && sx < 320 && sy >= 0 && sy < 200) {
                    expected[static_cast<std::size_t>(sy * 320 + sx)] =
                        glyph[static_cast<std::size_t>(2 + y * 6 + x)] != 0 ? 9 : 0;
                }
            }
        }
        putfont(c.x, c.y, glyph.data(), 9, 0);
        EXPECT_EQ(snapshot(), expected) << c.x << ',' << c.y;
    }
}

TEST_F(Font, NothingIsDrawnWithoutAFont) {
    const Bytes glyph = {2, 2, 1, 1, 1, 1};
    fill_pattern();
    const Bytes before = snapshot();
    putfont(10, 10, glyph.data(), 9, 0);
    drawtext(10, 10, "Hello", 9, 0);
    EXPECT_EQ(snapshot(), before);
}

} // namespace
