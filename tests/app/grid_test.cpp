// tests/app/grid_test.cpp — the palette grid, the frames, the swatch and the readout.

#include "app_fixture.h"

#include "app/grid.h"
#include "app/host_palette.h"
#include "pc/dac.h"

namespace {

using apptest::Editor;
using apptest::pixel;
using apptest::text_at;

// The colour each pixel of the outline of cell i's frame has.
std::vector<uint8_t> frame_of(int i) {
    int x = 20 + 8 * (i % 16), y = 20 + 8 * (i / 16);
    std::vector<uint8_t> v;
    for (int k = 0; k <= 8; ++k) {
        v.push_back(pixel(x + k, y));
        v.push_back(pixel(x + k, y + 8));
        v.push_back(pixel(x, y + k));
        v.push_back(pixel(x + 8, y + k));
    }
    return v;
}

bool frame_is(int i, uint8_t colour) {
    for (uint8_t p : frame_of(i)) {
        if (p != colour) {
            return false;
        }
    }
    return true;
}

TEST_F(Editor, GridHasSeventeenLinesEachWayAndAllCellsAndNothingElse) {
    box(0, 0, 319, 199, 99, 0);
    draw_palette();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            int want = 99;
            if (x >= 20 && x <= 148 && y >= 20 && y <= 148) {
                bool on_line = (x - 20) % 8 == 0 || (y - 20) % 8 == 0;
                want = on_line ? 0 : ((y - 20) / 8) * 16 + (x - 20) / 8;
            }
            ASSERT_EQ(pixel(x, y), want) << x << ',' << y;
        }
    }
    EXPECT_EQ(pc::machine().mouse().visibility(), -1) << "the grid leaves the cursor alone";
}

TEST_F(Editor, PointOnAGridLineBelongsToTheCellRightOfItOrBelowIt) {
    struct Case {
        int16_t x, y;
        uint8_t cell;
    };
    const Case cases[] = {
        {21, 21, 0},   {27, 27, 0},    {28, 21, 1},     {27, 28, 16},    {28, 28, 17},
        {147, 21, 15}, {21, 147, 240}, {147, 147, 255}, {140, 140, 255}, {139, 139, 238},
    };
    draw_palette();
    for (const auto &c : cases) {
        set_colour(100, 100); // cell 170, none of the cases
        ASSERT_EQ(activecolour, 170);
        set_colour(c.x, c.y);
        EXPECT_EQ(activecolour, c.cell) << c.x << ',' << c.y;
        set_range_marker(100, 100);
        set_range_marker(c.x, c.y);
        EXPECT_EQ(range_marker, c.cell) << c.x << ',' << c.y;
    }
}

TEST_F(Editor, SelectingDrawsFrameSwatchAndReadoutAndMovingErasesTheOldFrame) {
    draw_palette();
    apptest::set_register(17, 63, 5, 10);
    showmouse(1);
    apptest::start_call_log();
    set_colour(30, 30);
    EXPECT_EQ(apptest::cursor_and_drawing(), "hide draw show");
    EXPECT_EQ(activecolour, 17);
    EXPECT_TRUE(frame_is(17, 14));
    for (int y = 5; y <= 25; ++y) {
        for (int x = 280; x <= 300; ++x) {
            ASSERT_EQ(pixel(x, y), 17) << x << ',' << y;
        }
    }
    EXPECT_EQ(pixel(279, 5), 0);
    EXPECT_EQ(pixel(301, 25), 0);
    EXPECT_EQ(pixel(280, 26), 0);
    EXPECT_EQ(text_at(200, 50, 3), "63 ");
    EXPECT_EQ(text_at(200, 60, 2), "5 ");
    EXPECT_EQ(text_at(200, 70, 3), "10 ");
    EXPECT_EQ(pc::machine().mouse().visibility(), 0) << "shown again at the end";

    set_colour(39, 30); // cell 18, right neighbour: the shared line x = 36 is the new frame's
    EXPECT_TRUE(frame_is(18, 14));
    for (int k = 0; k < 8; ++k) { // 17's frame, but for the column it shares with 18
        EXPECT_EQ(pixel(28, 28 + k), 0);
        EXPECT_EQ(pixel(28 + k, 28), 0);
        EXPECT_EQ(pixel(28 + k, 36), 0);
    }
    EXPECT_EQ(pixel(101, 101), 170) << "cells are not redrawn";
}

TEST_F(Editor, ReadoutComesFromTheRegistersAndItsBlankCoversALongerValue) {
    draw_palette();
    apptest::set_register(1, 10, 63, 0);
    apptest::set_register(2, 9, 5, 63);
    pal[3 * 2] = 40; // pal out of step with the registers: the figures are the registers'
    set_colour(30, 21);
    EXPECT_EQ(text_at(200, 50, 3), "10 ");
    EXPECT_EQ(text_at(200, 60, 3), "63 ");
    EXPECT_EQ(text_at(200, 70, 2), "0 ");
    set_colour(38, 21);
    EXPECT_EQ(text_at(200, 50, 3), "9  ") << "the blank covers the 0 of 10";
    EXPECT_EQ(text_at(200, 60, 3), "5  ");
    EXPECT_EQ(text_at(200, 70, 3), "63 ");
}

TEST_F(Editor, ReselectingTheSameCellDrawsNothingAndLeavesTheCursorAlone) {
    draw_palette();
    set_colour(30, 30);
    set_range_marker(50, 50);
    showmouse(1);
    const auto before = apptest::screen();
    set_colour(35, 35);       // cell 17 again
    set_range_marker(45, 50); // cell 51 again
    EXPECT_EQ(apptest::screen(), before);
    EXPECT_EQ(pc::machine().mouse().visibility(), 0);
}

TEST_F(Editor, AtStartCellZeroIsSelectedUnframedAndAClickOnItDoesNothing) {
    draw_palette();
    const auto before = apptest::screen();
    set_colour(21, 21);
    set_range_marker(27, 27);
    EXPECT_EQ(apptest::screen(), before);
    EXPECT_EQ(pc::machine().mouse().visibility(), -1);
}

TEST_F(Editor, FramesOnTheSameOrNeighbouringCellsOverwriteEachOther) {
    draw_palette();
    set_colour(30, 30);       // active 17
    set_range_marker(30, 30); // marker on the same cell: drawn last, it shows
    EXPECT_TRUE(frame_is(17, 63));
    set_colour(39, 30); // active moves to 18: its erase takes the marker's frame away too
    EXPECT_TRUE(frame_is(18, 14));
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(pixel(28, 28 + k), 0) << "the marker on 17 has no visible frame";
        EXPECT_EQ(pixel(28 + k, 28), 0);
    }

    set_range_marker(30, 30); // same cell as the marker already is: nothing redrawn
    EXPECT_EQ(pixel(28, 30), 0);
    set_range_marker(47, 30); // marker to 19, right of active 18: line x = 44 becomes 63
    EXPECT_TRUE(frame_is(19, 63));
    EXPECT_EQ(pixel(44, 32), 63);
    EXPECT_EQ(pixel(36, 32), 0) << "erasing 17 took the left edge of 18 with it";

    set_range_marker(47, 39); // marker to 35, diagonal to 18: their corner (44, 36) is shared
    EXPECT_TRUE(frame_is(35, 63));
    EXPECT_EQ(pixel(44, 36), 63);
    EXPECT_EQ(pixel(44, 32), 0) << "erasing 19 took the right edge of 18";
    EXPECT_EQ(pixel(40, 36), 14) << "18's bottom edge apart from the corner";
}

} // namespace

namespace {

using apptest::Editor;
using apptest::text_at;

// Undo and redo set the working palette through set_working_palette: the readout follows, as
// after a selection, instead of keeping the values undone.
TEST_F(Editor, APaletteSetByTheHostRedrawsTheReadoutOfTheActiveColour) {
    draw_palette();
    apptest::set_register(1, 16, 40, 9);
    set_colour(30, 21);
    ASSERT_EQ(text_at(200, 50, 3), "16 ");
    auto undone = pc::kVgaDefaultPalette;
    undone[3] = 6;
    undone[4] = 63;
    undone[5] = 0;
    set_working_palette(undone.data());
    EXPECT_EQ(text_at(200, 50, 3), "6  ") << "the blank covers the 6 of 16";
    EXPECT_EQ(text_at(200, 60, 3), "63 ");
    EXPECT_EQ(text_at(200, 70, 2), "0 ");
    EXPECT_EQ(std::vector<uint8_t>(pal, pal + 768),
              std::vector<uint8_t>(undone.begin(), undone.end()));
}

} // namespace
