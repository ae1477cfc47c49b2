// tests/window/editor_window.h — the editor itself in a window on a private X server.
//
// The fixture of the editor's window tests: the built hue13 in a fresh folder holding the
// start-up files, its window found once it shows the grid, and a person's input at screen pixels.
#pragma once

#include "host/frame/frame.h"
#include "host/frame/scale.h"
#include "host/input/layout.h"
#include "pc/cursor.h"
#include "pc/dac.h"
#include "png/png_file.h"
#include "scenarios/editor_scenario.h"
#include "support/scenario.h"
#include "support/vga_defaults.h"
#include "tests/window/xserver_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace editor_window {

using namespace std::chrono_literals;

constexpr const char *kTitle = "hue13 - .*"; // WM_NAME, as xdotool reads it

// The editor's screen: the grid's corner and the cell pitch, and the colours of its frames.
constexpr int kGridLeft = 20, kGridTop = 20, kCell = 8;
constexpr uint8_t kActiveFrame = 14;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// The corner of palette entry i's cell, on the grid lines.
inline editor::Point cell_corner(int i) {
    return {kGridLeft + kCell * (i % 16), kGridTop + kCell * (i / 16)};
}
inline editor::Point cell_middle(int i) {
    const editor::Point c = cell_corner(i);
    return {c.x + 4, c.y + 4};
}

// Palette entry i of 768 six-bit bytes as the window shows it.
inline uint32_t rgb_of(const std::string &palette, int i) {
    uint32_t rgb = 0;
    for (int k = 0; k < 3; ++k) {
        const auto v = static_cast<uint8_t>(palette.at(static_cast<std::size_t>(3 * i + k)));
        rgb = rgb << 8 | png::vga_to_8bit(v);
    }
    return rgb;
}

inline std::string default_palette() {
    return {test::kVgaDefaults.begin(), test::kVgaDefaults.end()};
}

// Waits until the file exists, with `size` bytes when one is given (the editor writes it while
// the test waits).
inline bool wait_file(const std::filesystem::path &file, std::optional<std::uintmax_t> size = {}) {
    const auto deadline = std::chrono::steady_clock::now() + xtest::kPatience;
    do {
        std::error_code error;
        const std::uintmax_t found = std::filesystem::file_size(file, error);
        if (!error && (!size || found == *size)) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

class EditorWindowTest : public xtest::XServerTest {
  protected:
    void SetUp() override {
        XServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (!std::filesystem::exists(test::Scenario::binary())) {
            GTEST_SKIP() << "no editor built at " << test::Scenario::binary();
        }
    }

    void TearDown() override {
        if (editor_) {
            editor_->signal(SIGTERM);
            editor_->wait(5s);
        }
    }

    // Starts the editor at scale 2 in the scenario's folder and waits until its window shows the
    // palette grid, focused.
    // Without `status_line` the window is the picture alone, 640 x 480; with the band under it
    // (the tool strip and the status line), 640 x 512.
    // `program`: the hue13 to start, the built one unless given.
    void open(std::vector<std::string> args = {}, bool status_line = false,
              const std::filesystem::path &program = test::Scenario::binary()) {
        args.insert(args.begin(), {program.string(), "--scale", "2"});
        // The arrow must not cover the pixel looked at below when the window comes up.
        x_->park_pointer();
        if (!status_line) {
            args.emplace_back("--no-status");
        }
        const int height = status_line ? 512 : 480;
        const xtest::Child::Options options = on_server(files_.folder(), files_.path("stderr.txt"));
        editor_ = std::make_unique<xtest::Child>(args, options);
        ASSERT_TRUE(editor_->started());
        // The window that counts is the one that comes to show the grid, 320 x 240 times 2 as a
        // CRT shows it (SDL may make a window of the title more than once).
        layout_ = host_input::Layout(640, height, 640, height, true, height - 480);
        const uint32_t cell = rgb_of(default_palette(), 104);
        const auto deadline = std::chrono::steady_clock::now() + xtest::kPatience;
        do {
            if (const unsigned long w = x_->find_window(kTitle, 0ms); w != 0) {
                const xtest::Picture shown = x_->picture(w);
                if (shown.w == 640 && shown.h == height && pixel(shown, cell_middle(104)) == cell) {
                    window_ = w;
                    break;
                }
            }
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < deadline);
        ASSERT_NE(window_, 0u) << "no window of 640 x " << height << " showing the grid; "
                               << files_.read_file("stderr.txt");
        x_->focus(window_);
    }

    // The window position in the middle of a screen pixel.
    int wx(editor::Point p) const { return layout_.window_at({p.x, p.y}).x; }
    int wy(editor::Point p) const { return layout_.window_at({p.x, p.y}).y; }

    void move(editor::Point p) { x_->move(window_, wx(p), wy(p)); }
    void click(editor::Point p, int button = 1) { x_->click(window_, wx(p), wy(p), button); }
    uint32_t wait_pixel(editor::Point p, uint32_t rgb) {
        return x_->wait_pixel(window_, wx(p), wy(p), rgb);
    }
    // Waits until the screen pixel no longer shows `rgb`; whether it stopped.
    bool wait_pixel_not(editor::Point p, uint32_t rgb) {
        const auto deadline = std::chrono::steady_clock::now() + xtest::kPatience;
        do {
            const xtest::Picture shown = x_->picture(window_);
            if (shown.w == 640 && pixel(shown, p) != rgb) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    uint32_t pixel(const xtest::Picture &shown, editor::Point p) const {
        return shown.at(wx(p), wy(p));
    }

    // What a screen pixel should show.
    struct Look {
        editor::Point at;
        uint32_t rgb;
        const char *what;
    };
    // Waits until the window shows all of `looks` at once; the last picture seen.
    xtest::Picture wait_looks(std::span<const Look> looks) {
        const auto deadline = std::chrono::steady_clock::now() + xtest::kPatience;
        xtest::Picture shown;
        do {
            shown = x_->picture(window_);
            if (shown.w == 640 && std::ranges::all_of(looks, [&](const Look &l) {
                    return pixel(shown, l.at) == l.rgb;
                })) {
                break;
            }
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return shown;
    }

    // A menu item chosen as a person does: a click on its title, a click on the item.
    void choose(const std::string &item) {
        const auto [m, k] = menus_.find(item);
        ASSERT_GE(m, 0) << "no menu item " << item;
        click(menus_.title(m));
        click(menus_.item(m, k));
    }

    // A drag on colour button b (0 red, 1 green, 2 blue): pressed on its middle, moved down in
    // `steps` motions of `rows` window rows, released. The mouse moves only once the editor has
    // hidden the cursor: then the host follows the mouse's own motion, not the pointer's.
    // `arrow`: the colour of the arrow's body (entry 15) in the palette shown.
    void drag_button(int b, int steps, int rows, uint32_t arrow = kWhite) {
        const editor::Point size = editor::button_size();
        const editor::Point middle{160 + 10 * b + size.x / 2, 20 + size.y / 2};
        // Under the arrow's body, two rows below its hot spot: the button's face once it is gone.
        const editor::Point body{middle.x + 1, middle.y + 2};
        move(middle);
        ASSERT_EQ(wait_pixel(body, arrow), arrow) << "the arrow over the button";
        x_->press(1);
        ASSERT_TRUE(wait_pixel_not(body, arrow)) << "the cursor stayed during the drag";
        for (int i = 0; i < steps; ++i) {
            x_->move_by(0, rows);
        }
        x_->release(1);
        EXPECT_EQ(wait_pixel(body, arrow), arrow) << "the arrow back where the drag began";
    }

    // Closes the editor's window and waits for it to end; its exit status.
    int close_window() {
        x_->close(window_);
        const int status = editor_->wait().value_or(-1);
        EXPECT_TRUE(x_->wait_gone(kTitle));
        return status;
    }

    editor::MenuScenario files_;
    editor::Menus menus_;
    std::unique_ptr<xtest::Child> editor_;
    unsigned long window_ = 0;
    host_input::Layout layout_;
};

} // namespace editor_window
