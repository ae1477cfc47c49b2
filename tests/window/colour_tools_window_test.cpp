// The colour tools in the editor's window, worked as a person works them: a strip button, a tool
// key, the typed value, and colour cycling, which changes the screen and never the registers.
#include "tests/window/editor_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace editor_window;

// Two entries of the VGA's defaults that differ: 1 is (0, 0, 42), 4 is (42, 0, 0).
constexpr int kActive = 1, kMarker = 4;

class ToolWindowTest : public EditorWindowTest {
  protected:
    // Opens the window with its band and marks the range: kActive picked, kMarker marked.
    void open_marked() {
        ASSERT_NO_FATAL_FAILURE(open({}, true));
        click(cell_middle(kActive));
        click(cell_middle(kMarker), 3);
        // The marker's frame (entry 63) shows when both clicks were taken.
        const editor::Point frame = cell_corner(kMarker);
        const uint32_t pink = rgb_of(default_palette(), 63);
        ASSERT_EQ(wait_pixel({frame.x + 4, frame.y}, pink), pink) << "the marker's frame";
    }
    // A click on the strip button whose label starts at `left` pixels (at scale 1) in the band's
    // first row, 480..495 in the window at scale 2.
    void click_strip(int left) { x_->click(window_, 2 * left + 4, 487); }
    uint32_t default_rgb(int i) const { return rgb_of(default_palette(), i); }
    // The next `count` colours the screen pixel shows, each as it changes to it.
    std::vector<uint32_t> colours_in_turn(editor::Point p, std::size_t count) {
        std::vector<uint32_t> seen;
        const auto deadline = std::chrono::steady_clock::now() + xtest::kPatience;
        std::optional<uint32_t> last;
        while (seen.size() < count && std::chrono::steady_clock::now() < deadline) {
            const xtest::Picture shown = x_->picture(window_);
            if (shown.w == 640) {
                const uint32_t now = pixel(shown, p);
                if (last && now != *last) {
                    seen.push_back(now);
                }
                last = now;
            }
            std::this_thread::sleep_for(5ms);
        }
        return seen;
    }
    // Saves the palette as `name` through the menu and reads it back.
    std::string saved(const std::string &name) {
        choose("Save as...");
        x_->type(name);
        x_->key("Return");
        EXPECT_TRUE(wait_file(files_.path(name), 768u)) << name;
        return files_.read_file(name);
    }
};

// The strip's first button is swap (x 2..21 at scale 1), its third reverse (x 46..65).
TEST_F(ToolWindowTest, AStripButtonAndAToolKeyChangeTheRegistersAsTheirCommands) {
    ASSERT_NO_FATAL_FAILURE(open_marked());
    click_strip(2); // swap: entries 1 and 4 trade colours
    EXPECT_EQ(wait_pixel(cell_middle(kActive), default_rgb(kMarker)), default_rgb(kMarker));
    EXPECT_EQ(wait_pixel(cell_middle(kMarker), default_rgb(kActive)), default_rgb(kActive));
    x_->key("alt+r"); // reverse 1..4: 4's colour (now entry 1's first) back to 4, 2 and 3 trade
    EXPECT_EQ(wait_pixel(cell_middle(2), default_rgb(3)), default_rgb(3)) << "reverse by its key";
    EXPECT_EQ(wait_pixel(cell_middle(kActive), default_rgb(kActive)), default_rgb(kActive));
    x_->key("ctrl+z"); // one undo step per tool: back to after the swap
    EXPECT_EQ(wait_pixel(cell_middle(2), default_rgb(2)), default_rgb(2)) << "undo";
    EXPECT_EQ(wait_pixel(cell_middle(kActive), default_rgb(kMarker)), default_rgb(kMarker));

    std::string want = default_palette();
    want.replace(3 * kActive, 3, default_palette().substr(3 * kMarker, 3));
    want.replace(3 * kMarker, 3, default_palette().substr(3 * kActive, 3));
    EXPECT_EQ(saved("swapped.pal"), want) << "the registers as `swap` leaves them";
}

TEST_F(ToolWindowTest, TheTypedValueSetsTheActiveColourAndEscLeavesIt) {
    ASSERT_NO_FATAL_FAILURE(open_marked());
    x_->key("alt+v");
    x_->type("#FF8000");
    x_->key("Return");
    // (63, 32, 0) as the DAC drives it; the swatch shows the active colour too.
    constexpr uint32_t kOrange = 0xFF8200;
    EXPECT_EQ(wait_pixel(cell_middle(kActive), kOrange), kOrange) << "the cell";
    EXPECT_EQ(wait_pixel({290, 15}, kOrange), kOrange) << "the swatch";
    x_->key("alt+v");
    x_->type("1 2 3");
    x_->key("Escape"); // leaves the field: nothing set
    x_->key("alt+v");
    x_->type("10 20 30");
    x_->key("Return");
    constexpr uint32_t kTyped = 0x285179; // (10, 20, 30)
    EXPECT_EQ(wait_pixel(cell_middle(kActive), kTyped), kTyped) << "numbers 0..63";
    x_->key("ctrl+z");
    EXPECT_EQ(wait_pixel(cell_middle(kActive), kOrange), kOrange) << "Esc set nothing";
}

// A click on the status line's #RRGGBB (columns 27 to 33 of its row, 496..511 at scale 2) opens
// the field as Alt+V does.
TEST_F(ToolWindowTest, AClickOnTheStatusLinesHexOpensTheTypedValue) {
    ASSERT_NO_FATAL_FAILURE(open_marked());
    x_->click(window_, 2 * (2 + 6 * 30), 503);
    x_->type("0 63 0");
    x_->key("Return");
    EXPECT_EQ(wait_pixel(cell_middle(kActive), 0x00FF00), 0x00FF00u);
}

// The Esc that leaves the typed value is the window's: it reaches the PC in no way, so the
// text-entry box opened next (which an Esc cancels) stays open.
TEST_F(ToolWindowTest, TheEscThatLeavesTheTypedValueNeverReachesTheEditor) {
    ASSERT_NO_FATAL_FAILURE(open_marked());
    x_->key("alt+v");
    x_->type("1 2 3");
    x_->key("Escape");
    std::this_thread::sleep_for(100ms);
    const xtest::Picture before = x_->picture(window_);
    // The screen's rows 80..119 across, where the box opens, as they were before it.
    const auto box_shown = [&] {
        const xtest::Picture now = x_->picture(window_);
        int differ = 0;
        for (int y = 80; y < 120; ++y) {
            for (int x = 40; x < 280; ++x) {
                differ += pixel(now, {x, y}) != pixel(before, {x, y}) ? 1 : 0;
            }
        }
        return differ > 500;
    };
    const auto wait_box = [&](bool shown) {
        const auto deadline = std::chrono::steady_clock::now() + xtest::kPatience;
        while (box_shown() != shown && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        return box_shown() == shown;
    };
    ASSERT_NO_FATAL_FAILURE(choose("Load"));
    ASSERT_TRUE(wait_box(true)) << "the box did not open";
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(box_shown()) << "an Esc closed the box";
    x_->key("Escape"); // the person's own Esc is the editor's
    EXPECT_TRUE(wait_box(false)) << "the box stayed after the person's Esc";
}

TEST_F(ToolWindowTest, CyclingChangesTheScreenButNotTheRegisters) {
    ASSERT_NO_FATAL_FAILURE(open_marked());
    // Two steps a second, slow enough that each step is seen: the range turns one entry up a
    // step, so entry 1's cell shows the colours of 4, 3, 2 and its own in turn.
    for (int i = 0; i < 8; ++i) {
        x_->key("alt+bracketleft");
    }
    x_->key("alt+y");
    EXPECT_EQ(colours_in_turn(cell_middle(kActive), 5),
              (std::vector<uint32_t>{default_rgb(4), default_rgb(3), default_rgb(2), default_rgb(1),
                                     default_rgb(4)}));
    EXPECT_EQ(saved("cycling.pal"), default_palette()) << "cycling changed the registers";
    x_->key("alt+y");
    EXPECT_EQ(wait_pixel(cell_middle(kActive), default_rgb(kActive)), default_rgb(kActive))
        << "stopped, the view is the registers' again";
    EXPECT_EQ(wait_pixel(cell_middle(kMarker), default_rgb(kMarker)), default_rgb(kMarker));
}

// The eyedropper: a picture whose left half is entry 9 and right half entry 40, shown in the
// preview. A left press on it makes its entry the active colour, a right press marks it, as
// clicks on their grid cells do; the preview's title reads the entry under the pointer and how
// many pixels use it.
TEST_F(ToolWindowTest, APressInThePreviewPicksThatEntryAsAClickOnItsCellDoes) {
    std::string picture;
    for (int y = 0; y < 200; ++y) {
        picture += std::string(160, char{9}) + std::string(160, char{40});
    }
    files_.write_file("halves.raw", picture);
    ASSERT_NO_FATAL_FAILURE(open({"--preview", "halves.raw"}));
    const unsigned long preview = x_->find_window("hue13 preview.*halves.raw");
    ASSERT_NE(preview, 0u);
    // Two windows of 640 do not fit beside each other here: the preview goes below the editor,
    // so that it covers none of what is looked at.
    const xtest::Geometry editor = x_->geometry(window_);
    x_->xdotool({"windowmove", std::to_string(preview), "0", std::to_string(editor.y + 500)});
    const xtest::Geometry g = x_->geometry(preview);
    x_->move(preview, g.w / 4, g.h / 2);
    const std::string title = "hue13 preview - halves.raw - entry 9, 32000 pixels";
    EXPECT_EQ(x_->wait_title(preview, title), title);
    x_->click(preview, g.w / 4, g.h / 2);
    EXPECT_EQ(wait_pixel({290, 15}, default_rgb(9)), default_rgb(9)) << "the swatch: entry 9";
    const editor::Point frame = cell_corner(9);
    const uint32_t yellow = rgb_of(default_palette(), kActiveFrame);
    EXPECT_EQ(wait_pixel({frame.x + 4, frame.y}, yellow), yellow) << "entry 9 framed as active";
    x_->click(preview, 3 * g.w / 4, g.h / 2, 3);
    const editor::Point marked = cell_corner(40);
    const uint32_t pink = rgb_of(default_palette(), 63);
    EXPECT_EQ(wait_pixel({marked.x + 4, marked.y}, pink), pink) << "entry 40 marked";

    // Alt+E: only the entries the picture uses keep their colours on the screen.
    x_->key("alt+e");
    EXPECT_EQ(wait_pixel(cell_middle(2), kBlack), kBlack) << "entry 2 is not in the picture";
    EXPECT_EQ(wait_pixel(cell_middle(9), default_rgb(9)), default_rgb(9)) << "entry 9 is";
    x_->key("alt+e");
    EXPECT_EQ(wait_pixel(cell_middle(2), default_rgb(2)), default_rgb(2)) << "all again";
}

// A recording holds each tool and undo as its script line: the replay comes to the registers
// the window had.
TEST_F(ToolWindowTest, ARecordingOfToolsReplaysToTheSameRegisters) {
    ASSERT_NO_FATAL_FAILURE(open({"--record", "tools.txt"}, true));
    click(cell_middle(kActive));
    click(cell_middle(kMarker), 3);
    x_->key("alt+s");
    x_->key("alt+n");
    x_->key("ctrl+z");
    x_->key("alt+g");
    const std::string registers = saved("window.pal");
    ASSERT_NE(registers, default_palette()) << "the tools changed nothing";
    EXPECT_EQ(close_window(), 0);
    const std::string recording = files_.read_file("tools.txt");
    for (const char *line : {"\nswap\n", "\nnegative\n", "\nundo\n", "\ngrey\n"}) {
        EXPECT_NE(recording.find(line), std::string::npos) << line << " in\n" << recording;
    }
    // The replay looks before the recorded close, while the editor still shows its colours (once
    // it ends it sets the text mode back, and that mode's registers).
    const std::string replay_script = recording.substr(0, recording.rfind("quit\n"));
    const test::RunResult replay =
        files_.run_script(replay_script + "dump replayed.bin\n", "tools.txt");
    EXPECT_EQ(replay.status, 4) << replay.err;
    EXPECT_EQ(files_.read_file("replayed.bin").substr(64000), registers);
}

// Ctrl+F8: the active colour's light ramp as a view. White (15) darkens through the VGA's greys,
// never through green (2); the registers stay as they were.
TEST_F(ToolWindowTest, TheLightRampKeepsItsEntriesAloneInColourAndChangesNoRegister) {
    ASSERT_NO_FATAL_FAILURE(open({}, true));
    click(cell_middle(15));
    const uint32_t yellow = rgb_of(default_palette(), kActiveFrame);
    const editor::Point frame = cell_corner(15);
    ASSERT_EQ(wait_pixel({frame.x + 4, frame.y}, yellow), yellow) << "entry 15 active";
    x_->move(window_, 600, 300); // the pointer off the cells looked at
    x_->key("ctrl+F8");
    EXPECT_EQ(wait_pixel(cell_middle(2), kBlack), kBlack) << "green is no shade of white";
    EXPECT_EQ(wait_pixel(cell_middle(15), default_rgb(15)), default_rgb(15)) << "white is";
    EXPECT_EQ(wait_pixel(cell_middle(24), default_rgb(24)), default_rgb(24)) << "a grey is";
    EXPECT_EQ(saved("ramp.pal"), default_palette()) << "the view changed the registers";
    x_->key("ctrl+F8");
    EXPECT_EQ(wait_pixel(cell_middle(2), default_rgb(2)), default_rgb(2)) << "all again";
}

} // namespace
