// Tests of the band under the picture: its size and rows at the picture's scale, the characters a
// row holds, and what lies under a point of it.
#include "host/input/band.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using host_input::BandPoint;
using host_input::Rect;

std::array<int, 4> as_array(const Rect &r) {
    return {r.x, r.y, r.w, r.h};
}

TEST(Band, FitsAsManyCharactersAsARowHoldsInsideItsMargins) {
    EXPECT_EQ(host_input::band_columns(640, 2), 52); // (640 - 8) / 12
    EXPECT_EQ(host_input::band_columns(320, 1), 52);
    EXPECT_EQ(host_input::band_columns(1280, 4), 52);
    EXPECT_EQ(host_input::band_columns(3, 1), 0);
}

TEST(Band, TakesThePicturesScaleAndGivesWayFirstWhenTheWindowIsShort) {
    struct Case {
        const char *what;
        int w, h;
        bool aspect, shown;
        Rect picture, strip, status;
        int scale;
    };
    const Case cases[] = {
        // Scale 2: a 640x480 picture, then two rows of 16.
        {"scale 2",
         640,
         512,
         true,
         true,
         {0, 0, 640, 480},
         {0, 480, 640, 16},
         {0, 496, 640, 16},
         2},
        // 12 rows short of that: the band goes to scale 1 and the picture keeps scale 2.
        {"short", 640, 500, true, true, {0, 2, 640, 480}, {0, 484, 640, 8}, {0, 492, 640, 8}, 1},
        {"square pixels",
         960,
         648,
         false,
         true,
         {0, 0, 960, 600},
         {0, 600, 960, 24},
         {0, 624, 960, 24},
         3},
        {"hidden", 640, 512, true, false, {0, 16, 640, 480}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
    };
    for (const Case &c : cases) {
        const host_input::Layout layout =
            host_input::band_layout(c.w, c.h, c.w, c.h, c.aspect, c.shown);
        const host_input::BandRows rows = host_input::band_rows(layout);
        EXPECT_EQ(as_array(layout.picture()), as_array(c.picture)) << c.what;
        EXPECT_EQ(as_array(rows.strip), as_array(c.strip)) << c.what;
        EXPECT_EQ(as_array(rows.status), as_array(c.status)) << c.what;
        EXPECT_EQ(rows.scale, c.scale) << c.what;
    }
    EXPECT_EQ(host_input::band_height(3, true), 48);
    EXPECT_EQ(host_input::band_height(3, false), 0);
    EXPECT_EQ(as_array(host_input::least_window(true, true)), (std::array{0, 0, 320, 256}));
    EXPECT_EQ(as_array(host_input::least_window(false, false)), (std::array{0, 0, 320, 200}));
}

TEST(Band, APointIsTheStripsPixelOrTheStatusLinesColumnInDrawablePixels) {
    // A HiDPI window: 320x256 in its own units, 640x512 drawable pixels, the band at scale 2.
    const host_input::Layout layout = host_input::band_layout(640, 512, 320, 256, true, true);
    struct Case {
        const char *what;
        int x, y;
        BandPoint::Row row;
        int strip_x, column;
    };
    const Case cases[] = {
        {"the picture", 10, 100, BandPoint::Row::none, 0, -1},
        {"the strip", 10, 245, BandPoint::Row::strip, 20, -1},
        {"the strip's right end", 319, 240, BandPoint::Row::strip, 638, -1},
        // (20 - 4) / 12: the second character
        {"the status line", 10, 250, BandPoint::Row::status, 0, 1},
        {"its left margin", 1, 255, BandPoint::Row::status, 0, -1},
        {"below the window", 10, 256, BandPoint::Row::none, 0, -1},
    };
    for (const Case &c : cases) {
        const BandPoint point = host_input::band_at(layout, c.x, c.y);
        EXPECT_EQ(point.row, c.row) << c.what;
        EXPECT_EQ(point.in_band(), c.row != BandPoint::Row::none) << c.what;
        EXPECT_EQ(point.x, c.strip_x) << c.what;
        EXPECT_EQ(point.column, c.column) << c.what;
        EXPECT_EQ(point.scale, 2) << c.what;
    }
}

TEST(Band, TheAreasAroundThePictureAreItsLetterboxAndTheBand) {
    // 700x560 at scale 2: the picture 640x480 at (30, 24), the band's 32 rows at the bottom.
    const host_input::Layout layout = host_input::band_layout(700, 560, 700, 560, true, true);
    ASSERT_EQ(as_array(layout.picture()), (std::array{30, 24, 640, 480}));
    const auto around = layout.around_picture();
    EXPECT_EQ(as_array(around[0]), (std::array{0, 0, 700, 24}));
    EXPECT_EQ(as_array(around[1]), (std::array{0, 504, 700, 56})) << "below, the band with it";
    EXPECT_EQ(as_array(around[2]), (std::array{0, 24, 30, 480}));
    EXPECT_EQ(as_array(around[3]), (std::array{670, 24, 30, 480}));
}

TEST(Band, AWindowAtAScaleAndTheBandInItsUnits) {
    EXPECT_EQ(as_array(host_input::window_at(2, true, true)), (std::array{0, 0, 640, 512}));
    EXPECT_EQ(as_array(host_input::window_at(3, false, false)), (std::array{0, 0, 960, 600}));
    // On a display of two drawable pixels a window unit, scale 2's 32 rows are 16 units.
    EXPECT_EQ(host_input::band_in_window(host_input::band_layout(640, 512, 320, 256, true, true)),
              16);
    EXPECT_EQ(host_input::band_in_window(host_input::band_layout(960, 768, 960, 768, true, true)),
              48);
    // A picture shrunk below scale 1 still has the band of scale 1.
    EXPECT_EQ(host_input::band_in_window(host_input::Layout(100, 100, 100, 100, true, 16)), 16);
}

} // namespace
