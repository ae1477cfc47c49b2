// Tests of the window host on a real (virtual) X server, driven by real X input.
//
// Each test runs the fake program (fake_program.h) in a window as its own process and reads
// what the program saw from its output. The server is started once for all of them; without
// Xvfb or xdotool they are skipped.
#include "host/script/runner.h"
#include "pc/machine.h"
#include "png/png_file.h"
#include "tests/window/fake_program.h"
#include "tests/window/window_support.h"
#include "tests/window/xserver_test.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr const char *kTitle = "hue13 - .*"; // WM_NAME, as xdotool reads it

// 8-bit colours of the fake program's registers, through v << 2 | v >> 4.
constexpr uint32_t kBackgroundRgb = 0x285179; // register 1: (10, 20, 30)
constexpr uint32_t kBodyRgb = 0xFFA200;       // register 15: (63, 40, 0)
constexpr uint32_t kBlack = 0x000000;

class WindowTest : public xtest::XServerTest {
  protected:
    // Starts the fake program in a window with these options, in the test's folder.
    void start(std::vector<std::string> args) {
        args.insert(args.begin(), WINDOW_FAKE);
        xtest::Child::Options options = on_server(folder_.path(), folder_ / "stderr.txt");
        options.pipe_stdin = true;
        program_ = std::make_unique<xtest::Child>(args, options);
        ASSERT_TRUE(program_->started());
    }

    // Starts it and waits for its window, focused, with the pointer over it.
    void open(std::vector<std::string> args) {
        start(std::move(args));
        ASSERT_TRUE(program_->wait_for("ready")) << "the program never got going";
        window_ = x_->find_window(kTitle);
        ASSERT_NE(window_, 0u) << "no window";
        x_->focus(window_);
    }

    // The program's next line, which must be `expected`.
    void expect_line(const std::string &expected) {
        const auto line = program_->read_line();
        EXPECT_EQ(line.value_or("(nothing)"), expected);
    }

    void TearDown() override {
        if (program_) {
            program_->signal(SIGTERM);
            program_->wait(5s);
        }
    }

    test::TempFolder folder_;
    std::unique_ptr<xtest::Child> program_;
    unsigned long window_ = 0;
};

TEST_F(WindowTest, WindowSizeIsTheScaleTimes320By240OrBy200WithSquarePixels) {
    struct Case {
        std::vector<std::string> args;
        int w, h;
    };
    // The band under the picture (the tool strip and the status line) adds 16 rows times the
    // scale.
    const Case cases[] = {
        {{"--scale", "2"}, 640, 512},
        {{"--scale", "2", "--no-aspect"}, 640, 432},
        {{"--scale", "2", "--no-status"}, 640, 480},
        {{"--scale", "1"}, 320, 256},
        {{}, 960, 768}, // the largest that fits a 1280x1024 screen comfortably
    };
    for (const auto &c : cases) {
        std::string what;
        for (const auto &a : c.args) {
            what += a + ' ';
        }
        ASSERT_NO_FATAL_FAILURE(open(c.args));
        const auto g = x_->geometry(window_);
        EXPECT_EQ(g.w, c.w) << what;
        EXPECT_EQ(g.h, c.h) << what;
        x_->close(window_);
        EXPECT_EQ(program_->wait().value_or(-1), 0) << what;
        EXPECT_TRUE(x_->wait_gone(kTitle)) << what;
    }
}

TEST_F(WindowTest, AClickLandsInDriverUnitsOnTheScreenPixelUnderThePointer) {
    struct Case {
        std::vector<std::string> args;
        int resize_w, resize_h; // 0: as opened
        int wx, wy;             // window position clicked
        std::string press;      // driver x (twice the screen pixel), y
    };
    const Case cases[] = {
        {{"--scale", "2"}, 0, 0, 200, 240, "press 200 100"},
        {{"--scale", "2"}, 0, 0, 639, 479, "press 638 199"},
        // A screen row is 2.4 window rows: row 21 begins in the middle of window row 50.
        {{"--scale", "2"}, 0, 0, 1, 49, "press 0 20"},
        {{"--scale", "2"}, 0, 0, 1, 50, "press 0 21"},
        {{"--scale", "2", "--no-aspect"}, 0, 0, 200, 200, "press 200 100"},
        {{"--scale", "3"}, 0, 0, 300, 360, "press 200 100"},
        // Resized wider: the picture stays at scale 2, centred between black bars.
        {{"--scale", "2"}, 800, 512, 280, 240, "press 200 100"},
        {{"--scale", "2"}, 800, 512, 20, 240, "press 0 100"}, // on the left bar: the edge
    };
    for (const auto &c : cases) {
        const std::string what =
            c.press + " from (" + std::to_string(c.wx) + ", " + std::to_string(c.wy) + ")";
        ASSERT_NO_FATAL_FAILURE(open(c.args));
        if (c.resize_w != 0) {
            x_->resize(window_, c.resize_w, c.resize_h);
            ASSERT_TRUE(x_->wait_size(window_, c.resize_w, c.resize_h)) << what;
        }
        x_->click(window_, c.wx, c.wy);
        EXPECT_EQ(program_->wait_for("press", true).value_or("(none)"), c.press) << what;
        EXPECT_EQ(program_->read_line().value_or("(none)"), "release" + c.press.substr(5)) << what;
        x_->close(window_);
        EXPECT_EQ(program_->wait().value_or(-1), 0) << what;
    }
}

// The band under the picture (the tool strip and the status line) is the window's own: a press
// there, on a button or between them, never reaches the program.
TEST_F(WindowTest, APressOnTheBandUnderThePictureIsTheHostsOwn) {
    ASSERT_NO_FATAL_FAILURE(open({"--scale", "2"}));
    x_->click(window_, 200, 487); // on the strip
    x_->click(window_, 200, 503); // on the status line
    x_->click(window_, 200, 240);
    EXPECT_EQ(program_->wait_for("press", true).value_or("(none)"), "press 200 100");
}

TEST_F(WindowTest, KeysArriveAsDosDeliversThemAndHostKeysNever) {
    ASSERT_NO_FATAL_FAILURE(open({"--scale", "2"}));
    x_->type("a");
    x_->key("Return");
    x_->key("Left");
    x_->key("ctrl+F5"); // a screenshot, not a key
    x_->key("ctrl+a");
    x_->key("F11");
    x_->key("alt+Return"); // full screen, not a key
    x_->key("shift+Tab");
    x_->key("alt+x");  // 0 and the scan code, and no "x" typed besides
    x_->key("ctrl+1"); // nothing at all
    for (const char *host_key : {"ctrl+z", "ctrl+y", "ctrl+shift+z", "ctrl+F6", "ctrl+F6"}) {
        x_->key(host_key); // the window's own: undo, redo, the status line
    }
    x_->type("Z");
    x_->type("q");
    for (const char *line : {"key 97", "key 13", "key 0", "key 75", "key 1", "key 0", "key 133",
                             "key 0", "key 15", "key 0", "key 45", "key 90", "key 113", "bye"}) {
        expect_line(line);
    }
    EXPECT_EQ(program_->wait().value_or(-1), 0);

    png::IndexedImage shot;
    ASSERT_EQ(png::read_indexed(folder_ / "hue13-0001.png", shot).why, "");
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 200);
    ASSERT_EQ(shot.palette.size(), 256u);
    EXPECT_EQ(shot.palette[fake::kBackground], (png::Rgb{40, 81, 121}));
    EXPECT_EQ(shot.pixels[100 * 320 + 160], fake::kBackground) << "no cursor in a screenshot";
}

TEST_F(WindowTest, TheCursorIsDrawnOverTheFrameInPaletteColours) {
    ASSERT_NO_FATAL_FAILURE(open({"--scale", "2"}));
    x_->move(window_, 200, 240); // the hot spot on screen pixel (100, 100)
    // Screen pixel (x, y) is window (2x .. 2x+1, 2.4y .. 2.4y+2.4): look at the middle.
    auto window_x = [](int x) { return 2 * x + 1; };
    auto window_y = [](int y) { return static_cast<int>((y + 0.5) * 2.4); };
    EXPECT_EQ(x_->wait_pixel(window_, window_x(102), window_y(105), kBodyRgb), kBodyRgb)
        << "the arrow's body is register 15";
    const xtest::Picture shown = x_->picture(window_);
    ASSERT_EQ(shown.w, 640);
    EXPECT_EQ(shown.at(window_x(100), window_y(105)), kBlack) << "its outline is register 0";
    EXPECT_EQ(shown.at(window_x(110), window_y(105)), kBackgroundRgb) << "transparent beside it";
    EXPECT_EQ(shown.at(window_x(99), window_y(105)), kBackgroundRgb) << "left of the hot spot";
    EXPECT_EQ(shown.at(window_x(50), window_y(50)), kBackgroundRgb);

    // Hidden (the counter at -1), it is not drawn; shown again, it is.
    x_->type("h");
    expect_line("key 104");
    EXPECT_EQ(x_->wait_pixel(window_, window_x(102), window_y(105), kBackgroundRgb),
              kBackgroundRgb);
    x_->type("s");
    expect_line("key 115");
    EXPECT_EQ(x_->wait_pixel(window_, window_x(102), window_y(105), kBodyRgb), kBodyRgb);

    // Ctrl+O types 15, which the program answers by setting register 15 to (15, 3, 60).
    x_->key("ctrl+o");
    expect_line("key 15");
    const uint32_t new_body = 0x3C0CF3;
    EXPECT_EQ(x_->wait_pixel(window_, window_x(102), window_y(105), new_body), new_body)
        << "the cursor changes with the palette";
}

TEST_F(WindowTest, ADragWithTheCursorHiddenIsNotStoppedByTheWindowEdge) {
    ASSERT_NO_FATAL_FAILURE(open({"--scale", "2"}));
    const xtest::Geometry g = x_->geometry(window_);
    x_->move(window_, 20, 10); // screen (10, 4): in the program's drag band
    x_->press(1);
    // Six motions of 100 window rows downwards: 600 rows, beyond the window's 480 and the
    // screen's 1024 - 282; as a CRT shows it 600 / 2.4 = 250 screen rows, 500 mickeys.
    ASSERT_NE(program_->wait_for("dragging"), std::nullopt);
    for (int i = 0; i < 6; ++i) {
        x_->move_by(0, 100);
    }
    x_->release(1);
    EXPECT_EQ(program_->wait_for("drag", true).value_or("(none)"), "drag 0 500");
    // The program put the pointer back where the drag began; the real pointer went there too,
    // to the middle of screen pixel (10, 4).
    x_->type("p");
    program_->wait_for("polls", true);
    const auto pointer = x_->pointer();
    ASSERT_TRUE(pointer.has_value());
    EXPECT_EQ(pointer->first - g.x, 21);
    EXPECT_EQ(pointer->second - g.y, 10);
}

TEST_F(WindowTest, LeavingTheWindowLetsGoOfNoButton) {
    ASSERT_NO_FATAL_FAILURE(open({"--scale", "2"}));
    const xtest::Geometry g = x_->geometry(window_);
    x_->move(window_, 200, 240);
    x_->press(1);
    EXPECT_EQ(program_->wait_for("press", true).value_or("(none)"), "press 200 100");
    x_->xdotool({"mousemove", std::to_string(g.x + g.w + 50), std::to_string(g.y + 240)});
    x_->type("p");
    expect_line("key 112"); // no release before the key
    EXPECT_TRUE(program_->read_line().value_or("").starts_with("polls"));
    x_->release(1);
    expect_line("release 638 100"); // outside, to the right: the screen's right edge
}

TEST_F(WindowTest, APreviewShowsItsPictureThroughTheDacAndClosesAlone) {
    const auto picture = folder_ / "picture.raw";
    std::ofstream(picture, std::ios::binary) << std::string(64000, char{fake::kBackground});
    ASSERT_NO_FATAL_FAILURE(open({"--scale", "1", "--preview", picture.string()}));
    const unsigned long preview = x_->find_window(std::string("hue13") + " preview.*picture.raw");
    ASSERT_NE(preview, 0u);
    const xtest::Geometry editor = x_->geometry(window_), beside = x_->geometry(preview);
    EXPECT_GE(beside.x, editor.x + editor.w) << "placed to the editor's right";
    EXPECT_EQ(x_->wait_pixel(preview, 10, 10, kBackgroundRgb), kBackgroundRgb);
    // Ctrl+A types 1: the program sets register 1 to (1, 1, 62), and the preview follows.
    x_->key("ctrl+a");
    expect_line("key 1");
    EXPECT_EQ(x_->wait_pixel(preview, 10, 10, 0x0404FB), 0x0404FBu);
    x_->close(preview);
    EXPECT_TRUE(x_->wait_gone(std::string("hue13") + " preview.*"));
    x_->type("p");
    expect_line("key 112");
    EXPECT_TRUE(program_->read_line().value_or("").starts_with("polls")) << "still running";
    x_->close(window_);
    EXPECT_EQ(program_->wait().value_or(-1), 0);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(open({"--scale", "2"}));
    x_->close(window_);
    EXPECT_EQ(program_->wait().value_or(-1), 0);
    EXPECT_TRUE(x_->wait_gone(kTitle));
    EXPECT_NE(program_->wait_for("status 0"), std::nullopt);
}

TEST_F(WindowTest, CtrlCInTheTerminalEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(open({"--scale", "2"}));
    program_->signal(SIGINT);
    EXPECT_EQ(program_->wait().value_or(-1), 0);
    EXPECT_TRUE(x_->wait_gone(kTitle));
}

TEST_F(WindowTest, TheWindowExistsOnlyWhileMode13hIsSet) {
    start({"--scale", "2", "--text-first"});
    ASSERT_NE(program_->wait_for("started"), std::nullopt);
    EXPECT_FALSE(x_->window_exists(kTitle)) << "a window in text mode";
    program_->write_line("go");
    ASSERT_NE(program_->wait_for("ready"), std::nullopt);
    window_ = x_->find_window(kTitle);
    ASSERT_NE(window_, 0u);
    x_->focus(window_);
    x_->type("m");
    ASSERT_NE(program_->wait_for("text"), std::nullopt);
    EXPECT_TRUE(x_->wait_gone(kTitle)) << "the window stayed in text mode";
    program_->write_line("go");
    ASSERT_NE(program_->wait_for("graphics"), std::nullopt);
    window_ = x_->find_window(kTitle);
    ASSERT_NE(window_, 0u) << "no window after mode 13h was set again";
    x_->focus(window_);
    x_->type("q");
    EXPECT_NE(program_->wait_for("bye"), std::nullopt);
    EXPECT_EQ(program_->wait().value_or(-1), 0);
}

TEST_F(WindowTest, AWaitingProgramIsHeldStillAndStaysResponsive) {
    ASSERT_NO_FATAL_FAILURE(open({"--scale", "2"}));
    x_->type("p");
    const auto first = program_->wait_for("polls", true);
    ASSERT_TRUE(first.has_value());
    // Left alone, a waiting program is not run again until input arrives: the host blocks
    // instead of letting it poll. (The pause only gives a spinning host the chance to show.)
    std::this_thread::sleep_for(300ms);
    x_->type("p");
    const auto second = program_->wait_for("polls", true);
    ASSERT_TRUE(second.has_value());
    const long before = std::stol(first->substr(6));
    const long after = std::stol(second->substr(6));
    EXPECT_LT(after - before, 1000) << "polls while waiting: " << after - before;
}

TEST_F(WindowTest, WithoutADisplayItSaysToUseScriptAndFails) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string named; // what the line must name
    };
    // :199 has no server (the tests' own start at :90): it must fail at once, not run unseen. An
    // empty SDL_VIDEODRIVER chooses no driver, so it changes nothing.
    const Case cases[] = {
        {{}, "DISPLAY"},
        {{{"DISPLAY", ":199"}}, ":199 named by DISPLAY"},
        {{{"DISPLAY", ":199"}, {"SDL_VIDEODRIVER", ""}}, ":199 named by DISPLAY"}};
    for (const Case &c : cases) {
        xtest::Child::Options options;
        options.folder = folder_.path();
        options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
        options.env = c.env;
        options.stderr_file = folder_ / "stderr.txt";
        xtest::Child child({WINDOW_FAKE, "--scale", "2"}, options);
        // A generous bound: a host that falls back on an unseen screen never ends by itself.
        EXPECT_EQ(child.wait(10s).value_or(-1), 1) << c.named;
        const std::vector<std::string> lines = test::read_lines(folder_ / "stderr.txt");
        ASSERT_EQ(lines.size(), 1u) << c.named;
        EXPECT_NE(lines[0].find("--script"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
    }
}

// The person's session, recorded, and the same session replayed by the script host.
TEST_F(WindowTest, ARecordedSessionReplaysToTheSameDump) {
    const auto record = folder_ / "session.txt";
    const auto shown_dump = folder_ / "window.dump";
    ASSERT_NO_FATAL_FAILURE(
        open({"--scale", "2", "--record", record.string(), "--dump", shown_dump.string()}));
    x_->click(window_, 200, 240);
    x_->click(window_, 401, 99);
    x_->move(window_, 20, 10);
    x_->press(1);
    ASSERT_NE(program_->wait_for("dragging"), std::nullopt);
    for (int i = 0; i < 3; ++i) {
        x_->move_by(3, 70);
    }
    x_->release(1);
    program_->wait_for("drag", true);
    x_->type("Hi");
    x_->key("Left");
    x_->move(window_, 600, 30);
    x_->type("q");
    ASSERT_NE(program_->wait_for("bye"), std::nullopt);
    ASSERT_EQ(program_->wait().value_or(-1), 0);

    const std::string script_text = test::read_file(record);
    for (const char *line : {"\npress left\n", "\nrelease left\n", "\nmickeys ", "\nkey 72\n",
                             "\nkey left\n", "\nkey 113\n"}) {
        EXPECT_NE(script_text.find(line), std::string::npos) << "no line" << line;
    }
    EXPECT_EQ(script_text.find("quit"), std::string::npos) << "the program ended by itself";

    const auto replayed_dump = folder_ / "replay.dump";
    fake::dump_path = replayed_dump.string();
    std::ostringstream out, err;
    script::Runner runner("session.txt", out, err);
    ASSERT_EQ(runner.add_script(script_text), "");
    pc::machine().power_on();
    EXPECT_EQ(runner.run(fake::program), script::kExitOk) << err.str();
    const std::string shown = test::read_file(shown_dump);
    EXPECT_EQ(shown.size(), 64768u);
    EXPECT_TRUE(shown == test::read_file(replayed_dump)) << script_text;
}

TEST_F(WindowTest, ARecordingEndsWithQuitWhenTheWindowIsClosed) {
    const auto record = folder_ / "session.txt";
    ASSERT_NO_FATAL_FAILURE(open({"--scale", "2", "--record", record.string()}));
    x_->click(window_, 100, 100);
    program_->wait_for("release", true);
    x_->close(window_);
    EXPECT_EQ(program_->wait().value_or(-1), 0);
    const std::vector<std::string> lines = test::read_lines(record);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "quit");
}

} // namespace
