// tests/scenarios/editor_scenario.h — reading the editor's screen from dumps, and finding its
// menus, for the scenario tests.
//
// The layout is taken from the start-up files the scenario copies (the font's glyph size, the
// menu file's titles and items, the button picture's size), so the tests follow those files.
#pragma once

#include "support/scenario.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace editor {

struct Point {
    int x = 0, y = 0;
};

inline std::string read_bytes(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The glyphs of the font file: one bit per pixel, most significant first, across glyphs.
struct Font {
    int w = 0, h = 0;
    std::vector<std::vector<bool>> glyphs;

    static Font load(const std::filesystem::path &file) {
        const std::string bytes = read_bytes(file);
        Font f;
        f.w = static_cast<uint8_t>(bytes.at(0));
        f.h = static_cast<uint8_t>(bytes.at(1));
        std::size_t bit = 0;
        for (int c = 0; c < 256; ++c) {
            std::vector<bool> g;
            for (int i = 0; i < f.w * f.h; ++i, ++bit) {
                g.push_back((static_cast<uint8_t>(bytes.at(2 + bit / 8)) >> (7 - bit % 8)) & 1);
            }
            f.glyphs.push_back(g);
        }
        return f;
    }
    static Font startup() { return load(test::Scenario::data_folder() / "6x6.blf"); }

    // True when `text` fills the cells from (x, y) in `colour` on `background`.
    bool shows(const test::Dump &d, int x, int y, const std::string &text, uint8_t colour,
               uint8_t background) const {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto &g = glyphs[static_cast<uint8_t>(text[i])];
            for (int k = 0; k < w * h; ++k) {
                uint8_t want = g[static_cast<std::size_t>(k)] ? colour : background;
                if (d.pixel(x + static_cast<int>(i) * w + k % w, y + k / w) != want) {
                    return false;
                }
            }
        }
        return true;
    }
};

// The menu file as the editor reads it (short lines): titles keep their line end.
struct Menus {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> items;
    int xf = 6, yf = 6;

    static Menus startup() {
        Menus m;
        const Font f = Font::startup();
        m.xf = f.w;
        m.yf = f.h;
        std::istringstream in(read_bytes(test::Scenario::data_folder() / "MORWA.MNU"));
        std::string line;
        std::getline(in, line);
        const int n = std::stoi(line);
        for (int i = 0; i < n; ++i) {
            std::getline(in, line);
            m.titles.push_back(line + "\n");
            std::getline(in, line);
            const int k = std::stoi(line);
            m.items.emplace_back();
            for (int j = 0; j < k; ++j) {
                std::getline(in, line);
                m.items.back().push_back(line);
            }
        }
        return m;
    }

    int h() const { return xf / 2; }
    int title_x(int i) const { // X(i)
        int x = 2;
        for (int k = 0; k < i; ++k) {
            x += xf * static_cast<int>(titles[static_cast<std::size_t>(k)].size());
        }
        return x;
    }
    int bar_right() const { return title_x(static_cast<int>(titles.size())) - h(); }
    // A point on title i: on its first letter.
    Point title(int i) const { return {title_x(i) + 1, 3}; }
    int menux(int i) const { return title_x(i) - 2 + h(); }
    int menuy() const { return yf; }
    int width(int i) const {
        std::size_t longest = 0;
        for (const auto &s : items[static_cast<std::size_t>(i)]) {
            longest = std::max(longest, s.size());
        }
        return xf * static_cast<int>(longest) + 4;
    }
    int height(int i) const {
        return yf * static_cast<int>(items[static_cast<std::size_t>(i)].size()) + 4;
    }
    // A point on item k (1-based) of menu i: items answer one row below where they are written.
    Point item(int i, int k) const {
        return {menux(i) + 3, menuy() + 2 + (k - 1) * yf + 1 + yf / 2};
    }
    // The menu and item holding `text`; {-1, -1} when there is none.
    std::pair<int, int> find(const std::string &text) const {
        for (std::size_t i = 0; i < items.size(); ++i) {
            for (std::size_t k = 0; k < items[i].size(); ++k) {
                if (items[i][k] == text) {
                    return {static_cast<int>(i), static_cast<int>(k) + 1};
                }
            }
        }
        return {-1, -1};
    }
    // Script lines choosing the item `text`: a click on its title, a click on the item.
    std::string choose(const std::string &text) const {
        auto [i, k] = find(text);
        Point t = title(i), p = item(i, k);
        return "click " + std::to_string(t.x) + ' ' + std::to_string(t.y) + "\nclick " +
               std::to_string(p.x) + ' ' + std::to_string(p.y) + '\n';
    }
};

// The two size bytes of the button picture.
inline Point button_size() {
    const std::string b = read_bytes(test::Scenario::data_folder() / "BUTTON.PIC");
    return {static_cast<uint8_t>(b.at(0)), static_cast<uint8_t>(b.at(1))};
}

// The dialog boxes in the middle of the screen, as laid out for the button texts "Okay" (one
// button) or "Okay" and "Cancel" (the text-entry box).
struct Box {
    int x1, y1, x2, y2, title_x, title_y;
};
inline Box message_box(const Font &f, const std::string &title) {
    int buttons = f.w + 5 * f.w;
    int titlewidth = (static_cast<int>(title.size()) + 2) * f.w;
    int width = std::max(buttons, titlewidth);
    int x1 = 160 - width / 2, y1 = 100 - 2 * f.h;
    return {x1, y1, x1 + width - 1, y1 + 4 * f.h - 1, 160 - titlewidth / 2 + f.w, y1 + f.h / 2};
}
inline Box text_box(const Font &f, const std::string &title) {
    int buttons = f.w + 5 * f.w + 7 * f.w;
    int titlewidth = (static_cast<int>(title.size()) + 2) * f.w;
    int width = std::max(buttons, titlewidth);
    int x1 = 160 - width / 2, y1 = 100 - 3 * f.h;
    return {x1, y1, x1 + width - 1, y1 + 6 * f.h - 1, 160 - titlewidth / 2 + f.w, y1 + f.h / 2};
}
// True when the box is on the screen: its panel (colour 20) and its title (colour 15).
inline bool shows_box(const test::Dump &d, const Font &f, const Box &b, const std::string &title) {
    return d.pixel(b.x1 + 1, b.y1 + 1) == 20 && d.pixel(b.x2 - 1, b.y2 - 1) == 20 &&
           d.pixel(b.x1, b.y1 + 1) == 22 && f.shows(d, b.title_x, b.title_y, title, 15, 20);
}
inline bool shows_message(const test::Dump &d, const Font &f, const std::string &title) {
    return shows_box(d, f, message_box(f, title), title);
}
// The "Okay" button of a message box, a point on it.
inline Point okay_of_message(const Font &f) {
    int x = 160 - (6 * f.w) / 2 + f.w;
    return {x + f.w, 100 + 2 * f.h - 1 - f.h / 2 - 1};
}

// The "Cancel" button of the text-entry box, a point on it.
inline Point cancel_of_text_box(const Font &f) {
    int x = 160 - (13 * f.w) / 2 + f.w + 4 * f.w + f.w + 3 * f.w;
    return {x, 100 + 3 * f.h - 1 - f.h / 2 - 1};
}

inline std::string at(const char *command, Point p) {
    return std::string(command) + ' ' + std::to_string(p.x) + ' ' + std::to_string(p.y) + '\n';
}

} // namespace editor
