// tests/dialog/dialog_fixture.h — a mode-13h screen filled with a pattern, the 6x6 test font and a
// visible mouse cursor, as the dialogs' callers leave them; a painter for the picture a dialog
// should show, and a reader for the text field.
#pragma once

#include "gfx/font.h"
#include "gfx/graphics.h"
#include "input/mouse.h"
#include "pc/machine.h"
#include "support/step_host.h"
#include "support/test_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test {

using Screen = std::vector<uint8_t>;

// Colours 100..199, none of which a dialog draws, so every pixel it leaves alone is visible.
inline uint8_t pattern(int x, int y) {
    return static_cast<uint8_t>(100 + (3 * x + 7 * y) % 100);
}

inline Screen screen_copy() {
    return Screen(vmem, vmem + pc::kDisplayBytes);
}

struct Rect {
    int x1, y1, x2, y2;
};

// A button as the dialog should draw it: its rectangle and its label.
struct ButtonSpan {
    Rect rect;
    std::string label;
};

// The picture of a dialog, painted from the rectangles and positions it should have.
class Picture {
  public:
    explicit Picture(Screen screen) : pixels_(std::move(screen)) {}

    uint8_t &at(int x, int y) { return pixels_[static_cast<std::size_t>(y * 320 + x)]; }
    const Screen &pixels() const { return pixels_; }

    // Light top row and left column, dark bottom row and right column, face 20; the top-right
    // and bottom-left corner pixels keep what was under them.
    void raised(Rect r) {
        for (int y = r.y1; y <= r.y2; ++y) {
            for (int x = r.x1; x <= r.x2; ++x) {
                if ((x == r.x2 && y == r.y1) || (x == r.x1 && y == r.y2)) {
                    continue;
                }
                if (y == r.y1 || x == r.x1) {
                    at(x, y) = 22;
                } else if (y == r.y2 || x == r.x2) {
                    at(x, y) = 18;
                } else {
                    at(x, y) = 20;
                }
            }
        }
    }
    // The set pixels of the test glyphs in colour 15; the clear ones left as they are.
    void text(int x, int y, const std::string &s) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            for (int gy = 0; gy < 6; ++gy) {
                for (int gx = 0; gx < 6; ++gx) {
                    if (test_glyph_pixel(static_cast<unsigned char>(s[i]), gx, gy, 6, 6)) {
                        at(x + 6 * static_cast<int>(i) + gx, y + gy) = 15;
                    }
                }
            }
        }
    }
    // An empty sunken field: black from textx1 - 1 to textx2 + 1 and texty - 1 to texty + 7, a
    // dark edge along its top and left, a light one along its bottom and right.
    // The raised box, its raised buttons with their labels, and the title.
    void dialog(Rect box, const std::vector<ButtonSpan> &buttons, int title_x, int title_y,
                const std::string &title) {
        raised(box);
        for (const auto &b : buttons) {
            raised(b.rect);
            text(b.rect.x1 + 2, b.rect.y1 + 1, b.label);
        }
        text(title_x, title_y, title);
    }

    void field(int textx1, int textx2, int texty) {
        for (int x = textx1 - 2; x <= textx2 + 1; ++x) {
            at(x, texty - 2) = 18;
        }
        for (int y = texty - 2; y <= texty + 7; ++y) {
            at(textx1 - 2, y) = 18;
        }
        for (int x = textx1 - 1; x <= textx2 + 2; ++x) {
            at(x, texty + 8) = 22;
        }
        for (int y = texty - 1; y <= texty + 8; ++y) {
            at(textx2 + 2, y) = 22;
        }
        for (int y = texty - 1; y <= texty + 7; ++y) {
            for (int x = textx1 - 1; x <= textx2 + 1; ++x) {
                at(x, y) = 0;
            }
        }
    }

  private:
    Screen pixels_;
};

// Names the first few pixels where two screens differ; empty when they are equal.
inline std::string screen_differences(const Screen &got, const Screen &want) {
    std::string out;
    int shown = 0;
    for (std::size_t i = 0; i < want.size() && shown < 8; ++i) {
        if (got[i] != want[i]) {
            out += " (" + std::to_string(i % 320) + ',' + std::to_string(i / 320) + ") is " +
                   std::to_string(got[i]) + " not " + std::to_string(want[i]) + ';';
            ++shown;
        }
    }
    return out;
}

// What the field of a text-entry box shows: per cell ' ' for a blank, 'o' or 'e' for a glyph of
// an odd or an even code (the test glyphs differ only by the parity of their code), and where
// the XOR cursor stands. Glyph pixels read as set in 15, or in 1 under an overwrite cursor.
struct FieldView {
    std::string cells;
    int cursor_x = -1; // the leftmost column of the cursor, -1 when none is drawn
    int cursor_width = 0;
};

inline char cell_class(char c) {
    if (c == ' ' || c == 0) {
        return ' ';
    }
    return (static_cast<unsigned char>(c) % 2) != 0 ? 'o' : 'e';
}

inline std::string cell_classes(const std::string &text) {
    std::string out;
    for (char c : text) {
        out += cell_class(c);
    }
    return out;
}

inline FieldView read_field(int textx1, int texty, int displaywidth) {
    FieldView view;
    for (int cell = 0; cell < displaywidth; ++cell) {
        char kind = ' ';
        for (int gy = 0; gy < 6 && kind == ' '; ++gy) {
            for (int gx = 0; gx < 6; ++gx) {
                const uint8_t p = getpixel(static_cast<int16_t>(textx1 + 6 * cell + gx),
                                           static_cast<int16_t>(texty + gy));
                if (p == 15 || p == 1) {
                    // Pixel (0, 0) is set for an even code, (1, 0) for an odd one.
                    kind = ((gx + gy) % 2 == 0) ? 'e' : 'o';
                    break;
                }
            }
        }
        view.cells += kind;
    }
    // The glyphs' last row is always clear, so there the cursor shows as 0 XOR 14.
    for (int x = textx1; x <= textx1 + 6 * displaywidth; ++x) {
        if (getpixel(static_cast<int16_t>(x), static_cast<int16_t>(texty + 5)) == 14) {
            if (view.cursor_x < 0) {
                view.cursor_x = x;
            }
            ++view.cursor_width;
        }
    }
    return view;
}

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::machine().power_on();
        initscrn(19);
        install_test_font(6, 6);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                vmem[y * 320 + x] = pattern(x, y);
            }
        }
        showmouse(1); // callers enter with the cursor visible
        before = screen_copy();
        baseline_blocks = pc::machine().heap().live_blocks();
    }
    void TearDown() override { unload_font(); }

    // Runs a piece against the steps. True when it returned by itself; false when the steps ran
    // out while it still waited (the machine has then released the font with every other block).
    bool run(StepHost &host, const std::function<void()> &piece) {
        const bool returned = host.run(piece);
        if (!returned) {
            font = nullptr;
        }
        return returned;
    }

    static int visibility() { return pc::machine().mouse().visibility(); }
    static std::size_t live_blocks() { return pc::machine().heap().live_blocks(); }

    Screen before;
    std::size_t baseline_blocks = 0;
};

} // namespace test
