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
// band of 16 rows under the picture, two pixels right of its edge and one below its top (times
// the scale), ink in light grey on a dark slate, 52 characters across.
bool shows_text(const xtest::Picture &shown, const std::string &text,
                const tools::GlyphSheet &font) {
    constexpr int kScale = 2, kTop = 480, kMarginX = 2, kMarginY = 1;
    constexpr uint32_t kInk = 0xE8E8E8, kBackground = 0x2C3036;
    if (shown.w != 640 || shown.h != 496) {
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
            ASSERT_EQ(tools::read_glyph_sheet(HUE13_SOURCE_DIR "/data/font6x6.txt", font_), "");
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

// Entry 104 of the VGA's defaults is (0, 0, 28): #000071 on the screen.
constexpr const char *kEntry104 = "entry 104  r  0 g  0 b 28  #000071";

TEST_F(StatusLineTest, ReadsTheEntryUnderThePointerClearsItOutsideAndCtrlF6TurnsItOff) {
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    move(cell_middle(kCell));
    EXPECT_TRUE(wait_status(kEntry104 + std::string(10, ' ') + "untitled"));
    x_->park_pointer(); // out of the window: no entry under it
    EXPECT_TRUE(wait_status(std::string(44, ' ') + "untitled")) << "the entry stayed";

    x_->key("ctrl+F6");
    EXPECT_TRUE(x_->wait_size(window_, 640, 480)) << "the line off: the picture alone";
    const uint32_t cell = rgb_of(default_palette(), kCell);
    EXPECT_EQ(wait_pixel(cell_middle(kCell), cell), cell) << "the picture kept its place";
    x_->key("ctrl+F6");
    EXPECT_TRUE(x_->wait_size(window_, 640, 496));
}

TEST_F(StatusLineTest, ReadsTheFilesNameAndItsMarkAndCutsALongNameToItsEnd) {
    const std::string name = "a-palette-with-a-long-name.gpl"; // 30 characters
    files_.write_file(name, dark_gpl());                       // entry 104 keeps its default
    ASSERT_NO_FATAL_FAILURE(open({name}, true));
    // Beside an entry 18 columns are left: two blanks, "..", the name's last 14 characters.
    move(cell_middle(kCell));
    EXPECT_TRUE(wait_status(kEntry104 + std::string("  ..-long-name.gpl")));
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

} // namespace
