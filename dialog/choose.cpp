// dialog/choose.cpp — the button dialog: a title and a row of buttons, chosen by click or hot key.
#include "dialog/dialogbox.h"
#include "dialog/dialogs.h"
#include "input/keyboard.h"

#include <cstdarg>
#include <cstdint>

namespace {

// What choose answers when it could not show its box: no button has this index.
constexpr uint8_t nochoice = 255;

} // namespace

uint8_t choose(const char *title, int numbuttons_given, ...) {
    const auto numbuttons = static_cast<int8_t>(numbuttons_given);
    buttontype *button = nullptr;
    uint8_t *underbox = nullptr;
    uint8_t fini = 0;
    uint8_t buttonused = nochoice;
    int16_t titlewidth = 0, buttonswidth = 0, boxx1 = 0, boxy1 = 0, boxx2 = 0, boxy2 = 0;

    va_list args;
    va_start(args, numbuttons_given);
    uint8_t memgood = takebuttons(&button, numbuttons, args);
    va_end(args);

    if (memgood) {
        memgood = openbox(title, button, numbuttons, 4, &titlewidth, &buttonswidth, &boxx1, &boxy1,
                          &boxx2, &boxy2, &underbox);
    }

    if (memgood) {
        showmouse(1); // openbox drew the box with the cursor hidden

        while (!fini) {
            // The keyboard is looked at first and the mouse second, so when both choose in the
            // same pass the mouse's choice stands.
            if (kbhit()) {
                const uint8_t keypressed = getch();
                const int16_t n = hotkey(button, numbuttons, keypressed);
                if (n >= 0) {
                    fini = 1;
                    buttonused = static_cast<uint8_t>(n);
                }
            }
            const int16_t n = clickedbutton(button, numbuttons);
            if (n >= 0) {
                fini = 1;
                buttonused = static_cast<uint8_t>(n);
            }
        }

        showmouse(0);
        put(boxx1, boxy1, underbox, 0);
        showmouse(1);
    }

    releasebuttons(button, numbuttons);
    mem_free(underbox);
    return buttonused;
}
