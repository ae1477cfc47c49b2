// Tests of where the picture sits in the window and how the pointer maps onto the screen.
#include "host/input/layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace host_input {
// How a failing case shows its values.
std::ostream &operator<<(std::ostream &out, const Rect &r) {
    return out << '{' << r.x << ", " << r.y << ", " << r.w << ", " << r.h << '}';
}
// These printers sit in host_input, not in the unnamed namespace below, because GoogleTest finds
// them by argument-dependent lookup on Rect and ScreenPoint. Without them a failed comparison
// would print raw bytes instead of coordinates.
std::ostream &operator<<(std::ostream &out, const ScreenPoint &p) {
    return out << '(' << p.x << ", " << p.y << ')';
}
} // namespace host_input

namespace {

using host_input::Layout;
using host_input::MickeyAccumulator;
using host_input::Rect;
using host_input::ScreenPoint;

// With aspect the picture is a multiple of 320x240, without it a multiple of 320x200, and the
// smaller of the two axis ratios decides. For 1920x1080 at 4:3 the width would allow 6 but the
// height only 4, giving 1280x960 with margins of 320 and 60. An odd margin rounds down: (959 -
// 640) / 2 gives 159.
TEST(Layout, PictureIsTheLargestWholeScaleCentredInTheDrawable) {
    struct Case {
        int dw, dh;
        bool aspect;
        Rect picture;
        // 0 marks a picture shrunk below scale 1, where no whole factor fits; 300x200 then gives a
        // width of 200 * 4 / 3, cut to 266.
        int scale;
    };
    const Case cases[] = {
        {640, 480, true, {0, 0, 640, 480}, 2},
        {640, 400, false, {0, 0, 640, 400}, 2},
        {640, 480, false, {0, 40, 640, 400}, 2}, // square pixels letterboxed top and bottom
        {800, 480, true, {80, 0, 640, 480}, 2},  // pillarboxed
        {700, 700, true, {30, 110, 640, 480}, 2},
        {959, 719, true, {159, 119, 640, 480}, 2}, // one pixel short of scale 3 both ways
        {960, 720, true, {0, 0, 960, 720}, 3},
        {1920, 1080, true, {320, 60, 1280, 960}, 4},
        {300, 200, true, {17, 0, 266, 200}, 0}, // smaller than scale 1: shrunk, still 4:3
        {320, 100, false, {80, 0, 160, 100}, 0},
    };
    for (const auto &c : cases) {
        // Drawable and window get the same size here, so only the placement in the drawable is
        // tested; the HiDPI cases further down let the two differ.
        const Layout layout(c.dw, c.dh, c.dw, c.dh, c.aspect);
        const std::string what =
            std::to_string(c.dw) + "x" + std::to_string(c.dh) + (c.aspect ? " 4:3" : " square");
        EXPECT_EQ(layout.picture(), c.picture) << what;
        EXPECT_EQ(layout.scale(), c.scale) << what;
    }
}

TEST(Layout, WindowPositionsMapToTheScreenPixelUnderThem) {
    struct Case {
        const char *what;
        Layout layout;
        int wx, wy;
        ScreenPoint screen;
    };
    // The arguments are drawable width and height, then window width and height, then whether the
    // picture is 4:3.
    const Layout scale2(640, 480, 640, 480, true);
    const Layout square2(640, 400, 640, 400, false);
    const Layout boxed(800, 480, 800, 480, true);
    // The picture is at scale 4 in the drawable, so window x 200 is drawable x 400 and screen x
    // 100, the same answer as scale2 gives.
    const Layout hidpi(1280, 960, 640, 480, true); // two drawable pixels per window unit
    const Case cases[] = {
        {"middle", scale2, 200, 240, {100, 100}},
        {"top left", scale2, 0, 0, {0, 0}},
        {"bottom right", scale2, 639, 479, {319, 199}},
        {"a screen row is 2.4 window rows: window row 1 is still screen row 0",
         scale2,
         0,
         1,
         {0, 0}},
        {"and window row 2 is screen row 1", scale2, 0, 2, {0, 1}},
        {"beyond the window: clamped", scale2, -50, 700, {0, 199}},
        {"square pixels", square2, 200, 200, {100, 100}},
        {"left of a pillarboxed picture: its edge", boxed, 10, 240, {0, 100}},
        {"first column of a pillarboxed picture", boxed, 80, 0, {0, 0}},
        {"pillarboxed middle", boxed, 280, 240, {100, 100}},
        {"right of a pillarboxed picture", boxed, 790, 240, {319, 100}},
        {"HiDPI", hidpi, 200, 240, {100, 100}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.layout.screen_at(c.wx, c.wy), c.screen) << c.what;
    }
}

// Going from screen to window and back must not shift the pointer by a pixel, or placing it would
// look like a new move. The round trip can only work where each screen pixel has a window position
// of its own, so every layout here gives at least one window unit per screen pixel.
TEST(Layout, EveryScreenPixelHasAWindowPositionThatMapsBackToIt) {
    struct Case {
        const char *what;
        Layout layout;
    };
    const Case cases[] = {
        {"scale 1, 4:3", Layout(320, 240, 320, 240, true)},
        {"scale 2, 4:3", Layout(640, 480, 640, 480, true)},
        {"scale 3, square", Layout(960, 600, 960, 600, false)},
        {"letterboxed", Layout(1000, 900, 1000, 900, true)},
        {"HiDPI, 4:3", Layout(1280, 960, 640, 480, true)},
        {"HiDPI at 1.5", Layout(960, 720, 640, 480, true)},
    };
    for (const auto &c : cases) {
        int wrong = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                const auto w = c.layout.window_at({x, y});
                // The count goes up only on a mismatch, and just the first one of a layout is
                // reported; a systematic rounding error could otherwise produce up to 64000
                // messages.
                if (c.layout.screen_at(w.x, w.y) != ScreenPoint{x, y} && wrong++ == 0) {
                    ADD_FAILURE() << c.what << ": (" << x << ", " << y << ") goes to window ("
                                  << w.x << ", " << w.y << ") and back elsewhere";
                }
            }
        }
    }
}

// Motion is relative, so rounding each report by itself would lose distance on slow movements. The
// cases compare the sum over several reports with the exact distance, in both directions. At scale
// 3 one window unit is 2/3 of a mickey, so six of them must come to 4.
TEST(MickeyAccumulator, GivesTwoMickeysPerScreenPixelAndKeepsTheFractions) {
    struct Case {
        const char *what;
        Layout layout;
        std::vector<std::pair<int, int>> motions; // window units
        int total_x, total_y;
    };
    const Case cases[] = {
        // 2.4 window rows per screen row: 100 rows are 83 1/3 mickeys, six of them exactly 500.
        {"4:3 at scale 2, downwards",
         Layout(640, 480, 640, 480, true),
         {{0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 100}},
         0,
         500},
        {"4:3 at scale 2, upwards",
         Layout(640, 480, 640, 480, true),
         {{0, -100}, {0, -100}, {0, -100}},
         0,
         -250},
        {"one window pixel at scale 2 is one mickey",
         Layout(640, 480, 640, 480, true),
         {{1, 0}, {1, 0}, {-1, 0}},
         1,
         0},
        {"a third of a mickey at a time",
         Layout(960, 600, 960, 600, false),
         {{-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}},
         -4,
         4},
        {"to and fro leaves nothing over",
         Layout(960, 600, 960, 600, false),
         {{1, 1}, {-1, -1}, {1, 1}, {-1, -1}},
         0,
         0},
        {"HiDPI: window units, not drawable pixels",
         Layout(1280, 960, 640, 480, true),
         {{10, 12}},
         10,
         10},
    };
    for (const auto &c : cases) {
        // A fresh accumulator for each case keeps a leftover fraction from leaking into the next
        // one.
        MickeyAccumulator mickeys;
        int x = 0, y = 0;
        for (const auto &[dx, dy] : c.motions) {
            // Each call returns whole mickeys and keeps the rest for later. Only the totals are
            // checked, so the test leaves open which call hands out the extra mickey.
            const auto whole = mickeys.add(dx, dy, c.layout);
            x += whole.dx;
            y += whole.dy;
        }
        EXPECT_EQ(x, c.total_x) << c.what;
        EXPECT_EQ(y, c.total_y) << c.what;
    }
}

// The scale may be lower than the largest that fits: 1280x720 could hold 960x720 exactly at scale
// 3, but 2 is expected so that the window does not fill the desktop. The result never falls below
// 1 here, even for a desktop of 320x200 or of size 0x0.
TEST(ComfortableScale, LeavesRoomForTheDesktop) {
    struct Case {
        int w, h;
        bool aspect;
        int scale;
    };
    const Case cases[] = {
        {1920, 1080, true, 4}, {1920, 1080, false, 4}, {2560, 1440, true, 5},
        {1280, 1024, true, 3}, {1280, 720, true, 2},   {800, 600, true, 2},
        {640, 480, true, 1},   {320, 200, true, 1},    {0, 0, true, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(host_input::comfortable_scale(c.w, c.h, c.aspect), c.scale)
            << c.w << "x" << c.h << (c.aspect ? " 4:3" : " square");
    }
}

} // namespace
