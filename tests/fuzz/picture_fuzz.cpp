// tests/fuzz/picture_fuzz.cpp — a button picture from anywhere: loaded as the editor loads it,
// the three colour buttons set up, drawn and pressed.
//
// The input is the picture file. It is read into the 74-byte buttonpic with loadpic, and a
// picture whose size bytes promise more than the array holds is taken as none, as the main loop
// does before it sets up the buttons. The buttons then draw exactly their picture at their
// corners and nothing elsewhere, and answer a press only on their own area.
#include "fuzz_support.h"

#include "app/editor.h"
#include "geoclass/button.h"
#include "gfx/image.h"

#include <cstring>

namespace {

constexpr int16_t kCornerX[3] = {160, 170, 180};
constexpr int16_t kCornerY = 20;

void no_action() {}

// The main loop's loading of the button picture.
void load_button_picture(const char *file) {
    loadpic(buttonpic, 74, file);
    if (buttonpic[0] * buttonpic[1] + 2 > static_cast<int>(sizeof buttonpic)) {
        buttonpic[0] = 0;
        buttonpic[1] = 0;
    }
}

bool on_button(const buttontype &b, int x, int y) {
    return x >= b.x1 && x < b.x1 + buttonpic[0] && y >= b.y1 && y < b.y1 + buttonpic[1];
}

void check_drawing(const buttontype (&button)[3]) {
    const int w = buttonpic[0];
    const int h = buttonpic[1];
    const std::vector<uint8_t> shown = fuzz::screen();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            bool covered = false;
            for (const buttontype &b : button) {
                covered = covered || on_button(b, x, y);
            }
            const uint8_t p = shown[static_cast<std::size_t>(y * 320 + x)];
            if (!covered) {
                fuzz::require(p == 0, "the buttons draw nothing outside their pictures");
            } else if (on_button(button[2], x, y)) {
                // The last button drawn shows its whole picture.
                const int n = 2 + (y - button[2].y1) * w + (x - button[2].x1);
                fuzz::require(n < 2 + w * h && p == buttonpic[n], "a button shows its picture");
            }
        }
    }
}

void check_presses(buttontype (&button)[3]) {
    constexpr int16_t kXs[] = {159, 160, 165, 169, 170, 179, 180, 181, 200, 254, 255, 300};
    constexpr int16_t kYs[] = {19, 20, 21, 25, 40, 74, 75, 199};
    constexpr uint8_t kButtons[] = {0, pc::kLeftButton, pc::kRightButton, pc::kMiddleButton};
    pc::MouseDriver &mouse = pc::machine().mouse();
    for (int16_t x : kXs) {
        for (int16_t y : kYs) {
            for (uint8_t bits : kButtons) {
                mouse.move_to(static_cast<int16_t>(2 * x), y);
                mouse.set_buttons(bits);
                for (buttontype &b : button) {
                    const bool expected = bits != 0 && on_button(b, x, y);
                    fuzz::require((b.pressed() != 0) == expected,
                                  "a button is pressed only on its own area");
                }
            }
        }
    }
    mouse.set_buttons(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    fuzz::power_on_in_mode_13h();
    std::memset(buttonpic, 0, sizeof buttonpic); // as at program start

    const std::string file = fuzz::scratch().write("BUTTON.PIC", {data, size});
    load_button_picture(file.c_str());
    fuzz::require(buttonpic[0] * buttonpic[1] + 2 <= static_cast<int>(sizeof buttonpic),
                  "the picture in use fits buttonpic");

    buttontype button[3];
    for (int n = 0; n < 3; ++n) {
        button[n].init(kCornerX[n], kCornerY, buttonpic, no_action);
    }
    for (buttontype &b : button) {
        b.draw();
    }
    check_drawing(button);
    check_presses(button);
    return 0;
}
