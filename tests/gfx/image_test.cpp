// Tests of image blocks: get's whole-area copy, put's clipping and modes, and the picture file's
// sizes.
#include "gfx/image.h"

#include "gfx_fixture.h"

#include <algorithm>

namespace {

using gfxtest::at;
using gfxtest::Bytes;
using gfxtest::changed;
using gfxtest::fill_pattern;
using gfxtest::Point;
using gfxtest::read_file;
using gfxtest::snapshot;
using gfxtest::write_file;

class Image : public gfxtest::GfxTest {};

// The block has 8 guard bytes of EEh behind the size the caller states, so a get that writes too
// far changes one of them. The guard is cut off again before returning, and the result can be
// compared with an exact list of bytes. The caller must pass width * height + 2, counting the two
// size bytes.
Bytes got(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::size_t bytes) {
    Bytes block(bytes + 8, 0xEE);
    get(x1, y1, x2, y2, block.data());
    for (std::size_t n = bytes; n < block.size(); ++n) {
        EXPECT_EQ(block[n], 0xEE) << "get wrote past its " << bytes << " bytes";
    }
    block.resize(bytes);
    return block;
}

TEST_F(Image, GetSortsItsCornersAndStoresRowByRow) {
    fill_pattern();
    // The block starts with its width and height, then the pixels left to right and top to bottom:
    // 2 + 5 * 5 = 27 bytes.
    Bytes expected = {5, 5};
    for (int y = 1; y <= 5; ++y) {
        for (int x = 1; x <= 5; ++x) {
            expected.push_back(at(x, y));
        }
    }
    EXPECT_EQ(got(1, 1, 5, 5, 27), expected);
    // Both corners swapped, then only the y values: the bytes must be the same as for sorted
    // corners.
    EXPECT_EQ(got(5, 5, 1, 1, 27), expected);
    EXPECT_EQ(got(1, 5, 5, 1, 27), expected);
    EXPECT_EQ(got(7, 9, 7, 9, 3), (Bytes{1, 1, at(7, 9)}));
}

TEST_F(Image, GetStoresPointsOffTheScreenAsZero) {
    fill_pattern();
    // Columns -2 to 1 make a block 4 wide. The two columns left of the screen still take their
    // places, as zeros, so the visible pixels keep their offsets.
    EXPECT_EQ(got(-2, 0, 1, 0, 6), (Bytes{4, 1, 0, 0, at(0, 0), at(1, 0)}));
    EXPECT_EQ(got(318, 198, 320, 200, 11),
              (Bytes{3, 3, at(318, 198), at(319, 198), 0, at(318, 199), at(319, 199), 0, 0, 0, 0}));
}

TEST_F(Image, GetThenPutRestoresTheAreaExactly) {
    struct Case {
        int16_t x1, y1, x2, y2;
    };
    const Case cases[] = {{10, 10, 40, 30}, {-3, -4, 12, 9}, {300, 180, 330, 210}};
    for (const auto &c : cases) {
        fill_pattern();
        const Bytes before = snapshot();
        // The size is worked out in int: for (-3, -4) to (12, 9) it is 16 * 14 + 2 = 226 bytes,
        // off-screen pixels included.
        Bytes block(static_cast<std::size_t>((c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1) + 2));
        get(c.x1, c.y1, c.x2, c.y2, block.data());
        // The area is drawn over between get and put; without this a put that did nothing would
        // pass.
        box(c.x1, c.y1, c.x2, c.y2, 0, 0);
        put(c.x1, c.y1, block.data(), 0);
        EXPECT_EQ(snapshot(), before) << c.x1 << ',' << c.y1 << ',' << c.x2 << ',' << c.y2;
    }
}

TEST_F(Image, PutShowsTheVisiblePixelsInTheirPlaces) {
    struct Case {
        int16_t x, y;
        Bytes block;
        std::vector<std::pair<Point, uint8_t>> drawn;
    };
    // Clipping must not change the step from row to row in the block. At (318, 198) only two
    // columns and two rows of the 4 x 4 block fit, so the second visible row starts with 5, not 3.
    // At (5, -2) the two upper rows are skipped and 5, 6 land on row 0. A block wholly off the
    // screen, or with a width of 0, draws nothing.
    const Case cases[] = {
        {318,
         198,
         {4, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {{{318, 198}, 1}, {{319, 198}, 2}, {{318, 199}, 5}, {{319, 199}, 6}}},
        {-1, 0, {3, 1, 7, 8, 9}, {{{0, 0}, 8}, {{1, 0}, 9}}},
        {5, -2, {2, 3, 1, 2, 3, 4, 5, 6}, {{{5, 0}, 5}, {{6, 0}, 6}}},
        {-5, 3, {3, 1, 7, 8, 9}, {}},
        {5, 5, {0, 0}, {}},
        {5, 5, {0, 9, 1, 2, 3}, {}},
    };
    for (const auto &c : cases) {
        fill_pattern();
        const Bytes before = snapshot();
        put(c.x, c.y, c.block.data(), 0);
        std::vector<Point> expected;
        for (const auto &[p, value] : c.drawn) {
            expected.push_back(p);
            EXPECT_EQ(at(p.x, p.y), value) << "at " << c.x << ',' << c.y << ": " << p;
        }
        // The points are sorted so that the order of the table does not matter. Comparing the
        // whole list also catches pixels drawn where none belong.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(changed(before, snapshot()), expected) << "at " << c.x << ',' << c.y;
    }
}

TEST_F(Image, PutCombinesByItsModeTable) {
    struct Case {
        int8_t mode;
        Bytes result; // block 0, C3, 0, C3 over screen 0, 0, 5A, 5A
    };
    // Modes 0 to 3 replace, XOR, OR and AND: C3h with 5Ah gives 99h, DBh and 42h. Mode 4 skips
    // zero pixels of the block, and mode 5 draws only where the screen is zero. Modes 6, 7 and -1
    // leave the screen as it was.
    const Case cases[] = {
        {0, {0x00, 0xC3, 0x00, 0xC3}},  {1, {0x00, 0xC3, 0x5A, 0x99}},
        {2, {0x00, 0xC3, 0x5A, 0xDB}},  {3, {0x00, 0x00, 0x00, 0x42}},
        {4, {0x00, 0xC3, 0x5A, 0xC3}},  {5, {0x00, 0xC3, 0x5A, 0x5A}},
        {6, {0x00, 0x00, 0x5A, 0x5A}},  {7, {0x00, 0x00, 0x5A, 0x5A}},
        {-1, {0x00, 0x00, 0x5A, 0x5A}},
    };
    const Bytes block = {4, 1, 0x00, 0xC3, 0x00, 0xC3};
    for (const auto &c : cases) {
        // The row is set up again for each mode, since the put before may have changed it.
        const Bytes screen_row = {0x00, 0x00, 0x5A, 0x5A};
        for (int x = 0; x < 4; ++x) {
            at(50 + x, 60) = screen_row[static_cast<std::size_t>(x)];
        }
        put(50, 60, block.data(), c.mode);
        const Bytes row = {at(50, 60), at(51, 60), at(52, 60), at(53, 60)};
        EXPECT_EQ(row, c.result) << "mode " << int(c.mode);
    }
}

// Width and height must fit a byte, 255 at most. Pixel values wrap at 256 and, as 7 is odd, repeat
// only after 256 pixels, so a shifted or missing byte shows up. A 2 x 2 block is 2, 2, 3, 10, 17,
// 24.
Bytes block_of(int w, int h) {
    Bytes b = {static_cast<uint8_t>(w), static_cast<uint8_t>(h)};
    for (int n = 0; n < w * h; ++n) {
        b.push_back(static_cast<uint8_t>(n * 7 + 3));
    }
    return b;
}

TEST_F(Image, SavepicWritesTheBlockOrTheArrayIfSmaller) {
    struct Case {
        int w, h;
        int16_t arraysize;
        std::size_t written;
    };
    // The file gets the smaller of width * height + 2 and the array size. The 255 x 255 block
    // needs 65027 bytes, more than an int16_t holds, and is cut at 32767.
    const Case cases[] = {
        {12, 6, 74, 74}, {12, 6, 50, 50}, {200, 2, 402, 402},
        {3, 2, 100, 8},  {0, 0, 74, 2},   {255, 255, 32767, 32767},
    };
    for (const auto &c : cases) {
        Bytes array = block_of(c.w, c.h);
        // The array is only ever lengthened: a 74-byte block with a stated size of 50 stays whole,
        // so the cut must come from savepic. For the 3 x 2 block, EEh bytes follow the first 8 and
        // must not reach the file.
        array.resize(std::max<std::size_t>(array.size(), static_cast<std::size_t>(c.arraysize)),
                     0xEE);
        savepic(array.data(), c.arraysize, file("p.pic").c_str());
        EXPECT_EQ(read_file(file("p.pic")), Bytes(array.begin(), array.begin() + c.written))
            << c.w << 'x' << c.h << " in " << c.arraysize;
    }
    savepic(block_of(2, 2).data(), 6, file("no/such/folder.pic").c_str()); // nothing, no harm
}

TEST_F(Image, LoadpicFillsAtMostTheArray) {
    struct Case {
        Bytes file;
        int16_t arraysize;
        Bytes stored; // the array's first bytes afterwards; the rest stays EEh
    };
    const Bytes big = block_of(200, 2);
    Bytes ten = block_of(10, 10);
    const Case cases[] = {
        {big, 402, big},
        {ten, 74, Bytes(ten.begin(), ten.begin() + 74)}, // 10, 10, the first 72 pixels
        {{3, 3, 1, 2, 3}, 20, {3, 3, 1, 2, 3}},          // ends early
        {{4}, 20, {4, 255}},                             // a missing size byte: 255
        {{}, 20, {255, 255}},
        {{2, 1, 9, 8, 7, 6}, 20, {2, 1, 9, 8}}, // bytes past the block ignored
    };
    for (const auto &c : cases) {
        gfxtest::write_file(file("in.pic"), c.file);
        // The 8 bytes past the stated size must still be EEh afterwards, which shows that loadpic
        // stayed inside the array.
        Bytes array(static_cast<std::size_t>(c.arraysize) + 8, 0xEE);
        loadpic(array.data(), c.arraysize, file("in.pic").c_str());
        Bytes expected = c.stored;
        expected.resize(array.size(), 0xEE);
        EXPECT_EQ(array, expected) << c.file.size() << "-byte file into " << c.arraysize;
    }
    Bytes array(10, 0xEE);
    loadpic(array.data(), 10, file("missing.pic").c_str());
    EXPECT_EQ(array, Bytes(10, 0xEE)) << "a file that cannot be opened leaves the array";
}

TEST_F(Image, SavepicThenLoadpicGivesTheBlockBack) {
    const Bytes block = block_of(200, 2);
    savepic(block.data(), 402, file("round.pic").c_str());
    Bytes back(402, 0);
    loadpic(back.data(), 402, file("round.pic").c_str());
    EXPECT_EQ(back, block);
}

} // namespace
