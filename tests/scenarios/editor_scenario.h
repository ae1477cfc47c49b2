// tests/scenarios/editor_scenario.h — reading the editor's screen from dumps, and finding its
// menus, for the scenario tests.
//
// The layout of the menus and the dialogs is written out as numbers for the 6x6 font and the
// tests' own menu file, worked out by hand from how the editor lays them out; the button
// picture's size is taken from the shipped picture.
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

// The menu file of the scenario tests, in place of the shipped one, so that they do not follow
// its changes: two titles of 4 and 5 letters, each menu with 3 items, the longest of 10
// characters. With the 6x6 font its layout is the worked example of the menu bar: h = 3;
// titles at X = 2 and 32, the first answering for x up to 29 (its dark line), the second for
// x 30..65; the bar x 0..65, y 0..9. Drop-down 0 covers x 3..66, drop-down 1 x 33..96, both
// y 6..27, with items written at y 8, 14, 20 and answering in the rows 9..14, 15..20, 21..26.
inline constexpr const char *kMenuFile =
    "2\nFile\n3\nLoad\nSave as...\nExit\nRange\n3\nDither\nLoad\nSave as...\n";

struct Rect {
    int x1, y1, x2, y2;
};

struct Menus {
    Menus() {} // provided, so that a const Menus member needs no initializer
    static constexpr int kBarRight = 65, kBarBottom = 9;
    static constexpr int kTitleLight[2] = {0, 30}; // the first column of each title's zone
    static constexpr Rect kDropDown[2] = {{3, 6, 66, 27}, {33, 6, 96, 27}};
    static constexpr int kItemRow[3] = {12, 18, 24}; // a row in the middle of each item's rows
    static inline const std::vector<std::vector<std::string>> items = {
        {"Load", "Save as...", "Exit"}, {"Dither", "Load", "Save as..."}};

    // A point on title i: on its first letter.
    static Point title(int i) { return {i == 0 ? 3 : 33, 3}; }
    static Rect drop_down(int i) { return kDropDown[i]; }
    // A point on item k (1-based) of menu i.
    static Point item(int i, int k) { return {kDropDown[i].x1 + 3, kItemRow[k - 1]}; }
    // The first menu and item holding `text`; {-1, -1} when there is none.
    static std::pair<int, int> find(const std::string &text) {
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
    static std::string choose(const std::string &text) {
        auto [i, k] = find(text);
        Point t = title(i), p = item(i, k);
        return "click " + std::to_string(t.x) + ' ' + std::to_string(t.y) + "\nclick " +
               std::to_string(p.x) + ' ' + std::to_string(p.y) + '\n';
    }
    // Script lines that load or save `name`: the item chosen, the name typed, Enter.
    static std::string load(const std::string &name) {
        return choose("Load") + "type " + name + "\nkey enter\n";
    }
    static std::string save(const std::string &name) {
        return choose("Save as...") + "type " + name + "\nkey enter\n";
    }
};

// An 8-bit component to 6 bits, rounded to the nearest, as palette files are read.
inline uint8_t six_bits(int v) {
    return static_cast<uint8_t>((v * 63 + 127) / 255);
}

// A scenario folder with the start-up files and the menu file above.
class MenuScenario : public test::Scenario {
  public:
    MenuScenario() { write_file("MORWA.MNU", kMenuFile); }
};

// The two size bytes of the button picture.
inline Point button_size() {
    const std::string b = read_bytes(test::Scenario::data_folder() / "BUTTON.PIC");
    return {static_cast<uint8_t>(b.at(0)), static_cast<uint8_t>(b.at(1))};
}

// The dialog boxes the editor shows, with the 6x6 font: a one-button message box is 24 rows
// (y 88..111) and as wide as its title and a blank each side, the text-entry box 36 rows (y
// 82..117); both are centred on x = 160 and their title starts one glyph in.
struct Box {
    int x1, y1, x2, y2, title_x, title_y;
};
inline Box box_of(const std::string &title) {
    const struct {
        const char *title;
        Box box;
    } boxes[] = {
        {"Unable to open file.", {94, 88, 225, 111, 100, 91}},
        {"Unable to create file.", {88, 88, 231, 111, 94, 91}},
        {"Unable to write file.", {91, 88, 228, 111, 97, 91}},
        {"What would you like to load", {73, 82, 246, 117, 79, 85}},
        {"What would you like to save it as?", {52, 82, 267, 117, 58, 85}},
    };
    for (const auto &b : boxes) {
        if (title == b.title) {
            return b.box;
        }
    }
    ADD_FAILURE() << "no box titled \"" << title << '"';
    return {};
}
// True when the box is on the screen: its panel (colour 20), its light edge (22) and its title
// (colour 15).
inline bool shows_box(const test::Dump &d, const Font &f, const std::string &title) {
    const Box b = box_of(title);
    return d.pixel(b.x1 + 1, b.y1 + 1) == 20 && d.pixel(b.x2 - 1, b.y2 - 1) == 20 &&
           d.pixel(b.x1, b.y1 + 1) == 22 && f.shows(d, b.title_x, b.title_y, title, 15, 20);
}
// A point on the "Okay" button of a message box (x 146..174, y 101..109).
inline constexpr Point kOkayOfMessage{150, 105};
// A point on the "Cancel" button of the text-entry box (x 155..195, y 107..115).
inline constexpr Point kCancelOfTextBox{175, 111};

inline std::string at(const char *command, Point p) {
    return std::string(command) + ' ' + std::to_string(p.x) + ' ' + std::to_string(p.y) + '\n';
}

} // namespace editor
