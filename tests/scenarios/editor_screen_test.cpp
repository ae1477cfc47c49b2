// The editor's screen end to end: start-up, selecting in the grid, dragging on the colour
// buttons.
#include "editor_scenario.h"

#include <gtest/gtest.h>

namespace {

using editor::Font;
using editor::Point;
using test::Dump;
using test::lines_of;
using test::Scenario;

// The line that the script's "state" command should print, compared as a whole, so the order of
// the fields and the lack of blanks matter. The mode is 19, that is 13h, and the buttons are fixed
// at 0: a script has to release what it pressed before it asks for the state.
std::string state(int x, int y, int cursor = 0, bool running = true) {
    return R"({"mode":19,"cursor":)" + std::to_string(cursor) + R"(,"x":)" + std::to_string(x) +
           R"(,"y":)" + std::to_string(y) + R"(,"buttons":0,"running":)" +
           (running ? "true" : "false") + "}";
}

// The colour of the whole outline of cell i's frame, or -1 when it is not of one colour.
int frame_colour(const Dump &d, int i) {
    // Cells lie 16 to a row and 8 pixels apart, starting at (20, 20). Cell 17 is column 1 of row
    // 1, so its frame runs from (28, 28) to (36, 36).
    int x = 20 + 8 * (i % 16), y = 20 + 8 * (i / 16);
    int colour = d.pixel(x, y);
    // Nine pixels a side, both ends included, because neighbouring cells share their border lines.
    // A frame that has lost a single corner to a neighbour gives -1 and not the colour of the
    // rest.
    for (int k = 0; k <= 8; ++k) {
        for (Point p :
             {Point{x + k, y}, Point{x + k, y + 8}, Point{x, y + k}, Point{x + 8, y + k}}) {
            if (d.pixel(p.x, p.y) != colour) {
                return -1;
            }
        }
    }
    return colour;
}

// True when the rectangle has this one colour, both corners included. One with x2 < x1 or y2 < y1
// has no pixels and counts as true.
bool all_of(const Dump &d, int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (d.pixel(x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

TEST(Editor, StartsWithBarGridAndButtonsOnlyAndTheDefaultColours) {
    const editor::MenuScenario scenario;
    const auto run = scenario.run_script("dump start.bin\nstate\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The output is this one line, so the dump command must print nothing. The pointer starts in
    // the middle of the 320 x 200 screen.
    EXPECT_EQ(lines_of(run.out), std::vector<std::string>{state(160, 100)});
    const Dump d = scenario.read_dump("start.bin");
    // The pixel and register reads below need a filled dump, so the test stops here without one.
    ASSERT_FALSE(d.screen.empty());

    // The grid is 16 * 8 + 1 = 129 pixels a side, as the last line closes it. Inside the lines a
    // cell shows the colour of its own number: (29, 29) gives 9 / 8 = 1 both ways, so 1 * 16 + 1 =
    // 17.
    for (int y = 20; y <= 148; ++y) {
        for (int x = 20; x <= 148; ++x) {
            bool line = (x - 20) % 8 == 0 || (y - 20) % 8 == 0;
            int want = line ? 0 : ((y - 20) / 8) * 16 + (x - 20) / 8;
            ASSERT_EQ(d.pixel(x, y), want) << "grid at " << x << ',' << y;
        }
    }
    const int bar_bottom = editor::Menus::kBarBottom;
    const int bar_right = editor::Menus::kBarRight;
    EXPECT_EQ(d.pixel(1, 1), 20) << "bar background";
    // One row above the bar's bottom, in its last column. The next check, one column further
    // right, must already find the empty screen.
    EXPECT_EQ(d.pixel(bar_right, bar_bottom - 1), 17) << "bar's right edge";
    EXPECT_EQ(d.pixel(bar_right + 1, 1), 0);
    EXPECT_TRUE(all_of(d, 0, bar_bottom + 1, 319, 19, 0)) << "nothing between bar and grid";

    const std::string pic = editor::read_bytes(Scenario::data_folder() / "BUTTON.PIC");
    const Point size = editor::button_size();
    // The buttons stand 10 pixels apart. With a wider picture the next button would cover columns
    // that the loop below compares with the picture.
    ASSERT_LE(size.x, 10) << "the tests expect buttons that do not overlap";
    for (int b = 0; b < 3; ++b) {
        // After its two size bytes the picture holds one byte a pixel, row by row, so pixel i is
        // byte 2 + i, at column i % size.x and row i / size.x.
        for (int i = 0; i < size.x * size.y; ++i) {
            ASSERT_EQ(d.pixel(160 + 10 * b + i % size.x, 20 + i / size.x),
                      static_cast<uint8_t>(pic.at(static_cast<std::size_t>(2 + i))))
                << "button " << b << " pixel " << i;
        }
    }
    // The next two areas are where selecting a colour later draws the swatch and the readout. At
    // start no colour has been picked, so both must still be black.
    EXPECT_TRUE(all_of(d, 280, 5, 300, 25, 0)) << "no swatch";
    EXPECT_TRUE(all_of(d, 200, 50, 230, 80, 0)) << "no readout";
    EXPECT_TRUE(all_of(d, 150, 150, 319, 199, 0));

    // The VGA's own colours for mode 13h: the 16 colours, the grey ramp, black at the end.
    const std::vector<int> first = {0,  0,  0,  0,  0,  42, 0,  42, 0,  0,  42, 42, 42, 0,  0,  42,
                                    0,  42, 42, 21, 0,  42, 42, 42, 21, 21, 21, 21, 21, 63, 21, 63,
                                    21, 21, 63, 63, 63, 21, 21, 63, 21, 63, 63, 63, 21, 63, 63, 63};
    const std::vector<int> grey = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(d.dac[i], first[i]) << "byte " << i;
    }
    // Greys are entries 16 to 31 with three equal components. Entry 17 takes bytes 51 to 53, each
    // 5, which is the colour the tests below start from.
    for (std::size_t i = 0; i < 16; ++i) {
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(d.dac[3 * (16 + i) + k], grey[i]) << "grey " << i;
        }
    }
    // Entries 248 to 255, the last 24 of the 768 bytes.
    for (std::size_t i = 3 * 248; i < 768; ++i) {
        EXPECT_EQ(d.dac[i], 0) << "byte " << i;
    }
}

TEST(Editor, LeftAndRightClicksSelectAndMarkAndNothingElseOnTheGridDoes) {
    const Scenario scenario;
    // A click picks the cell by whole division: 30 gives (30 - 20) / 8 = 1 both ways, cell 17, and
    // 60 gives 5, cell 85. As 60 lies exactly on an inner line, this also shows that such a line
    // belongs to the cell to its right and below. The button pairs are pressed and released at
    // (200, 150), off the grid, so that one button is never down alone over a cell.
    const auto run = scenario.run_script("click 30 30\n" // active colour 17
                                         "dump a.bin\n"
                                         "click 60 60 right\n" // range marker 85
                                         "dump b.bin\n"
                                         // both buttons, then the middle one, carried onto the grid
                                         "move 200 150\npress left\npress right\nmove 100 100\n"
                                         "dump c.bin\n"
                                         "move 200 150\nrelease left\nrelease right\n"
                                         "press middle\nmove 100 100\ndump d.bin\n"
                                         "move 200 150\nrelease middle\n"
                                         // presses on the grid's outer lines
                                         "click 20 60\nclick 148 60\nclick 60 20\nclick 60 148\n"
                                         "click 20 20\nclick 148 148 right\n"
                                         "dump e.bin\n"
                                         "state\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The last click leaves the pointer on the outer corner (148, 148), with no button held.
    EXPECT_EQ(lines_of(run.out), std::vector<std::string>{state(148, 148)});
    const Dump a = scenario.read_dump("a.bin"), b = scenario.read_dump("b.bin"),
               c = scenario.read_dump("c.bin"), d = scenario.read_dump("d.bin"),
               e = scenario.read_dump("e.bin");
    ASSERT_FALSE(e.screen.empty());
    const Font font = Font::startup();

    // Colour 14 frames the active colour, and the swatch is filled with the entry's number, not
    // with a fixed colour.
    EXPECT_EQ(frame_colour(a, 17), 14);
    EXPECT_TRUE(all_of(a, 280, 5, 300, 25, 17)) << "the swatch";
    // Entry 17 of the default colours is (5, 5, 5).
    for (int y : {50, 60, 70}) {
        // The three rows are the red, green and blue values. The blank after the 5 is compared
        // too, so the next glyph cell has to be background.
        EXPECT_TRUE(font.shows(a, 200, y, "5 ", 127, 0)) << "readout row " << y;
    }
    EXPECT_EQ(frame_colour(b, 85), 63);
    // The marker was on cell 0, unframed; erasing its frame took the corner that cell 0 shares
    // with its diagonal neighbour 17.
    EXPECT_EQ(b.pixel(28, 28), 0);
    // The frame of cell 17 is now broken at that corner, for which frame_colour would give -1. So
    // one pixel beside the gap and the opposite corner are checked instead.
    EXPECT_EQ(b.pixel(29, 28), 14);
    EXPECT_EQ(b.pixel(36, 36), 14);
    EXPECT_TRUE(all_of(b, 280, 5, 300, 25, 17)) << "the marker leaves the swatch alone";
    EXPECT_EQ(c.screen, b.screen) << "left and right together do nothing";
    EXPECT_EQ(d.screen, b.screen) << "the middle button does nothing";
    EXPECT_EQ(e.screen, b.screen) << "the outer grid lines are no cells";
    // Selecting and marking leave the palette registers as they were.
    EXPECT_EQ(e.dac, a.dac);
}

TEST(Editor, HoldingTheLeftButtonWhileMovingSelectsEachCellPassed) {
    const Scenario scenario;
    // The y of 40 is row 2, and the x values 30, 45 and 75 are columns 1, 3 and 6, so the cells
    // are 33, 35 and 38. The first dump comes before any movement: the press alone must select.
    const auto run = scenario.run_script("move 30 40\npress left\ndump a.bin\n"
                                         "move 45 40\ndump b.bin\n"
                                         "move 75 40\ndump c.bin\n"
                                         "release left\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const Dump a = scenario.read_dump("a.bin"), b = scenario.read_dump("b.bin"),
               c = scenario.read_dump("c.bin");
    ASSERT_FALSE(c.screen.empty());
    EXPECT_EQ(frame_colour(a, 33), 14);
    EXPECT_EQ(frame_colour(b, 35), 14);
    // The frame left behind goes back to the grid's 0. Cells 33 and 35 share no line, so the new
    // frame cannot touch the old one and the whole outline can be checked.
    EXPECT_EQ(frame_colour(b, 33), 0);
    EXPECT_TRUE(all_of(b, 280, 5, 300, 25, 35));
    EXPECT_EQ(frame_colour(c, 38), 14);
    EXPECT_EQ(frame_colour(c, 35), 0);
    EXPECT_TRUE(all_of(c, 280, 5, 300, 25, 38));
}

TEST(Editor, DraggingOnAColourButtonChangesOnlyItsComponentAndPutsThePointerBack) {
    const Point size = editor::button_size();
    ASSERT_GT(size.x, 0);
    const Font font = Font::startup();
    // `place` is both the button's position from the left and the component it changes, 0 to 2.
    // Each of `dys` is sent as a separate movement, and `end` is the component's value after the
    // drag.
    struct Case {
        int place;
        const char *button;
        std::vector<int> dys;
        int end;
        std::string readout;
    };
    // The active colour is entry 17, (5, 5, 5) at start.
    const Case cases[] = {
        {0, "left", {25}, 10, "10 "},         // 25 counts down: +5
        {1, "right", {-15, 4}, 2, "2 "},      // 15 up: -3, then 4 below the threshold
        {2, "middle", {3, 3, 50}, 16, "16 "}, // 6 collected: +1, then +10
        {0, "left", {-40}, 2, "2  "},         // 10 - 8 = 2: the blank covers the 0 of 10
    };
    std::string script = "click 30 30\n";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        // The middle of the button's picture, which is also where the pointer must be found after
        // the drag.
        Point p{160 + 10 * c.place + size.x / 2, 20 + size.y / 2};
        script += editor::at("move", p) + "press " + c.button + "\n";
        for (int dy : c.dys) {
            // The 3 sideways must have no effect; the vertical count alone changes the component,
            // at five counts a step.
            script += "mickeys 3 " + std::to_string(dy) + "\n";
        }
        // The state is asked for after the release, as the expected line has no button down and
        // the cursor back.
        script +=
            "release " + std::string(c.button) + "\nstate\ndump d" + std::to_string(i) + ".bin\n";
    }
    const Scenario scenario;
    const auto run = scenario.run_script(script + "quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto states = lines_of(run.out);
    // One state line a case, which makes the indexing below valid.
    ASSERT_EQ(states.size(), std::size(cases));
    // The cases run in one session, so what one drag leaves is where the next starts. The last
    // case takes red from the 10 of the first down to 2, and the registers end as (2, 2, 16).
    int want[3] = {5, 5, 5};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        EXPECT_EQ(states[i], state(160 + 10 * c.place + size.x / 2, 20 + size.y / 2))
            << "the pointer back where the drag began, the cursor shown: case " << i;
        const Dump d = scenario.read_dump("d" + std::to_string(i) + ".bin");
        ASSERT_FALSE(d.dac.empty());
        want[c.place] = c.end;
        for (int k = 0; k < 3; ++k) {
            // Entry 17 starts at byte 51. The two components not dragged must still have the
            // values of the earlier cases.
            EXPECT_EQ(d.dac[3 * 17 + k], want[k]) << "case " << i << " component " << k;
        }
        EXPECT_TRUE(font.shows(d, 200, 50 + 10 * c.place, c.readout, 127, 0)) << "case " << i;
        EXPECT_EQ(d.dac[3 * 16], 0) << "no other entry changes";
    }
}

} // namespace
