// tests/app/event_loop_test.cpp — start-up, the colour buttons and the end of a run, in-process.
//
// The menus and the grid through the whole program are covered by the scenario tests; here the
// pieces a script cannot reach cheaply: the button picture's size, memory running out, and the
// video mode given back.

#include "app_fixture.h"

#include "app/event_loop.h"
#include "app/host_palette.h"

#include <fstream>

namespace {

using apptest::EditorInFolder;
using apptest::pixel;
namespace fs = std::filesystem;

void write_text(const char *name, const char *text) {
    std::ofstream(name) << text;
}

// The size bytes and the pixel count are given separately, and the pixels run 40, 41, 42 and round
// again. The last of 72 pixels has index 71, so its colour is 40 + 71 % 3 = 42, a value the tests
// use to find a button's far corner.
void write_picture(uint8_t w, uint8_t h, std::size_t pixels) {
    std::ofstream out("BUTTON.PIC", std::ios::binary);
    out.put(static_cast<char>(w)).put(static_cast<char>(h));
    for (std::size_t i = 0; i < pixels; ++i) {
        out.put(static_cast<char>(40 + i % 3));
    }
}

// The number of menus comes first; then, for each menu, its title, its item count and the items,
// one to a line. Exit has to stay File's third item, because exit_by_menu clicks on that item's
// rows.
constexpr const char *kMenus = "2\nFile\n3\nLoad\nSave as...\nExit\nColour\n1\nDither\n";

// Shared ground for tests that run handle_menu_IO against queued input. A test queues its steps on
// a StepHost, usually ending with exit_by_menu so that the loop returns, and then calls host.run.
// Checks on the running loop go into a then step, which is carried out between the inputs around
// it.
class Loop : public EditorInFolder {
  protected:
    void SetUp() override {
        EditorInFolder::SetUp();
        write_text("MORWA.MNU", kMenus);
        // buttonpic is global and outlives a test, so a picture read by an earlier test would
        // upset those that expect its size bytes to be 0 after a failed read.
        std::memset(buttonpic, 0, sizeof buttonpic); // as at program start
    }
    // Presses and holds `bits` at (x, y), moves down by `dy` mickeys and lets go.
    static void drag(test::StepHost &host, int x, int y, uint8_t bits, int dy) {
        // This only queues the steps; they are played during host.run. The release has to be part
        // of the drag so that the following step finds the main loop again and not a drag still
        // going on.
        host.move(x, y).press(bits).mickeys(0, dy).release(bits);
    }
    // Choosing File, Exit: the title at (5, 3), then the item's rows 21..26.
    static void exit_by_menu(test::StepHost &host) { host.click(5, 3).click(10, 23); }
};

TEST_F(Loop, StartUpDrawsBarGridAndButtonsWithTheCursorShownAndNothingSelected) {
    write_picture(8, 9, 72);
    test::StepHost host;
    // Expectations inside a step prove nothing if the step is never reached, so this flag is set
    // there and tested after the run.
    bool checked = false;
    host.then([&](pc::Machine &m) {
        checked = true;
        EXPECT_EQ(m.mouse().visibility(), 0);
        EXPECT_EQ(pixel(1, 1), 20) << "menu bar background";
        EXPECT_EQ(pixel(24, 24), 0) << "a cell corner of the grid";
        // (29 - 20) / 8 is 1 both across and down, so this pixel lies in cell 1 * 16 + 1 = 17, and
        // a cell is painted in the colour of its own number.
        EXPECT_EQ(pixel(29, 29), 17);
        EXPECT_EQ(pixel(160, 20), 40) << "red button";
        EXPECT_EQ(pixel(177, 28), 40 + 71 % 3) << "green button's last pixel";
        EXPECT_EQ(pixel(180, 20), 40) << "blue button";
        EXPECT_EQ(pixel(168, 20), 0) << "between the buttons";
        for (int y = 5; y <= 25; ++y) {
            for (int x = 280; x <= 300; ++x) {
                ASSERT_EQ(pixel(x, y), 0) << "no swatch";
            }
        }
        // Cell 0's frame would pass through its top right corner at (28, 20). Colour 0 there shows
        // that the cell is active at start without being framed.
        EXPECT_EQ(pixel(28, 20), 0);
        EXPECT_EQ(activecolour, 0);
        const auto regs = apptest::registers();
        EXPECT_TRUE(std::equal(regs.begin(), regs.end(), pc::kVgaDefaultPalette.begin()));
        EXPECT_TRUE(std::equal(regs.begin(), regs.end(), pal)) << "pal copied from the registers";
    });
    exit_by_menu(host);
    EXPECT_TRUE(host.run(handle_menu_IO));
    EXPECT_TRUE(checked);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(pc::machine().mouse().visibility(), -1) << "hidden at the end";
    // handle_menu_IO must give back what it allocated itself, but it leaves the font loaded; the
    // 257 blocks are the font's.
    EXPECT_EQ(pc::machine().heap().live_blocks(), 256u + 1u) << "only the font is left";
}

// The drags run one after another in a single loop, and the registers are noted after each. Their
// effects add up, so a press that misses must leave exactly the values the previous drag produced.
TEST_F(Loop, AnyButtonOnAColourButtonDragsItsComponentWithinThePicturesExtent) {
    write_picture(8, 9, 72); // buttons 8 x 9: red x 160..167, green 170..177, blue 180..187
    struct Case {
        int x, y;
        uint8_t bits;
        int place; // -1: no button
    };
    // Both edges are tried: with a width of 8, x = 167 is still red and 168 is not; with a height
    // of 9, y = 28 counts and 29 does not. place is the component's offset in entry 0, the active
    // colour.
    const Case cases[] = {
        {160, 20, pc::kLeftButton, 0},
        {167, 28, pc::kLeftButton, 0},
        {168, 28, pc::kLeftButton, -1},
        {159, 20, pc::kLeftButton, -1},
        {160, 29, pc::kLeftButton, -1},
        {160, 19, pc::kLeftButton, -1},
        {170, 20, pc::kRightButton, 1},
        {177, 28, pc::kMiddleButton, 1},
        {185, 25, 3, 2},
        {188, 25, pc::kLeftButton, -1},
    };
    test::StepHost host;
    std::vector<pc::Registers> after;
    for (const auto &c : cases) {
        drag(host, c.x, c.y, c.bits, 10);
        host.then([&](pc::Machine &) { after.push_back(apptest::registers()); });
    }
    exit_by_menu(host);
    ASSERT_TRUE(host.run(handle_menu_IO));
    ASSERT_EQ(after.size(), std::size(cases));
    // The expected palette is carried from case to case: 10 mickeys down add 2 to the component,
    // so two hits each leave red and green 4 higher, and one hit leaves blue 2 higher.
    auto want = pc::kVgaDefaultPalette;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].place >= 0) {
            want[static_cast<std::size_t>(cases[i].place)] =
                static_cast<uint8_t>(want[static_cast<std::size_t>(cases[i].place)] + 2);
        }
        EXPECT_EQ(after[i], want) << cases[i].x << ',' << cases[i].y;
    }
}

// A picture that cannot be kept must leave a size of 0 by 0. Then nothing is drawn and no press
// can fall inside a button, which the screen copy and the two drags check separately.
TEST_F(Loop, AButtonPictureTooLargeForItsArrayGivesButtonsWithNoArea) {
    const auto picture = [](uint8_t w, uint8_t h, std::size_t pixels) {
        std::string bytes{static_cast<char>(w), static_cast<char>(h)};
        bytes.append(pixels, static_cast<char>(33));
        return bytes;
    };
    // 73 x 1 is one pixel more than the largest picture kept, 72 x 1. The third case has a size
    // too large but no pixels after it, and the last stops before the height byte.
    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"10 x 10", picture(10, 10, 100)},
        {"73 x 1", picture(73, 1, 73)},
        {"255 x 255 ending at once", picture(255, 255, 0)},
        {"a file that ends after the width", std::string(1, '\x07')},
    };
    for (const auto &c : cases) {
        std::memset(buttonpic, 0, sizeof buttonpic);
        // The previous case's Exit left done at 1, so it is cleared before the loop is run again.
        done = 0;
        std::memcpy(pal, pc::kVgaDefaultPalette.data(), 768);
        std::ofstream("BUTTON.PIC", std::ios::binary) << c.bytes;
        test::StepHost host;
        std::vector<uint8_t> shown;
        // The screen is copied before the drags and the menu clicks, so it shows start-up alone.
        host.then([&](pc::Machine &) { shown = apptest::screen(); });
        // These two points lie on the red button when the picture is 8 x 9, at its first corner
        // and well inside it.
        drag(host, 160, 20, pc::kLeftButton, 20);
        drag(host, 165, 25, pc::kLeftButton, 20);
        exit_by_menu(host);
        ASSERT_TRUE(host.run(handle_menu_IO)) << c.what;
        ASSERT_FALSE(shown.empty()) << c.what;
        // Nothing of any button anywhere right of the grid, where the buttons stand.
        for (int y = 20; y < 200; ++y) {
            // The grid ends at x = 148 and the first button would start at 160. Rows above 20 are
            // left out because the menu bar is there.
            for (int x = 160; x < 320; ++x) {
                ASSERT_EQ(shown[static_cast<std::size_t>(y * 320 + x)], 0)
                    << c.what << " at " << x << ',' << y;
            }
        }
        const auto regs = apptest::registers();
        EXPECT_TRUE(std::equal(regs.begin(), regs.end(), pc::kVgaDefaultPalette.begin()))
            << c.what << ": no drag";
        EXPECT_EQ(buttonpic[0], 0) << c.what;
        EXPECT_EQ(buttonpic[1], 0) << c.what;
        // The loop takes pal from the registers when it starts, so they are put back here;
        // otherwise a case that failed by changing a colour would make the next ones fail too.
        pc::machine().dac().load(pc::kVgaDefaultPalette);
    }
}

// The buttons start 10 pixels apart whatever the picture's width, so with a width of 72 they
// overlap. Only the blue one, from x = 180 to 180 + 71 = 251, keeps its last pixel, 42, uncovered.
TEST_F(Loop, APictureThatJustFitsIsKept) {
    write_picture(72, 1, 72);
    test::StepHost host;
    uint8_t last = 0;
    host.then([&](pc::Machine &) { last = pixel(251, 20); });
    exit_by_menu(host);
    ASSERT_TRUE(host.run(handle_menu_IO));
    EXPECT_EQ(buttonpic[0], 72);
    EXPECT_EQ(last, 40 + 71 % 3) << "the blue button, drawn last, ends at x = 251";
}

TEST_F(Loop, WithoutMemoryForTheMenuAreaTheLoopReturnsAtOnce) {
    write_picture(8, 9, 72);
    // Start-up would copy the registers into pal; clearing pal first makes such a copy visible.
    std::memset(pal, 0, sizeof pal);
    pc::machine().heap().fail_nth(1);
    // The very first allocation fails. No steps are queued, so a loop that waited for input would
    // make host.run return false.
    test::StepHost host;
    EXPECT_TRUE(host.run(handle_menu_IO)) << "it never waits";
    EXPECT_EQ(host.idles(), 0);
    EXPECT_TRUE(std::all_of(pal, pal + 768, [](uint8_t b) { return b == 0; }))
        << "the palette is not copied";
    EXPECT_EQ(buttonpic[0], 0) << "the picture is not read";
    const auto s = apptest::screen();
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(pc::machine().mouse().visibility(), -1);
}

// The whole program, from the mode it finds to the mode it leaves.
class Program : public Loop {
  protected:
    // The font is saved while it is still loaded, then unloaded, so program_main has to read it
    // from the file and the heap can be expected to be empty at the end. Switching the machine on
    // comes last, to give the program a fresh start.
    void SetUp() override {
        Loop::SetUp();
        write_picture(8, 9, 72);
        save_font("6x6.blf"); // the distinct font, as a file
        unload_font();
        pc::machine().power_on();
    }
};

// Cells are 8 pixels wide from 20, so 147 is the last coordinate inside the grid: (147 - 20) / 8 =
// 15 both ways gives cell 15 * 16 + 15 = 255. At 148 the same sum would give 16, a column or row
// that does not exist.
TEST_F(Program, TheGridEndsAt148BeforeMainRunsAPressOnItsLastLinesIsNoGridPress) {
    test::StepHost host;
    std::vector<uint8_t> start, after_edge, after_cell;
    host.then([&](pc::Machine &) { start = apptest::screen(); });
    host.click(148, 100).click(100, 148);
    host.then([&](pc::Machine &) { after_edge = apptest::screen(); });
    host.click(147, 147);
    host.then([&](pc::Machine &) { after_cell = apptest::screen(); });
    exit_by_menu(host);
    ASSERT_TRUE(host.run(program_main));
    // The pixel lookup below indexes this copy directly, so the test must stop here if the step
    // never ran.
    ASSERT_FALSE(after_cell.empty());
    EXPECT_EQ(after_edge, start) << "x = 148 and y = 148 lie on the grid's last lines";
    const auto at = [&](int x, int y) { return after_cell[static_cast<std::size_t>(y * 320 + x)]; };
    for (int k = 0; k <= 8; ++k) { // cell 255's frame, from its corner (140, 140) to (148, 148)
        EXPECT_EQ(at(140 + k, 140), 14) << k;
        EXPECT_EQ(at(140 + k, 148), 14) << k;
        EXPECT_EQ(at(140, 140 + k), 14) << k;
        EXPECT_EQ(at(148, 140 + k), 14) << k;
    }
    EXPECT_EQ(at(290, 15), 255) << "the swatch shows cell 255";
}

// The disk calls of the call log, as their descriptions.
std::vector<std::string> disk_calls() {
    return apptest::described_calls(
        [](const pc::Call &call) { return call.service == pc::Service::kDisk; });
}

// A file's close must come before the next file's open. Without the font the program gives up
// after one failed open, and neither the menu file nor the picture is touched.
TEST_F(Program, ItReadsTheFontTheMenusAndThePictureEachOpenedAndClosedInTurn) {
    test::StepHost host;
    exit_by_menu(host);
    apptest::start_call_log();
    ASSERT_TRUE(host.run(program_main));
    EXPECT_EQ(disk_calls(),
              (std::vector<std::string>{"open 6x6.blf rb -> 1", "close 6x6.blf -> 1",
                                        "open MORWA.MNU r -> 1", "close MORWA.MNU -> 1",
                                        "open BUTTON.PIC rb -> 1", "close BUTTON.PIC -> 1"}));

    fs::remove("6x6.blf");
    pc::machine().power_on();
    test::StepHost without_font;
    apptest::start_call_log();
    ASSERT_TRUE(without_font.run(program_main));
    EXPECT_EQ(disk_calls(), std::vector<std::string>{"open 6x6.blf rb -> 0"});
}

// The video calls and the mouse reset of the call log, as their descriptions.
std::vector<std::string> mode_calls() {
    // Of the mouse calls just function 0, the reset, is kept, so that its place between the two
    // mode changes can be checked without the cursor calls in the way.
    return apptest::described_calls([](const pc::Call &call) {
        return call.service == pc::Service::kVideo ||
               (call.service == pc::Service::kMouse && call.function == 0);
    });
}

TEST_F(Program, ItSetsMode19AtStartAndTheModeItFoundAtTheEnd) {
    struct Case {
        int8_t mode;
        bool font;
        const char *want_first, *want_last;
    };
    // Removing the font file lasts for the rest of the test, so the cases without it must stay at
    // the end. Mode 0x83 is negative as int8_t but is logged as 131, with its top bit kept.
    const Case cases[] = {
        {3, true, "get mode -> 3", "set mode 3"},
        {1, true, "get mode -> 1", "set mode 1"},
        {7, true, "get mode -> 7", "set mode 7"},
        {static_cast<int8_t>(0x83), true, "get mode -> 131", "set mode 131"}, // passed back whole
        {3, false, "get mode -> 3", "set mode 3"},
        {7, false, "get mode -> 7", "set mode 7"},
    };
    for (const auto &c : cases) {
        if (!c.font) {
            fs::remove("6x6.blf");
        }
        pc::machine().power_on();
        // The mode is set before the log starts, so this call does not show up among the program's
        // own.
        initscrn(c.mode);
        done = 0;
        test::StepHost host;
        bool in_13h = false;
        // 0x13 is 19. The flag stays false unless the main loop is reached, so it also proves that
        // the step ran.
        host.then([&](pc::Machine &m) { in_13h = m.video().mode() == 0x13; });
        exit_by_menu(host);
        apptest::start_call_log();
        EXPECT_TRUE(host.run(program_main)) << int(c.mode);
        // The sequence is the same with and without the font: even a run that gives up early
        // resets the mouse and restores the mode.
        EXPECT_EQ(mode_calls(), (std::vector<std::string>{c.want_first, "set mode 19",
                                                          "mouse reset -> 65535 3", c.want_last}))
            << int(c.mode) << (c.font ? "" : " without the font");
        EXPECT_EQ(csmode(), static_cast<uint8_t>(c.mode));
        EXPECT_EQ(font, nullptr) << "the font is released";
        EXPECT_EQ(pc::machine().heap().live_blocks(), 0u);
        if (c.font) {
            EXPECT_TRUE(in_13h) << int(c.mode);
        } else {
            EXPECT_EQ(host.idles(), 0) << "without the font it never waits";
            EXPECT_EQ(pc::machine().mouse().visibility(), -1) << "the cursor was never shown";
        }
    }
}

} // namespace

namespace {

// Undo and redo: a host sets pal and the registers together while the main loop waits, and the
// next drag goes on from the colours it set. The PC tells that wait from a drag's and a dialog's.
TEST_F(Loop, APaletteSetWhileTheMainLoopWaitsIsWhereTheNextDragGoesOn) {
    write_picture(8, 9, 72); // the red button at x 160..167, y 20..28
    auto restored = pc::kVgaDefaultPalette;
    restored[0] = 30; // entry 0, the active colour, red 30
    // The blue of entry 200, which the drag does not touch, shows that the whole palette set by
    // the host survives and not just the active colour.
    restored[3 * 200 + 2] = 7;
    std::vector<std::pair<const char *, bool>> waits; // where, waits_on_pointer_alone
    // The returned step runs long after note has ended, so it holds its own copy of where; waits
    // is held by reference and outlives the run.
    const auto note = [&](const char *where) {
        return [&waits, where](pc::Machine &m) {
            waits.emplace_back(where, m.waits_on_pointer_alone());
        };
    };
    test::StepHost host;
    host.then(note("main loop"));
    host.then([&](pc::Machine &) { set_working_palette(restored.data()); });
    // The note stands between press and release, so it is taken while the button is held and the
    // drag is waiting.
    host.move(163, 24).press().then(note("drag"));
    host.mickeys(0, 10).release().then(note("main loop after the drag"));
    pc::Registers after_drag{};
    pc::Registers pal_after_drag{};
    host.then([&](pc::Machine &) {
        after_drag = apptest::registers();
        std::copy(std::begin(pal), std::end(pal), pal_after_drag.begin());
    });
    // File's first item, Load, answers in rows 9 to 14, so the click at y = 11 opens its text box,
    // and the note is taken while that box waits.
    host.click(5, 3).click(10, 11).then(note("Load dialog"));
    host.key(27); // Cancel
    host.then(note("main loop after the dialog"));
    exit_by_menu(host);
    ASSERT_TRUE(host.run(handle_menu_IO));

    auto want = restored;
    // Had the drag gone on from the colour it knew before the host's change, red would end at 2
    // and not at 30 + 2 = 32.
    want[0] = 32; // 10 counts down: red + 2, from the colour set
    EXPECT_EQ(after_drag, want);
    EXPECT_EQ(pal_after_drag, want) << "pal and the registers agree";
    const std::vector<std::pair<const char *, bool>> expected = {
        {"main loop", true},
        {"drag", false},
        {"main loop after the drag", true},
        {"Load dialog", false},
        {"main loop after the dialog", true}};
    EXPECT_EQ(waits, expected);
}

} // namespace
