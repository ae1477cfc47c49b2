// The editor itself in a window on a private X server, worked with real X pointer and key
// events as a person works it, and checked by what it saves and what the window shows.
//
// The tests of one run share an Xvfb of their own (under ctest each test is a process with its
// own display); each runs the built hue13 in a fresh folder holding the start-up files.
// Input is queued by the window host and handed to the editor one step at a time when it waits,
// so the test can send a whole sequence at once; it waits only where the host's behaviour
// depends on the editor's state (a drag needs the cursor hidden before the mouse moves) and for
// the results it checks. The positions of the menus and buttons follow the start-up files.
#include "tests/window/editor_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>

namespace {

using namespace editor_window;

// Select a colour, raise its red by dragging the red button, save the palette through the menu,
// and leave by the menu.
TEST_F(EditorWindowTest, AColourRaisedByADragIsSavedAndShown) {
    constexpr int kEntry = 104; // (0, 0, 28): room for red to rise; no colour of the editor's own
    ASSERT_NO_FATAL_FAILURE(open());
    click(cell_middle(kEntry));
    const editor::Point corner = cell_corner(kEntry);
    const editor::Point top{corner.x + 4, corner.y}; // on the grid line above the cell
    const uint32_t frame = rgb_of(default_palette(), kActiveFrame);
    ASSERT_EQ(wait_pixel(top, frame), frame) << "the active colour's frame";

    ASSERT_NO_FATAL_FAILURE(drag_button(0, 6, 20)); // 120 window rows: 50 screen rows, 100 mickeys
    ASSERT_NO_FATAL_FAILURE(choose("Save as..."));
    x_->type("raised.pal");
    x_->key("Return");
    ASSERT_TRUE(wait_file(files_.path("raised.pal"), 768)) << "no palette file of 768 bytes";

    const std::string saved = files_.read_file("raised.pal");
    std::string expected = default_palette();
    const auto red = static_cast<uint8_t>(saved[3 * kEntry]);
    EXPECT_GT(red, 0) << "the drag down raised red";
    EXPECT_LE(red, 63);
    expected[3 * kEntry] = static_cast<char>(red);
    EXPECT_TRUE(saved == expected) << "only the active colour's red changed";

    // The cell, the swatch and the frame as the person sees them, once the window has caught up
    // with the editor (the box asking for the name has gone).
    const uint32_t cell = rgb_of(saved, kEntry);
    const Look looks[] = {
        {cell_middle(kEntry), cell, "the cell"},
        {{corner.x + 1, corner.y + 1}, cell, "the cell's top left pixel"},
        {{corner.x + 7, corner.y + 7}, cell, "the cell's bottom right pixel"},
        {{290, 15}, cell, "the swatch"},
        {{corner.x + 4, corner.y}, frame, "the frame above the cell"},
        {{corner.x + 4, corner.y + 8}, frame, "the frame below the cell"},
        {{corner.x, corner.y + 4}, frame, "the frame left of the cell"},
        {{corner.x + 8, corner.y + 4}, frame, "the frame right of the cell"},
        {{corner.x + 8, corner.y + 8}, frame, "the frame's corner"},
        {{corner.x + 16, corner.y + 4}, kBlack, "the next grid line, unframed"},
        {{corner.x + 4, corner.y + 16}, kBlack, "the grid line below, unframed"},
        {cell_middle(kEntry + 1), rgb_of(saved, kEntry + 1), "the next cell"},
        {cell_middle(kEntry + 16), rgb_of(saved, kEntry + 16), "the cell below"},
    };
    const xtest::Picture shown = wait_looks(looks);
    for (const auto &l : looks) {
        EXPECT_EQ(pixel(shown, l.at), l.rgb) << l.what << " at " << l.at.x << ',' << l.at.y;
    }

    ASSERT_NO_FATAL_FAILURE(choose("Exit"));
    EXPECT_EQ(editor_->wait().value_or(-1), 0);
    EXPECT_TRUE(x_->wait_gone(kTitle));
    EXPECT_EQ(files_.read_file("stderr.txt"), "");
}

// A person's session recorded with --record, ended by closing the window, replays with
// --script to the screen and colour registers the session ended with.
TEST_F(EditorWindowTest, ARecordedSessionReplaysToTheScreenItEndedWith) {
    ASSERT_NO_FATAL_FAILURE(open({"--record", "session.txt"}));
    click(cell_middle(40));
    click(cell_middle(104));
    ASSERT_NO_FATAL_FAILURE(drag_button(1, 4, 15)); // green of entry 104 raised
    ASSERT_NO_FATAL_FAILURE(choose("Load"));
    x_->type("nothing.pal");
    x_->key("Escape");
    click(cell_middle(120), 3); // the range marker
    ASSERT_NO_FATAL_FAILURE(choose("Dither"));
    ASSERT_NO_FATAL_FAILURE(choose("Save as..."));
    x_->type("end.pal");
    x_->key("Return");
    ASSERT_TRUE(wait_file(files_.path("end.pal"), 768)) << "no palette file of 768 bytes";
    x_->key("ctrl+F5"); // taken at once, of the screen as it is now
    ASSERT_TRUE(wait_file(files_.path("hue13-0001.png"))) << "no screenshot";
    EXPECT_EQ(close_window(), 0);

    const std::string live = files_.read_file("end.pal");
    EXPECT_NE(live[3 * 104 + 1], 0) << "the drag raised green";
    EXPECT_NE(live.substr(3 * 105, 3 * 15), default_palette().substr(3 * 105, 3 * 15))
        << "the dither filled 105..119";
    EXPECT_FALSE(files_.exists("nothing.pal"));

    // The script as recorded, with a dump of the end state before its last line.
    std::vector<std::string> lines = test::lines_of(files_.read_file("session.txt"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "quit") << "closing the window ends the recording";
    for (const char *line : {"press right", "mickeys", "key esc", "key enter", "key 101"}) {
        bool found = false;
        for (const auto &l : lines) {
            found = found || l.starts_with(line);
        }
        EXPECT_TRUE(found) << "no line " << line;
    }
    lines.insert(lines.end() - 1, "dump replay.dump");
    std::string script;
    for (const auto &l : lines) {
        script += l + '\n';
    }

    editor::MenuScenario replay;
    replay.write_file("session.txt", script);
    xtest::Child::Options options;
    options.folder = replay.folder();
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    options.stderr_file = replay.path("stderr.txt");
    xtest::Child host({test::Scenario::binary().string(), "--script", "session.txt"}, options);
    ASSERT_EQ(host.wait(120s).value_or(-1), 0) << replay.read_file("stderr.txt") << script;

    const test::Dump dump = replay.read_dump("replay.dump");
    ASSERT_EQ(dump.screen.size(), 64000u);
    png::IndexedImage shot;
    ASSERT_EQ(png::read_indexed(files_.path("hue13-0001.png"), shot).why, "");
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 200);
    EXPECT_TRUE(shot.pixels == dump.screen) << "the replay's screen differs from the session's";
    ASSERT_EQ(shot.palette.size(), 256u);
    int palette_differences = 0;
    for (std::size_t i = 0; i < 256; ++i) {
        const png::Rgb dac{png::vga_to_8bit(dump.dac[3 * i]), png::vga_to_8bit(dump.dac[3 * i + 1]),
                           png::vga_to_8bit(dump.dac[3 * i + 2])};
        palette_differences += shot.palette[i] == dac ? 0 : 1;
    }
    EXPECT_EQ(palette_differences, 0) << "the replay's colour registers differ";
    EXPECT_TRUE(replay.read_file("end.pal") == live) << "the replay saved another palette";
}

// The window sends the display only what each frame changed. After a session of clicks,
// drags and menus, every pixel of the window shows what a whole frame drawn from the screen
// would: display memory as the screenshot has it, the arrow over it, scaled to the window.
TEST_F(EditorWindowTest, FramesOfOnlyWhatChangedAddUpToTheWholeScreen) {
    ASSERT_NO_FATAL_FAILURE(open());
    click(cell_middle(40));
    click(cell_middle(104));
    ASSERT_NO_FATAL_FAILURE(
        drag_button(2, 3, 15)); // blue of entry 104: the cell, the swatch and the readout
    click(cell_middle(200), 3);
    ASSERT_NO_FATAL_FAILURE(choose("Dither"));
    const auto [m, k] = menus_.find("Load");
    click(menus_.title(m)); // a drop-down opened and closed again
    x_->key("Escape");
    const editor::Point rest{300, 190};
    move(rest);
    ASSERT_EQ(wait_pixel({rest.x + 1, rest.y + 5}, kWhite), kWhite) << "the arrow at rest";
    x_->key("ctrl+F5");
    ASSERT_TRUE(wait_file(files_.path("hue13-0001.png"))) << "no screenshot";

    png::IndexedImage shot;
    ASSERT_EQ(png::read_indexed(files_.path("hue13-0001.png"), shot).why, "");
    ASSERT_EQ(shot.pixels.size(), pc::kDisplayBytes);
    ASSERT_EQ(shot.palette.size(), 256u);
    std::vector<uint8_t> composed = shot.pixels;
    pc::compose_cursor(composed, rest.x, rest.y);
    frame::Palette32 palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const png::Rgb c = shot.palette[i];
        palette[i] = 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    }
    std::vector<uint32_t> argb(pc::kDisplayBytes), scaled(640 * 480);
    frame::convert(std::span<const uint8_t, pc::kDisplayBytes>(composed.data(), composed.size()),
                   palette, std::span<uint32_t, pc::kDisplayBytes>(argb));
    frame::scale_changed(std::span<const uint32_t, pc::kDisplayBytes>(argb),
                         frame::scale_map(640, 480), frame::whole_screen(), scaled);

    const xtest::Picture shown = x_->picture(window_);
    ASSERT_EQ(shown.w, 640);
    ASSERT_EQ(shown.h, 480);
    int differing = 0;
    std::optional<std::pair<int, int>> first;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (shown.at(x, y) != (scaled[static_cast<std::size_t>(y * 640 + x)] & 0xFFFFFFu)) {
                ++differing;
                first = first.value_or(std::pair{x, y});
            }
        }
    }
    EXPECT_EQ(differing, 0) << "first at window pixel " << first->first << ',' << first->second;
}

TEST_F(EditorWindowTest, WithAFontItRefusesTheWindowedEditorFailsNamingTheFile) {
    files_.write_file("6x6.blf", std::string("\x00\x06", 2) + std::string(40, '\xff'));
    xtest::Child child({test::Scenario::binary().string(), "--scale", "2"},
                       on_server(files_.folder(), files_.path("stderr.txt")));
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.wait().value_or(-1), 1);
    const std::string err = files_.read_file("stderr.txt");
    EXPECT_NE(err.find("without its font: 6x6.blf: a font of 0x6 pixel glyphs"), std::string::npos)
        << err;
}

} // namespace
