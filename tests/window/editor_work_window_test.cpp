// What the window adds around the editor's screen, tried on the editor itself as a person
// works it: the title with the file and its unsaved mark, undo and redo, the questions before
// closing over changes, the status line under the picture and full screen there and back.
#include "tests/window/editor_window.h"
#include "tools/glyph_sheet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

using namespace editor_window;

constexpr const char *kUntitled = "hue13 — untitled";
constexpr const char *kUntitledChanged = "hue13 — untitled •";
constexpr const char *kQuestion = "hue13 — unsaved changes";
constexpr int kCell = 104;

class WorkWindowTest : public EditorWindowTest {
  protected:
    // Selects kCell and raises its red by a drag; the colour the cell shows then. `before`: its
    // colour, `arrow`: the arrow's body's, in the palette shown.
    uint32_t raise_red(uint32_t before = rgb_of(default_palette(), kCell),
                       uint32_t arrow = kWhite) {
        click(cell_middle(kCell));
        drag_button(0, 4, 12, arrow);
        if (HasFatalFailure()) {
            return 0;
        }
        EXPECT_TRUE(wait_pixel_not(cell_middle(kCell), before)) << "the drag changed nothing";
        return x_->picture(window_).at(wx(cell_middle(kCell)), wy(cell_middle(kCell)));
    }
    // The question window, once it is there.
    unsigned long question(std::chrono::milliseconds patience = xtest::kPatience) {
        return x_->find_titled(kQuestion, patience);
    }
};

TEST_F(WorkWindowTest, ADragMarksTheTitleAndUndoAndRedoMoveTheColourOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    const uint32_t start = rgb_of(default_palette(), kCell);
    EXPECT_EQ(x_->wait_title(window_, kUntitled), kUntitled);
    uint32_t raised = 0;
    ASSERT_NO_FATAL_FAILURE(raised = raise_red());
    EXPECT_EQ(x_->wait_title(window_, kUntitledChanged), kUntitledChanged);

    x_->key("ctrl+z");
    EXPECT_EQ(wait_pixel(cell_middle(kCell), start), start) << "undo";
    EXPECT_EQ(x_->wait_title(window_, kUntitled), kUntitled) << "back to the start palette";
    x_->key("ctrl+y");
    EXPECT_EQ(wait_pixel(cell_middle(kCell), raised), raised) << "redo";
    EXPECT_EQ(x_->wait_title(window_, kUntitledChanged), kUntitledChanged);
    x_->key("ctrl+z");
    EXPECT_EQ(wait_pixel(cell_middle(kCell), start), start);
    x_->key("ctrl+shift+z");
    EXPECT_EQ(wait_pixel(cell_middle(kCell), raised), raised) << "redo by Ctrl+Shift+Z";
    // Nothing ahead: Ctrl+Y changes nothing. The status line's key after it shows when both
    // were handled, in order; the colour and the mark must still be the raised ones then.
    x_->key("ctrl+y");
    x_->key("ctrl+F6");
    ASSERT_TRUE(x_->wait_size(window_, 640, 480));
    EXPECT_EQ(wait_pixel(cell_middle(kCell), raised), raised)
        << "Ctrl+Y with nothing ahead changed the colour";
    EXPECT_EQ(x_->wait_title(window_, kUntitledChanged), kUntitledChanged);
    x_->key("ctrl+z");
    EXPECT_EQ(wait_pixel(cell_middle(kCell), start), start);
}

TEST_F(WorkWindowTest, UndoTakesBackALoadAndADitherAndRedoPutsThemBack) {
    std::string other = default_palette();
    other.replace(3 * kCell, 3, "\x14\x1E\x28"); // (20, 30, 40): #5179A2 on the screen
    files_.write_file("other.pal", other);
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    const uint32_t start = 0x000071, loaded = 0x5179A2;
    ASSERT_EQ(wait_pixel(cell_middle(kCell), start), start);
    ASSERT_NO_FATAL_FAILURE(choose("Load"));
    x_->type("other.pal");
    x_->key("Return");
    EXPECT_EQ(wait_pixel(cell_middle(kCell), loaded), loaded) << "loaded";
    x_->key("ctrl+z");
    EXPECT_EQ(wait_pixel(cell_middle(kCell), start), start) << "the Load undone";
    x_->key("ctrl+y");
    EXPECT_EQ(wait_pixel(cell_middle(kCell), loaded), loaded) << "the Load redone";
    x_->key("ctrl+z");
    ASSERT_EQ(wait_pixel(cell_middle(kCell), start), start);

    // Entries 96 (45, 63, 45) and 111 (28, 0, 7) blended: entry 104 becomes (35, 29, 24).
    click(cell_middle(96));
    click(cell_middle(111), 3);
    ASSERT_NO_FATAL_FAILURE(choose("Dither"));
    const uint32_t dithered = 0x8E7561;
    EXPECT_EQ(wait_pixel(cell_middle(kCell), dithered), dithered) << "dithered";
    x_->key("ctrl+z");
    EXPECT_EQ(wait_pixel(cell_middle(kCell), start), start) << "the Dither undone";
    x_->key("ctrl+y");
    EXPECT_EQ(wait_pixel(cell_middle(kCell), dithered), dithered) << "the Dither redone";
}

TEST_F(WorkWindowTest, UndoPressedWhileADialogIsOpenChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    uint32_t raised = 0;
    ASSERT_NO_FATAL_FAILURE(raised = raise_red());
    ASSERT_NO_FATAL_FAILURE(choose("Load"));
    x_->key("ctrl+z"); // the dialog waits for keys: no undo under it
    x_->key("Escape"); // Cancel
    // Ctrl+F6 after them shows when both were handled, in order.
    x_->key("ctrl+F6");
    ASSERT_TRUE(x_->wait_size(window_, 640, 480));
    EXPECT_EQ(wait_pixel(cell_middle(kCell), raised), raised) << "undone under the dialog";
    EXPECT_EQ(x_->wait_title(window_, kUntitledChanged), kUntitledChanged);
    x_->key("ctrl+z");
    const uint32_t start = rgb_of(default_palette(), kCell);
    EXPECT_EQ(wait_pixel(cell_middle(kCell), start), start) << "undo once the dialog is gone";
}

// A dark palette of 16 colours in GIMP's format; each 8-bit value is exactly a 6-bit one as the
// window shows it (v << 2 | v >> 4), so the grid must show these very values.
constexpr uint32_t kDark[16] = {0x000000, 0x080814, 0x081428, 0x142841, 0x280814, 0x281408,
                                0x412808, 0x144114, 0x084141, 0x282841, 0x411441, 0x414114,
                                0x141414, 0x282828, 0x414141, 0x080808};

std::string dark_gpl() {
    std::string text = "GIMP Palette\nName: dark\n#\n";
    for (uint32_t c : kDark) {
        text += std::to_string(c >> 16) + ' ' + std::to_string(c >> 8 & 0xFF) + ' ' +
                std::to_string(c & 0xFF) + " x\n";
    }
    return text;
}

TEST_F(WorkWindowTest, ThePaletteGivenIsInTheTitleAndTheGridAndLoadAndSaveRenameIt) {
    files_.write_file("mine.gpl", dark_gpl());
    std::string other = default_palette();
    other.replace(3 * kCell, 3, "\x14\x1E\x28"); // (20, 30, 40)
    files_.write_file("other.pal", other);
    ASSERT_NO_FATAL_FAILURE(open({"mine.gpl"}, true));
    EXPECT_EQ(x_->wait_title(window_, "hue13 — mine.gpl"), "hue13 — mine.gpl");
    for (int i : {1, 3, 6, 10, 15}) {
        const editor::Point p{cell_corner(i).x + 1, cell_corner(i).y + 1};
        EXPECT_EQ(wait_pixel(p, kDark[i]), kDark[i]) << "entry " << i;
    }
    ASSERT_NO_FATAL_FAILURE(raise_red(rgb_of(default_palette(), kCell), kDark[15]));
    EXPECT_EQ(x_->wait_title(window_, "hue13 — mine.gpl •"), "hue13 — mine.gpl •");
    x_->key("ctrl+z");
    EXPECT_EQ(x_->wait_title(window_, "hue13 — mine.gpl"), "hue13 — mine.gpl") << "undone";

    ASSERT_NO_FATAL_FAILURE(choose("Load"));
    x_->type("other.pal");
    x_->key("Return");
    EXPECT_EQ(x_->wait_title(window_, "hue13 — other.pal"), "hue13 — other.pal");
    ASSERT_NO_FATAL_FAILURE(raise_red(rgb_of(other, kCell)));
    EXPECT_EQ(x_->wait_title(window_, "hue13 — other.pal •"), "hue13 — other.pal •");
    ASSERT_NO_FATAL_FAILURE(choose("Save as..."));
    x_->type("saved.pal");
    x_->key("Return");
    EXPECT_EQ(x_->wait_title(window_, "hue13 — saved.pal"), "hue13 — saved.pal")
        << "saved: the mark is gone";
    EXPECT_EQ(close_window(), 0) << "nothing unsaved: no question";
}

TEST_F(WorkWindowTest, CtrlSSavesToTheFileInTheTitleAndTakesTheMarkAway) {
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    ASSERT_NO_FATAL_FAILURE(raise_red());
    EXPECT_EQ(x_->wait_title(window_, kUntitledChanged), kUntitledChanged);
    x_->key("ctrl+s");
    ASSERT_NO_FATAL_FAILURE(choose("Save as..."));
    x_->type("mine.pal");
    x_->key("Return");
    EXPECT_EQ(x_->wait_title(window_, "hue13 — mine.pal"), "hue13 — mine.pal")
        << "before any file Ctrl+S saves nothing, and the editor goes on";
    const std::string first = files_.read_file("mine.pal");
    ASSERT_NO_FATAL_FAILURE(raise_red(rgb_of(first, kCell)));
    EXPECT_EQ(x_->wait_title(window_, "hue13 — mine.pal •"), "hue13 — mine.pal •");
    x_->key("ctrl+s");
    EXPECT_EQ(x_->wait_title(window_, "hue13 — mine.pal"), "hue13 — mine.pal");
    const std::string again = files_.read_file("mine.pal");
    ASSERT_EQ(again.size(), 768u);
    EXPECT_GT(static_cast<uint8_t>(again[3 * kCell]), static_cast<uint8_t>(first[3 * kCell]))
        << "the raised red is in the file";
    EXPECT_EQ(again.substr(3 * kCell + 1), first.substr(3 * kCell + 1));
    EXPECT_EQ(close_window(), 0) << "nothing unsaved: no question";
}

TEST_F(WorkWindowTest, ClosingOverChangesAsksFirstAndWithoutChangesEndsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    ASSERT_NO_FATAL_FAILURE(raise_red());
    EXPECT_EQ(x_->wait_title(window_, kUntitledChanged), kUntitledChanged);
    x_->close(window_);
    const unsigned long box = question();
    ASSERT_NE(box, 0u) << "no question over unsaved changes";
    EXPECT_FALSE(editor_->wait(0ms).has_value()) << "the editor ended without asking";
    x_->focus(box);
    x_->key("Escape"); // keep editing
    for (int i = 0; i < 500 && question(0ms) != 0; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(question(0ms), 0u) << "the question stayed";
    EXPECT_FALSE(editor_->wait(0ms).has_value()) << "keep editing ended the editor";

    // Undone back to the start palette, nothing is unsaved: closing ends it, status 0.
    x_->focus(window_);
    x_->key("ctrl+z");
    EXPECT_EQ(x_->wait_title(window_, kUntitled), kUntitled);
    EXPECT_EQ(close_window(), 0);
    EXPECT_EQ(question(0ms), 0u);
}

TEST_F(WorkWindowTest, ExitOverChangesSavesToANewNumberedFileOnEnter) {
    files_.write_file("untitled-1.pal", "taken");
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    uint32_t raised = 0;
    ASSERT_NO_FATAL_FAILURE(raised = raise_red());
    ASSERT_NO_FATAL_FAILURE(choose("Exit"));
    const unsigned long box = question();
    ASSERT_NE(box, 0u) << "no question before the editor ended";
    x_->focus(box);
    x_->key("Return");
    EXPECT_EQ(editor_->wait().value_or(-1), 0);
    ASSERT_TRUE(wait_file(files_.path("untitled-2.pal"), 768u));
    EXPECT_EQ(files_.read_file("untitled-1.pal"), "taken") << "a file was overwritten";
    std::string expected = default_palette();
    for (int k = 0; k < 3; ++k) {
        // The window shows v << 2 | v >> 4 for a 6-bit v: v is the top six bits.
        expected[static_cast<std::size_t>(3 * kCell + k)] =
            static_cast<char>((raised >> (16 - 8 * k) & 0xFF) >> 2);
    }
    EXPECT_EQ(files_.read_file("untitled-2.pal"), expected);
}

TEST_F(WorkWindowTest, ExitWithoutChangesEndsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    ASSERT_NO_FATAL_FAILURE(choose("Exit"));
    EXPECT_EQ(editor_->wait().value_or(-1), 0);
    EXPECT_EQ(question(0ms), 0u);
}

// The status line's text as the window must draw it: the project's glyphs at scale 2 in the
// second row of 16 under the picture (the tool strip is the first), two pixels right of its edge
// and one below its top (times the scale), ink in light grey on a dark slate, 52 characters
// across.
bool shows_text(const xtest::Picture &shown, const std::string &text,
                const tools::GlyphSheet &font) {
    constexpr int kScale = 2, kTop = 496, kMarginX = 2, kMarginY = 1;
    constexpr uint32_t kInk = 0xE8E8E8, kBackground = 0x2C3036;
    if (shown.w != 640 || shown.h != 512) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int left = (kMarginX + 6 * static_cast<int>(i)) * kScale;
        for (int y = 0; y < 6 * kScale; ++y) {
            for (int x = 0; x < 6 * kScale; ++x) {
                const bool ink =
                    font.pixel(static_cast<unsigned char>(text[i]), x / kScale, y / kScale);
                if (shown.at(left + x, kTop + kMarginY * kScale + y) !=
                    (ink ? kInk : kBackground)) {
                    return false;
                }
            }
        }
    }
    return true;
}

class StatusLineTest : public WorkWindowTest {
  protected:
    void SetUp() override {
        WorkWindowTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) {
            ASSERT_EQ(tools::read_glyph_sheet(HUE13_SOURCE_DIR "/data/font6x6.txt", font_).why, "");
        }
    }
    // Waits until the line reads `text`, all 52 columns of it.
    bool wait_status(const std::string &text) {
        EXPECT_EQ(text.size(), 52u) << "a whole line: " << text;
        const auto deadline = std::chrono::steady_clock::now() + xtest::kPatience;
        do {
            if (shows_text(x_->picture(window_), text, font_)) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    tools::GlyphSheet font_;
};

// Entry 104 of the VGA's defaults is (0, 0, 28): #000071 on the screen, hue 240, value 44 %. It
// fills 50 of the 52 columns: the file's name gives way beside it.
constexpr const char *kEntry104 = "entry 104  r  0 g  0 b 28  #000071  h240 s100 v 44";

TEST_F(StatusLineTest, ReadsTheEntryUnderThePointerClearsItOutsideAndCtrlF6TurnsItOff) {
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    move(cell_middle(kCell));
    EXPECT_TRUE(wait_status(kEntry104 + std::string(2, ' ')));
    x_->park_pointer(); // out of the window: no entry under it
    EXPECT_TRUE(wait_status(std::string(44, ' ') + "untitled")) << "the entry stayed";

    x_->key("ctrl+F6");
    EXPECT_TRUE(x_->wait_size(window_, 640, 480)) << "the line off: the picture alone";
    const uint32_t cell = rgb_of(default_palette(), kCell);
    EXPECT_EQ(wait_pixel(cell_middle(kCell), cell), cell) << "the picture kept its place";
    x_->key("ctrl+F6");
    EXPECT_TRUE(x_->wait_size(window_, 640, 512));
}

// Over a strip button the line names its tool, its key and what it acts on, never the entry
// under the PC's pointer, which sits at the picture's last row while the real one is in the band.
// The strip's fifth button (sort lightness) is x 90..109 at scale 1, 184..223 in the window.
TEST_F(StatusLineTest, AStripButtonUnderThePointerIsNamedWithItsKeyAndEntries) {
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    click(cell_middle(kCell));
    EXPECT_TRUE(wait_status(kEntry104 + std::string(2, ' ')));
    x_->move(window_, 2 * 90 + 4, 487);
    EXPECT_TRUE(
        wait_status("sort lightness (Alt+L) on entry 104" + std::string(9, ' ') + "untitled"))
        << "nothing marked yet: the active colour alone";
    x_->move(window_, 2 * 2 + 4, 487); // swap
    EXPECT_TRUE(wait_status("swap (Alt+S) on entry 104" + std::string(19, ' ') + "untitled"));
}

// Colour cycling's pace is on the line while it runs, at the right end.
TEST_F(StatusLineTest, CyclingShowsItsPace) {
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    x_->park_pointer();
    x_->key("alt+y");
    EXPECT_TRUE(wait_status(std::string(30, ' ') + "untitled  cycling 10/s"));
    x_->key("alt+bracketright");
    EXPECT_TRUE(wait_status(std::string(30, ' ') + "untitled  cycling 11/s"));
    x_->key("alt+y");
    EXPECT_TRUE(wait_status(std::string(44, ' ') + "untitled")) << "off: the pace goes";
}

// A Ctrl+S that fails says why on the line: the system's words, after the file's name.
TEST_F(StatusLineTest, AFailedSaveSaysWhy) {
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    ASSERT_NO_FATAL_FAILURE(choose("Save as..."));
    x_->type("mine.pal");
    x_->key("Return");
    EXPECT_EQ(x_->wait_title(window_, "hue13 — mine.pal"), "hue13 — mine.pal");
    std::filesystem::permissions(files_.path("mine.pal"), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
    ASSERT_NO_FATAL_FAILURE(raise_red());
    x_->key("ctrl+s");
    // The name gives way at the right, keeping its end and the mark.
    EXPECT_TRUE(wait_status("mine.pal: cannot create it: Permission denied  ..l \x07"));
    EXPECT_EQ(x_->wait_title(window_, "hue13 — mine.pal •"), "hue13 — mine.pal •");
}

TEST_F(StatusLineTest, ADarkPaletteFileNamesTheKeyOfSteadyScreensUntilThePointerMovesOn) {
    files_.write_file("dark.gpl", dark_gpl()); // entries 0..15, 15 the dialogs' text among them
    ASSERT_NO_FATAL_FAILURE(open({"dark.gpl"}, true));
    const std::string hint = "Ctrl+F7: steady screen colours";
    EXPECT_TRUE(wait_status(hint + std::string(14, ' ') + "dark.gpl"));
    move(cell_middle(kCell));
    EXPECT_TRUE(wait_status(kEntry104 + std::string(2, ' '))) << "the hint stayed";
    EXPECT_EQ(close_window(), 0);

    files_.write_file("grey.gpl", "GIMP Palette\n0 0 0\n"); // entry 0 black, as it was
    ASSERT_NO_FATAL_FAILURE(open({"grey.gpl"}, true));
    EXPECT_TRUE(wait_status(std::string(44, ' ') + "grey.gpl")) << "nothing darkened, no hint";
    EXPECT_EQ(close_window(), 0);
}

TEST_F(StatusLineTest, ReadsTheFilesNameAndItsMarkAndCutsALongNameToItsEnd) {
    const std::string name = "a-palette-with-a-long-name.gpl"; // 30 characters
    files_.write_file(name, dark_gpl());                       // entry 104 keeps its default
    ASSERT_NO_FATAL_FAILURE(open({name}, true));
    // Beside an entry two columns are left: the blanks between, and no room for the name.
    move(cell_middle(kCell));
    EXPECT_TRUE(wait_status(kEntry104 + std::string("  ")));
    x_->park_pointer();
    EXPECT_TRUE(wait_status(std::string(22, ' ') + name)) << "the whole name, at the right";
    ASSERT_NO_FATAL_FAILURE(raise_red(rgb_of(default_palette(), kCell), kDark[15]));
    x_->park_pointer();
    EXPECT_TRUE(wait_status(std::string(20, ' ') + name + " \x07")) << "the mark of changes";
}

TEST_F(WorkWindowTest, FullScreenAndBackKeepsThePicturesPlaceAndSize) {
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    const xtest::Geometry before = x_->geometry(window_);
    x_->key("alt+Return");
    ASSERT_TRUE(x_->wait_size(window_, 1280, 1024)) << "full screen on the 1280 x 1024 server";
    x_->key("alt+Return");
    ASSERT_TRUE(x_->wait_size(window_, before.w, before.h));
    const xtest::Geometry after = x_->geometry(window_);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    const uint32_t cell = rgb_of(default_palette(), kCell);
    EXPECT_EQ(wait_pixel(cell_middle(kCell), cell), cell) << "the picture in its place";
    EXPECT_EQ(close_window(), 0);
}

// The Save as dialog's text over the grid (entry 15, outside cell 15) and the menu bar's text
// (entry 80), with the file-name dialog of the scenario menus open.
constexpr editor::Point kDialogText{58, 85};
constexpr editor::Point kMenuBarText{4, 4};

TEST_F(WorkWindowTest, SteadyScreensShowTheEditorsScreensInTheDefaultsAndTheCellsLive) {
    files_.write_file("dark.gpl", dark_gpl());
    ASSERT_NO_FATAL_FAILURE(open({"dark.gpl"}, true));
    const std::string defaults = default_palette();
    const editor::Point cell3 = cell_middle(3);
    ASSERT_NO_FATAL_FAILURE(choose("Save as..."));
    const Look dark[] = {{kDialogText, kDark[15], "the dialog's text in the dark palette"},
                         {cell3, kDark[3], "cell 3"}};
    const xtest::Picture off = wait_looks(dark);
    EXPECT_EQ(pixel(off, kDialogText), kDark[15]) << "steady screens are off by default";

    x_->key("ctrl+F7");
    const Look steady[] = {{kDialogText, kWhite, "the dialog's text"},
                           {kMenuBarText, rgb_of(defaults, 80), "the menu bar's text"},
                           {cell3, kDark[3], "cell 3 keeps the loaded colour"}};
    const xtest::Picture on = wait_looks(steady);
    for (const Look &l : steady) {
        EXPECT_EQ(pixel(on, l.at), l.rgb) << l.what;
    }
    EXPECT_EQ(x_->wait_title(window_, "hue13 — dark.gpl — steady screens"),
              "hue13 — dark.gpl — steady screens");
    x_->key("ctrl+F7");
    EXPECT_EQ(pixel(wait_looks(dark), kDialogText), kDark[15]) << "off again";
    x_->key("Escape");
    EXPECT_EQ(close_window(), 0);
}

TEST_F(WorkWindowTest, AfterUndoTheReadoutShowsTheValuesPutBack) {
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    // The readout beside the buttons: three numbers of up to two digits and a blank, at
    // (200, 50), (200, 60) and (200, 70), 6 pixels a character.
    const auto readout = [&](const xtest::Picture &shown) {
        std::vector<uint32_t> pixels;
        for (int y = 50; y < 76; ++y) {
            for (int x = 200; x < 218; ++x) {
                pixels.push_back(pixel(shown, {x, y}));
            }
        }
        return pixels;
    };
    const std::vector<uint32_t> first = readout(x_->picture(window_)); // entry 0's
    click(cell_middle(kCell));
    const uint32_t start = rgb_of(default_palette(), kCell);
    x_->park_pointer(); // the arrow off the cell
    ASSERT_EQ(wait_pixel(cell_middle(kCell), start), start);
    // The selection's readout drawn: changed from entry 0's, which stood before the click, and
    // the same in two frames in a row.
    std::vector<uint32_t> before;
    {
        const auto until = std::chrono::steady_clock::now() + xtest::kPatience;
        std::vector<uint32_t> last = first;
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(20ms);
            const std::vector<uint32_t> now = readout(x_->picture(window_));
            if (now != first && now == last) {
                break;
            }
            last = now;
        }
        before = last;
        ASSERT_NE(before, first) << "the click's readout was never drawn";
    }
    ASSERT_NO_FATAL_FAILURE(raise_red());
    ASSERT_NE(readout(x_->picture(window_)), before) << "the drag's number is drawn";
    x_->key("ctrl+z");
    ASSERT_EQ(wait_pixel(cell_middle(kCell), start), start);
    const auto deadline = std::chrono::steady_clock::now() + xtest::kPatience;
    while (readout(x_->picture(window_)) != before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(readout(x_->picture(window_)), before) << "the readout kept the undone value";
}

TEST_F(WorkWindowTest, CtrlSSavesToTheFileInTheTitleKeepingItsLines) {
    files_.write_file("dark.gpl", dark_gpl());
    ASSERT_NO_FATAL_FAILURE(open({"dark.gpl"}, true));
    ASSERT_NO_FATAL_FAILURE(raise_red(rgb_of(default_palette(), kCell), kDark[15]));
    EXPECT_EQ(x_->wait_title(window_, "hue13 — dark.gpl •"), "hue13 — dark.gpl •");
    x_->key("ctrl+s");
    EXPECT_EQ(x_->wait_title(window_, "hue13 — dark.gpl"), "hue13 — dark.gpl")
        << "saved: the mark is gone";
    const std::string saved = files_.read_file("dark.gpl");
    EXPECT_TRUE(saved.starts_with(dark_gpl())) << "its own 16 lines as they were: " << saved;
    EXPECT_NE(saved.find("\tIndex 104\n"), std::string::npos)
        << "the entry edited past its end is added: " << saved;
    EXPECT_EQ(close_window(), 0) << "nothing unsaved: no question";
}

TEST_F(WorkWindowTest, CtrlSWithoutAFileWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    ASSERT_NO_FATAL_FAILURE(raise_red());
    x_->key("ctrl+s");
    x_->key("ctrl+F6"); // handled after the save: the window shrinks by the line then
    ASSERT_TRUE(x_->wait_size(window_, 640, 480));
    EXPECT_EQ(x_->title(window_), kUntitledChanged);
    EXPECT_FALSE(std::filesystem::exists(files_.path("untitled.pal")));
    x_->close(window_);
    const unsigned long box = question();
    ASSERT_NE(box, 0u);
    x_->focus(box);
    x_->key("Return"); // saved to a new numbered file
    EXPECT_EQ(editor_->wait().value_or(-1), 0);
    EXPECT_TRUE(wait_file(files_.path("untitled-1.pal"), 768u));
}

// Clicks the middle one of the question's three buttons ("Quit without saving"): the message
// box gives its buttons one width and centres them, so it is at the middle of the box, in the
// row of the buttons, which stand out from the box's ground near its bottom.
void click_middle_button(xtest::XSession &x, unsigned long box) {
    const xtest::Picture shown = x.picture(box);
    ASSERT_GT(shown.w, 0);
    const int middle = shown.w / 2;
    const uint32_t ground = shown.at(middle, shown.h - 1);
    int y = shown.h - 1;
    while (y > shown.h / 2 && shown.at(middle, y) == ground) {
        --y;
    }
    ASSERT_GT(y, shown.h / 2) << "no button row in the question";
    x.click(box, middle, y - 6);
}

// Each way of stopping over changes asks the one question; Enter saves (then the editor ends),
// the middle button quits without saving, Esc keeps editing (after File, Exit: the editor starts
// again on the same colours).
TEST_F(WorkWindowTest, EveryWayOfStoppingAsksOneQuestionAndEachAnswerDoesWhatItSays) {
    enum class Way { CloseButton, AltF4, Exit };
    enum class Answer { Save, Quit, KeepEditing };
    for (const Way way : {Way::CloseButton, Way::AltF4, Way::Exit}) {
        for (const Answer answer : {Answer::KeepEditing, Answer::Save, Answer::Quit}) {
            const bool save = answer == Answer::Save;
            const std::string what = std::string(way == Way::Exit    ? "Exit"
                                                 : way == Way::AltF4 ? "Alt+F4"
                                                                     : "the close button") +
                                     (save                     ? ", Enter"
                                      : answer == Answer::Quit ? ", Quit without saving"
                                                               : ", Esc");
            std::filesystem::remove(files_.path("untitled-1.pal"));
            ASSERT_NO_FATAL_FAILURE(open({}, true));
            uint32_t raised = 0;
            ASSERT_NO_FATAL_FAILURE(raised = raise_red());
            if (way == Way::CloseButton) {
                x_->close(window_);
            } else if (way == Way::AltF4) {
                x_->key("alt+F4");
            } else {
                ASSERT_NO_FATAL_FAILURE(choose("Exit"));
            }
            const unsigned long box = question();
            ASSERT_NE(box, 0u) << what << ": no question";
            EXPECT_TRUE(x_->window_exists(kTitle)) << what << ": the editor's screen went first";
            x_->focus(box);
            if (answer == Answer::Quit) {
                ASSERT_NO_FATAL_FAILURE(click_middle_button(*x_, box)) << what;
                EXPECT_EQ(editor_->wait().value_or(-1), 0) << what;
                EXPECT_FALSE(std::filesystem::exists(files_.path("untitled-1.pal"))) << what;
                continue;
            }
            x_->key(save ? "Return" : "Escape");
            if (save) {
                EXPECT_EQ(editor_->wait().value_or(-1), 0) << what;
                EXPECT_TRUE(wait_file(files_.path("untitled-1.pal"), 768u)) << what;
                continue;
            }
            EXPECT_FALSE(editor_->wait(300ms).has_value()) << what << ": keep editing ended it";
            x_->focus(window_);
            EXPECT_EQ(wait_pixel(cell_middle(kCell), raised), raised)
                << what << ": the same colours";
            EXPECT_EQ(x_->wait_title(window_, kUntitledChanged), kUntitledChanged) << what;
            // Undone back to the start, nothing is unsaved: closing ends it without a question.
            x_->key("ctrl+z");
            EXPECT_EQ(x_->wait_title(window_, kUntitled), kUntitled) << what;
            EXPECT_EQ(close_window(), 0) << what;
            EXPECT_FALSE(std::filesystem::exists(files_.path("untitled-1.pal"))) << what;
        }
    }
}

// A save at close that fails is shown in a box of its own, naming the file and why; then the
// question comes again (offering a fresh file beside it), and nothing has ended.
TEST_F(WorkWindowTest, AFailedSaveAtCloseIsShownAndTheQuestionComesAgain) {
    std::filesystem::create_directory(files_.path("gone"));
    files_.write_file("gone/mine.pal", default_palette());
    ASSERT_NO_FATAL_FAILURE(open({"gone/mine.pal"}, true));
    ASSERT_NO_FATAL_FAILURE(raise_red());
    std::filesystem::remove_all(files_.path("gone")); // the file's folder is no more
    x_->close(window_);
    const unsigned long box = question();
    ASSERT_NE(box, 0u) << "no question over unsaved changes";
    x_->focus(box);
    x_->key("Return"); // save to gone/mine.pal
    const unsigned long notice = x_->find_titled("hue13 — not saved");
    ASSERT_NE(notice, 0u) << "the failed save was not shown";
    EXPECT_FALSE(editor_->wait(0ms).has_value()) << "the editor ended over a failed save";
    x_->focus(notice);
    x_->key("Return");
    ASSERT_TRUE(x_->wait_gone("hue13 — not saved")) << "the notice stayed";
    const unsigned long again = question();
    ASSERT_NE(again, 0u) << "no second question after the failed save";
    x_->focus(again);
    x_->key("Escape"); // keep editing
    EXPECT_FALSE(editor_->wait(300ms).has_value()) << "keep editing ended it";
    EXPECT_FALSE(std::filesystem::exists(files_.path("gone"))) << "nothing was made for it";
    EXPECT_NE(files_.read_file("stderr.txt").find("gone/mine.pal"), std::string::npos)
        << "the failure is said on standard error too";
}

TEST_F(WorkWindowTest, FullScreenWithoutAWindowManagerCoversTheScreenAndComesBack) {
    const xtest::Child::Options options = on_server(files_.folder(), files_.path("stderr.txt"));
    x_->park_pointer();
    editor_ = std::make_unique<xtest::Child>(
        std::vector<std::string>{test::Scenario::binary().string(), "--scale", "2", "--fullscreen"},
        options);
    ASSERT_TRUE(editor_->started());
    // At 1280 x 1024 the picture and the band under it (the tool strip and the status line, 16
    // rows at scale 1) fit at scale 4: the band 64 rows at the bottom, the picture of 1280 x 960
    // above it.
    const host_input::Layout full(1280, 1024, 1280, 1024, true, 64);
    ASSERT_EQ(full.picture(), (host_input::Rect{0, 0, 1280, 960}));
    const uint32_t cell = rgb_of(default_palette(), kCell);
    const auto at = [&](const host_input::Layout &l, editor::Point p) {
        const host_input::WindowPoint w = l.window_at({p.x, p.y});
        return std::pair{w.x, w.y};
    };
    const auto deadline = std::chrono::steady_clock::now() + xtest::kPatience;
    while (window_ == 0 && std::chrono::steady_clock::now() < deadline) {
        if (const unsigned long w = x_->find_window(kTitle, 0ms); w != 0) {
            const xtest::Picture shown = x_->picture(w);
            const auto [cx, cy] = at(full, cell_middle(kCell));
            if (shown.w == 1280 && shown.h == 1024 && shown.at(cx, cy) == cell) {
                window_ = w;
            }
        }
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_NE(window_, 0u) << "no full-screen window showing the whole picture; "
                           << files_.read_file("stderr.txt");
    constexpr uint32_t kLine = 0x2C3036;
    EXPECT_EQ(x_->picture(window_).at(640, 1010), kLine) << "the status line under the picture";
    x_->focus(window_);
    x_->key("alt+Return");
    ASSERT_TRUE(x_->wait_size(window_, 640, 512)) << "back to the window";
    x_->key("alt+Return");
    ASSERT_TRUE(x_->wait_size(window_, 1280, 1024)) << "and full screen again";
    x_->key("alt+Return");
    ASSERT_TRUE(x_->wait_size(window_, 640, 512));
    EXPECT_EQ(close_window(), 0);
}

TEST_F(WorkWindowTest, TheWindowKeepsItsMinimumAndTheLineScalesWithThePicture) {
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    x_->resize(window_, 200, 150);
    EXPECT_TRUE(x_->wait_size(window_, 320, 256))
        << "scale 1 with the tool strip and the status line, at least";
    // Opened at scale 2, made 400 x 300: the picture drops to scale 1 (2 x 256 does not fit),
    // and so does the band under it, 16 rows at the bottom (284..299) below the picture's black
    // (the picture 240 rows high, centred in the 284 above).
    x_->resize(window_, 400, 300);
    ASSERT_TRUE(x_->wait_size(window_, 400, 300));
    constexpr uint32_t kLine = 0x2C3036;
    const auto deadline = std::chrono::steady_clock::now() + xtest::kPatience;
    xtest::Picture shown;
    do {
        shown = x_->picture(window_);
        if (shown.w == 400 && shown.h == 300 && shown.at(200, 299) == kLine &&
            shown.at(200, 283) == kBlack) {
            break;
        }
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < deadline);
    ASSERT_EQ(shown.w, 400);
    ASSERT_EQ(shown.h, 300);
    EXPECT_EQ(shown.at(200, 299), kLine) << "the status line at the bottom";
    EXPECT_EQ(shown.at(200, 283), kBlack) << "the band is no higher than 16 rows";
    EXPECT_EQ(close_window(), 0);
}

} // namespace
