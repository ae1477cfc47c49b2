// tests/app/app_fixture.h — the editor's pieces on a freshly powered machine in mode 13h.
//
// A font whose glyphs all differ, so the text on the screen can be read back cell by cell, and
// helpers to read pixels, cells and the colour registers.
#pragma once

#include "app/editor.h"
#include "gfx/font.h"
#include "gfx/graphics.h"
#include "gfx/palette.h"
#include "input/mouse.h"
#include "menu/menus.h"
#include "pc/machine.h"
#include "pc/services.h"
#include "support/step_host.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace apptest {

inline constexpr int kGlyph = 6;

// Glyph c sets the pixels 0..7 of its first rows as the bits of c, and pixel 8 always: every
// glyph differs from every other, the blank included.
inline bool distinct_glyph_pixel(int code, int x, int y) {
    int k = y * kGlyph + x;
    if (k < 8) {
        return (code >> k) & 1;
    }
    return k == 8;
}

inline void install_distinct_font() {
    unload_font();
    xfontsize = kGlyph;
    yfontsize = kGlyph;
    font = static_cast<uint8_t **>(mem_alloc(256 * sizeof(uint8_t *)));
    for (int c = 0; c < 256; ++c) {
        auto *g = static_cast<uint8_t *>(mem_alloc(kGlyph * kGlyph + 2));
        g[0] = kGlyph;
        g[1] = kGlyph;
        for (int y = 0; y < kGlyph; ++y) {
            for (int x = 0; x < kGlyph; ++x) {
                g[2 + y * kGlyph + x] = distinct_glyph_pixel(c, x, y) ? 1 : 0;
            }
        }
        font[c] = g;
    }
}

inline uint8_t pixel(int x, int y) {
    return pc::machine().video().pixels()[y * 320 + x];
}

inline std::vector<uint8_t> screen() {
    auto p = pc::machine().video().pixels();
    return {p.begin(), p.end()};
}

inline pc::Registers registers() {
    pc::Registers r{};
    auto d = pc::machine().dac().registers();
    std::copy(d.begin(), d.end(), r.begin());
    return r;
}

// The character drawn in the given colour on the given background in the cell at (x, y), or '?'
// for none.
inline char cell_text(int x, int y, uint8_t colour = 127, uint8_t background = 0) {
    for (int c = 0; c < 256; ++c) {
        bool all = true;
        for (int gy = 0; gy < kGlyph && all; ++gy) {
            for (int gx = 0; gx < kGlyph && all; ++gx) {
                uint8_t want = distinct_glyph_pixel(c, gx, gy) ? colour : background;
                all = pixel(x + gx, y + gy) == want;
            }
        }
        if (all) {
            return static_cast<char>(c);
        }
    }
    return '?';
}

// n cells of text from (x, y).
inline std::string text_at(int x, int y, int n, uint8_t colour = 127, uint8_t background = 0) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += cell_text(x + i * kGlyph, y, colour, background);
    }
    return s;
}

inline void set_register(uint8_t i, uint8_t r, uint8_t g, uint8_t b) {
    pal[3 * i] = r;
    pal[3 * i + 1] = g;
    pal[3 * i + 2] = b;
    set_palette(reinterpret_cast<const int8_t *>(pal));
}

// True when the message box with one button and this title is on the screen: the panel (colour
// 20) at the middle of the screen and the title in colour 15 on it.
inline bool message_shown(const std::string &title) {
    int titlewidth = static_cast<int>(title.size() + 2) * kGlyph;
    int x = 160 - titlewidth / 2 + kGlyph;
    return pixel(160, 99) == 20 && text_at(x, 91, static_cast<int>(title.size()), 15, 20) == title;
}

// Entry k of menu m of the menu table, as the menu file would give it.
inline void set_item(int m, int k, const char *text) {
    std::strncpy(reinterpret_cast<char *>(menu[m][k]), text, 19);
    menu[m][k][19] = 0;
}

// The calls of the call log that `wanted` picks, as their descriptions.
template <typename Wanted> std::vector<std::string> described_calls(Wanted wanted) {
    std::vector<std::string> out;
    for (const pc::Call &call : pc::machine().call_log().calls()) {
        if (wanted(call)) {
            out.push_back(pc::describe(call));
        }
    }
    return out;
}

// Turns the machine's call log on, afresh.
inline void start_call_log() {
    pc::machine().call_log().start(pc::machine().video().pixels());
}

// The cursor calls and the screen writes of the call log, in order, as the words "hide", "show"
// and "draw" (one "draw" for the writes between two cursor calls), separated by blanks.
inline std::string cursor_and_drawing() {
    std::string out;
    std::string last;
    for (const pc::Call &call : pc::machine().call_log().calls()) {
        std::string word;
        if (call.service == pc::Service::kScreenWritten) {
            word = "draw";
        } else if (call.service == pc::Service::kMouse && call.function == 1) {
            word = "show";
        } else if (call.service == pc::Service::kMouse && call.function == 2) {
            word = "hide";
        }
        if (word.empty() || (word == "draw" && last == "draw")) {
            continue;
        }
        out += (out.empty() ? "" : " ") + word;
        last = word;
    }
    return out;
}

// The machine after power-on in mode 13h with the mouse reset, and the editor's state as the
// main loop has it once it started: nothing selected (both indices 0) and pal a copy of the
// colour registers.
class Editor : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::machine().power_on();
        initscrn(19);
        initmouse();
        install_distinct_font();
        activecolour = 0;
        range_marker = 0;
        done = 0;
        std::memcpy(pal, pc::machine().dac().registers().data(), 768);
    }
    void TearDown() override { unload_font(); }
};

// The same, working in a fresh folder of its own (removed afterwards).
class EditorInFolder : public Editor {
  protected:
    void SetUp() override {
        Editor::SetUp();
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        Editor::TearDown();
    }
    test::TempFolder temp_{"app"};
    const std::filesystem::path folder_ = temp_.path();

  private:
    std::filesystem::path old_;
};

} // namespace apptest
