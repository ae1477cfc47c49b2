// Tests of the video mode switch and the drawing primitives: clipping, clamping, the pixel sets
// of lines and every drawing mode of putpixel, line and box.
#include "gfx/graphics.h"

#include "gfx_fixture.h"

#include <algorithm>
#include <set>

namespace {

using gfxtest::at;
using gfxtest::Bytes;
using gfxtest::changed;
using gfxtest::fill_pattern;
using gfxtest::Point;
using gfxtest::snapshot;

// Checks the mode switch and the drawing primitives by preparing the emulated screen, calling a
// primitive and comparing the memory before and after. Points off the screen are dropped by
// putpixel and line, while box first clamps its corners onto the screen. Tests that only ask where
// something was drawn use colour 0 over fill_pattern, which holds no 0, so each pixel written
// shows up in changed(). The last test runs box against a slow reference fill on pseudo-random
// screens and rectangles.
class Graphics : public gfxtest::GfxTest {};

TEST_F(Graphics, ModeSwitchGoesThroughTheBiosAndClearsTheScreen) {
    EXPECT_EQ(csmode(), 0x13);
    fill_pattern();
    initscrn(3);
    EXPECT_EQ(csmode(), 3);
    // The adapter's own mode is checked as well, so a csmode that merely repeated the requested
    // number would not be enough.
    EXPECT_EQ(pc::machine().video().mode(), 3);
    initscrn(19);
    EXPECT_EQ(csmode(), 0x13);
    const Bytes s = snapshot();
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(Graphics, PutpixelChangesOnlyPointsOnTheScreen) {
    struct Case {
        int16_t x, y;
        bool drawn;
    };
    // The points one step outside matter most: without a check, x = 320 in row 0 would be offset
    // 320, which is the visible pixel (0, 1).
    const Case cases[] = {
        {319, 199, true}, {0, 0, true},        {319, 0, true},     {0, 199, true},
        {320, 0, false},  {-1, 0, false},      {0, 200, false},    {0, -1, false},
        {-1, -1, false},  {-32768, 10, false}, {10, 32767, false}, {320, 199, false},
    };
    for (const auto &c : cases) {
        fill_pattern();
        const Bytes before = snapshot();
        putpixel(c.x, c.y, 0, 0);
        const auto points = changed(before, snapshot());
        if (c.drawn) {
            EXPECT_EQ(points, (std::vector<Point>{{c.x, c.y}})) << c.x << ',' << c.y;
        } else {
            EXPECT_TRUE(points.empty()) << c.x << ',' << c.y;
        }
    }
    putpixel(319, 199, 77, 0);
    // Reads through the library's own vmem pointer, at the last byte of the frame, offset 63999.
    EXPECT_EQ(vmem[199 * 320 + 319], 77);
}

TEST_F(Graphics, PutpixelCombinesByItsModeTable) {
    struct Case {
        uint8_t p, colour;
        int8_t mode;
        uint8_t result;
    };
    // Modes 0 to 6 are copy, XOR, OR, AND, copy unless the colour is 0, copy only onto a 0 pixel,
    // and add. The other modes tried leave the pixel alone. For example, 5Ah XOR C3h is 99h, and
    // 200 + 100 = 300 keeps 300 - 256 = 44.
    const Case cases[] = {
        {0x5A, 0xC3, 0, 0xC3},   {0x5A, 0xC3, 1, 0x99},  {0x5A, 0xC3, 2, 0xDB},
        {0x5A, 0xC3, 3, 0x42},   {0x5A, 0xC3, 4, 0xC3},  {0x5A, 0, 4, 0x5A}, // 0 is not drawn
        {0, 0xC3, 5, 0xC3},      {0x5A, 0xC3, 5, 0x5A},  {200, 100, 6, 44},  // wraps at 256
        {0x5A, 0xC3, 7, 0x5A},   {0x5A, 0xC3, -1, 0x5A}, {0x5A, 0xC3, -128, 0x5A},
        {0x5A, 0xC3, 127, 0x5A},
    };
    for (const auto &c : cases) {
        at(100, 50) = c.p;
        putpixel(100, 50, c.colour, c.mode);
        EXPECT_EQ(at(100, 50), c.result)
            << "p " << int(c.p) << " colour " << int(c.colour) << " mode " << int(c.mode);
    }
}

TEST_F(Graphics, GetpixelReadsOffScreenPointsAsZero) {
    fill_pattern();
    struct Case {
        int16_t x, y;
        int expected;
    };
    // The table must be built after fill_pattern, because its first two expected values are read
    // from the screen. The pattern also makes a missing check visible: (320, 5) would read the
    // non-zero pixel at (0, 6).
    const Case cases[] = {
        {0, 0, at(0, 0)}, {319, 199, at(319, 199)}, {-1, 0, 0}, {0, 200, 0}, {320, 5, 0},
        {5, -1, 0},       {-32768, -32768, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(getpixel(c.x, c.y), c.expected) << c.x << ',' << c.y;
    }
}

// Draws one line on a cleared screen and returns its points in row order, not in drawing order. It
// also checks that no pixel is hit twice, since in XOR mode a second hit would undo the first.
std::vector<Point> drawn_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    cls();
    const Bytes before = snapshot();
    line(x1, y1, x2, y2, 1, 6); // adding: a pixel drawn twice would hold 2
    const Bytes after = snapshot();
    for (int n = 0; n < 64000; ++n) {
        EXPECT_LE(after[n], 1) << "pixel drawn twice at " << Point{n % 320, n / 320};
    }
    return changed(before, after);
}

TEST_F(Graphics, LinePixelsDependOnTheDirection) {
    struct Case {
        int16_t x1, y1, x2, y2;
        std::set<Point> pixels;
    };
    // One pixel is drawn per step of the longer axis, and a tie at half a pixel goes toward the
    // end point. From (0, 0) to (4, 1), y is exactly 0.5 at x = 2 and becomes 1; drawn backwards,
    // the same tie becomes 0. Swapping the ends can therefore change the pixels.
    const Case cases[] = {
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}, {0, 0}}},
        {0, 0, 6, 3, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}}},
        {6, 3, 0, 0, {{6, 3}, {5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {2, 5, 0, 0, {{2, 5}, {2, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}}},
        {3, 3, 0, 0, {{3, 3}, {2, 2}, {1, 1}, {0, 0}}},  // equal deltas: one step each way
        {7, 7, 7, 7, {{7, 7}}},                          // equal ends: one pixel
        {-3, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, // clipped pixel by pixel
        {318, 198, 322, 202, {{318, 198}, {319, 199}}},
        {10, 5, 10, 1, {{10, 5}, {10, 4}, {10, 3}, {10, 2}, {10, 1}}},
    };
    for (const auto &c : cases) {
        const auto points = drawn_line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(std::set<Point>(points.begin(), points.end()), c.pixels)
            << c.x1 << ',' << c.y1 << " to " << c.x2 << ',' << c.y2;
    }
}

TEST_F(Graphics, LineCombinesEachPixelByThePutpixelTable) {
    fill_pattern();
    const Bytes before = snapshot();
    line(3, 100, 250, 20, 0x5A, 1);
    // The longer axis runs from 3 to 250, which gives 247 + 1 = 248 pixels, and XOR with a
    // non-zero colour changes each of them.
    EXPECT_EQ(changed(before, snapshot()).size(), 248u);
    // Drawn again from the same end, because a reversed line may choose other pixels and then
    // would not restore the screen.
    line(3, 100, 250, 20, 0x5A, 1);
    EXPECT_EQ(snapshot(), before) << "XOR twice";
    for (int8_t mode : {7, -1}) {
        line(0, 0, 319, 199, 9, mode);
        EXPECT_EQ(snapshot(), before) << "mode " << int(mode);
    }
    line(0, 0, 319, 199, 0, 4);
    EXPECT_EQ(snapshot(), before) << "mode 4, colour 0";
}

// Both corners are inclusive, so equal corners describe one pixel.
struct Rect {
    int x1, y1, x2, y2;
    bool operator==(const Rect &) const = default;
};
// Lists the points row by row, left to right. This is the order changed() uses, so the two vectors
// can be compared without sorting.
std::vector<Point> rect_points(const Rect &r) {
    std::vector<Point> points;
    for (int y = r.y1; y <= r.y2; ++y) {
        for (int x = r.x1; x <= r.x2; ++x) {
            points.push_back({x, y});
        }
    }
    return points;
}

TEST_F(Graphics, BoxClampsEachCornerAndSortsThem) {
    struct Case {
        int16_t x1, y1, x2, y2;
        Rect filled;
    };
    // Because corners are clamped, a box wholly off the screen still paints its nearest edge: x
    // from 400 to 500 becomes column 319, and (-5, -5) to (-1, -1) becomes the single pixel (0,
    // 0).
    const Case cases[] = {
        {1, 1, 5, 5, {1, 1, 5, 5}},
        {5, 5, 1, 1, {1, 1, 5, 5}}, // corners in any order
        {5, 1, 1, 5, {1, 1, 5, 5}},
        {-10, -10, 5, 5, {0, 0, 5, 5}}, // clamped, not clipped
        {400, 50, 500, 60, {319, 50, 319, 60}},
        {-5, -5, -1, -1, {0, 0, 0, 0}},
        {300, 190, 400, 300, {300, 190, 319, 199}},
        {-32768, -32768, 32767, 32767, {0, 0, 319, 199}},
    };
    for (const auto &c : cases) {
        fill_pattern();
        const Bytes before = snapshot();
        box(c.x1, c.y1, c.x2, c.y2, 0, 0);
        EXPECT_EQ(changed(before, snapshot()), rect_points(c.filled))
            << c.x1 << ',' << c.y1 << ',' << c.x2 << ',' << c.y2;
    }
}

TEST_F(Graphics, BoxModeFourDrawsTheClampedOutline) {
    struct Case {
        int16_t x1, y1, x2, y2;
        std::vector<Rect> edges; // the pixels drawn, as rectangles
    };
    // The horizontal edges own the corners, so the vertical ones start and end one row further in:
    // rows 4 to 7 for a frame from 3 to 8. A corner past the screen moves the edge instead of
    // hiding it, as with y = 250, drawn in row 199.
    const Case cases[] = {
        {-10, 20, -5, 30, {{0, 20, 0, 30}}},
        {10, 10, 10, 10, {{10, 10, 10, 10}}},
        {6, 8, 2, 3, {{2, 3, 6, 3}, {2, 8, 6, 8}, {2, 4, 2, 7}, {6, 4, 6, 7}}},
        {-5,
         150,
         20,
         250,
         {{0, 150, 20, 150}, {0, 199, 20, 199}, {0, 151, 0, 198}, {20, 151, 20, 198}}},
    };
    for (const auto &c : cases) {
        fill_pattern();
        const Bytes before = snapshot();
        box(c.x1, c.y1, c.x2, c.y2, 300, 4); // low 8 bits: 44
        std::set<Point> expected;
        for (const auto &r : c.edges) {
            for (const auto &p : rect_points(r)) {
                expected.insert(p);
            }
        }
        // A pixel whose pattern value is already 44 would not count as changed, so new cases must
        // keep their edges off such pixels.
        const auto points = changed(before, snapshot());
        EXPECT_EQ(std::set<Point>(points.begin(), points.end()), expected)
            << c.x1 << ',' << c.y1 << ',' << c.x2 << ',' << c.y2;
        for (const auto &p : points) {
            EXPECT_EQ(at(p.x, p.y), 44) << p;
        }
    }
    // Mode 4 differs between the primitives: putpixel and line skip colour 0, while box draws its
    // frame with it.
    box(2, 3, 6, 8, 0, 4);
    EXPECT_EQ(at(2, 3), 0) << "colour 0 erases the frame";
    EXPECT_EQ(at(6, 8), 0);
    EXPECT_NE(at(4, 5), 0) << "the inside is left";
}

TEST_F(Graphics, BoxFillCombinesByItsModeTable) {
    struct Case {
        int8_t mode;
        uint8_t on_zero, on_5a; // results over a 0 pixel and over a 5Ah pixel, colour C3h
    };
    // Mode 4 is left out because box draws only a frame for it. The two columns tell the modes
    // apart: mode 5 replaces the 0 but keeps 5Ah, and mode 6 gives 5Ah + C3h = 11Dh, stored as
    // 1Dh.
    const Case cases[] = {
        {0, 0xC3, 0xC3}, {1, 0xC3, 0x99}, {2, 0xC3, 0xDB},  {3, 0x00, 0x42},    {5, 0xC3, 0x5A},
        {6, 0xC3, 0x1D}, {7, 0x00, 0x5A}, {-1, 0x00, 0x5A}, {-128, 0x00, 0x5A},
    };
    for (const auto &c : cases) {
        fill_pattern();
        for (int x = 10; x <= 13; ++x) {
            at(x, 20) = 0;
            at(x, 21) = 0x5A;
        }
        const Bytes before = snapshot();
        box(10, 20, 13, 21, 0x1C3, c.mode); // only the low 8 bits count
        for (int x = 10; x <= 13; ++x) {
            EXPECT_EQ(at(x, 20), c.on_zero) << "mode " << int(c.mode) << " x " << x;
            EXPECT_EQ(at(x, 21), c.on_5a) << "mode " << int(c.mode) << " x " << x;
        }
        for (const auto &p : changed(before, snapshot())) {
            EXPECT_TRUE(p.x >= 10 && p.x <= 13 && p.y >= 20 && p.y <= 21)
                << "mode " << int(c.mode) << " outside " << p;
        }
    }
}

TEST_F(Graphics, ClsClearsTheWholeFrameBuffer) {
    fill_pattern();
    cls();
    // The pattern holds no 0, so equality here means that each of the 320 * 200 bytes was written.
    EXPECT_EQ(snapshot(), Bytes(64000, 0));
}

} // namespace

namespace {

// box as the column-by-column visit of its definition: x outer, y inner, every pixel combined
// with the colour by the mode. The fast row-by-row box must leave the same screen.
void column_order_box(Bytes &screen, int x1, int y1, int x2, int y2, int colour, int mode) {
    // Clamping first keeps y * 320 + x within 0 to 63999, so the loops need no bounds check.
    x1 = std::clamp(x1, 0, 319);
    x2 = std::clamp(x2, 0, 319);
    y1 = std::clamp(y1, 0, 199);
    y2 = std::clamp(y2, 0, 199);
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    // The mask also settles negative colours: -100 becomes 156.
    const auto c = static_cast<uint8_t>(colour & 0xFF);
    for (int x = x1; x <= x2; ++x) {
        for (int y = y1; y <= y2; ++y) {
            uint8_t &p = screen[static_cast<std::size_t>(y * 320 + x)];
            switch (mode) {
            case 0:
                p = c;
                break;
            case 1:
                p = static_cast<uint8_t>(p ^ c);
                break;
            case 2:
                p = static_cast<uint8_t>(p | c);
                break;
            case 3:
                p = static_cast<uint8_t>(p & c);
                break;
            case 5:
                p = p == 0 ? c : p;
                break;
            case 6:
                p = static_cast<uint8_t>(p + c);
                break;
            // Returns at the first pixel with nothing changed. Mode 4 ends here too, although box
            // draws a frame for it, so this reference must not be used for mode 4.
            default:
                return;
            }
        }
    }
}

TEST_F(Graphics, BoxFillsAsItsColumnByColumnVisitDoes) {
    // The fixed seed makes each run repeat the same screens and boxes, so the mode and round in a
    // failure message identify the case.
    uint32_t seed = 12345;
    // A linear congruential generator that relies on unsigned wrap-around. The low 8 bits are
    // shifted out because they repeat after short periods; the result lies in 0 to range - 1.
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int mode : {-1, 0, 1, 2, 3, 5, 6, 7, 100}) {
        for (int round = 0; round < 40; ++round) {
            Bytes screen(64000);
            for (auto &p : screen) {
                // Roughly half of the pixels are 0, so mode 5 meets both pixels it replaces and
                // pixels it keeps.
                p = next(2) ? static_cast<uint8_t>(next(256)) : 0;
            }
            // Both fills must start from identical contents, since most modes combine with what is
            // already there.
            std::copy(screen.begin(), screen.end(), vmem);
            // x ranges from -40 to 359 and y from -40 to 239, so corners fall on both sides of the
            // screen and in either order, which exercises clamping and sorting.
            const int x1 = static_cast<int>(next(400)) - 40, x2 = static_cast<int>(next(400)) - 40;
            const int y1 = static_cast<int>(next(280)) - 40, y2 = static_cast<int>(next(280)) - 40;
            // Runs from -100 to 599, so colours outside one byte are cut to their low 8 bits too.
            const int colour = static_cast<int>(next(700)) - 100;
            // In round 0, x goes from -5 to 400 and clamps to 0 to 319, so the end of each filled
            // row touches the start of the next in memory.
            const bool full = round == 0; // the whole screen, as rows end to end
            column_order_box(screen, full ? -5 : x1, y1, full ? 400 : x2, y2, colour, mode);
            box(static_cast<int16_t>(full ? -5 : x1), static_cast<int16_t>(y1),
                static_cast<int16_t>(full ? 400 : x2), static_cast<int16_t>(y2),
                static_cast<int16_t>(colour), static_cast<int8_t>(mode));
            ASSERT_EQ(snapshot(), screen) << "mode " << mode << " round " << round;
        }
    }
}

} // namespace
