// dialog/taketext.cpp — the text-entry dialog: a one-line editor in a box with a row of buttons.
//
// The text lives in a buffer of this module, so the pointer taketext returns stays valid after
// the call, until the next call clears the buffer again.
#include "dialog/dialogbox.h"
#include "dialog/dialogs.h"
#include "input/keyboard.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace {

constexpr int16_t maxstringlength = 1024;

// The text as a zero-terminated string of at most maxstringlength - 1 characters; every byte
// after it is zero.
uint8_t returnval[maxstringlength];

} // namespace

uint8_t *taketext(const char *title, char *buttonused, int numbuttons_given, ...) {
    const auto numbuttons = static_cast<int8_t>(numbuttons_given);
    const auto xf = static_cast<int16_t>(xfontsize);
    const auto yf = static_cast<int16_t>(yfontsize);
    buttontype *button = nullptr;
    uint8_t *underbox = nullptr;
    char *drawstring = nullptr;
    uint8_t insertmode = 1;
    uint8_t fini = 0;
    int16_t titlewidth = 0, buttonswidth = 0, boxx1 = 0, boxy1 = 0, boxx2 = 0, boxy2 = 0;

    std::memset(returnval, 0, sizeof returnval);

    va_list args;
    va_start(args, numbuttons_given);
    uint8_t memgood = takebuttons(&button, numbuttons, args);
    va_end(args);

    if (memgood) {
        // Two rows more than the message box for the field, unless there is no button row.
        memgood = openbox(title, button, numbuttons, numbuttons > 0 ? 6 : 4, &titlewidth,
                          &buttonswidth, &boxx1, &boxy1, &boxx2, &boxy2, &underbox);
    }

    if (memgood) {
        // openbox drew the box with the cursor hidden; the field goes into it before it shows.

        // The field: as wide as the box less a cell either side, in whole cells.
        auto w = static_cast<int16_t>((boxx2 - boxx1) - 2 * xf);
        w = static_cast<int16_t>(w - w % xf);
        const auto textx1 = static_cast<int16_t>(160 - w / 2);
        const auto textx2 = static_cast<int16_t>(textx1 + w);
        const auto displaywidth = static_cast<int16_t>(w / xf);

        drawstring = static_cast<char *>(mem_alloc(static_cast<uint16_t>(displaywidth + 1)));

        // One and a half rows above the buttons (or the box's bottom), in single precision.
        const int16_t ref = numbuttons > 0 ? button[0].y1 : boxy2;
        const auto texty = static_cast<int16_t>(static_cast<float>(ref) - 1.5f * yf);

        // Sunken: dark top and left edge, light bottom and right, black inside.
        box(static_cast<int16_t>(textx1 - 2), static_cast<int16_t>(texty - 2),
            static_cast<int16_t>(textx2 + 1), static_cast<int16_t>(texty + yf + 1), 18, 0);
        box(static_cast<int16_t>(textx1 - 1), static_cast<int16_t>(texty - 1),
            static_cast<int16_t>(textx2 + 2), static_cast<int16_t>(texty + yf + 2), 22, 0);
        box(static_cast<int16_t>(textx1 - 1), static_cast<int16_t>(texty - 1),
            static_cast<int16_t>(textx2 + 1), static_cast<int16_t>(texty + yf + 1), 0, 0);
        showmouse(1);

        int16_t stringlength = 0;
        int16_t coffset = 0; // counted from the end, so it stays with the text after it
        int16_t doffset = 0;

        while (!fini && drawstring != nullptr) {
            // The cursor stands before character pos; in insert mode it is a one-pixel column at
            // the left of its cell, in overwrite mode a block one pixel narrower than the cell.
            auto pos = static_cast<int16_t>(stringlength + coffset);
            auto cx = static_cast<int16_t>(textx1 + xf * (pos - doffset));
            auto cw = static_cast<int16_t>((xf - 2) * (1 - insertmode));

            if (kbhit()) {
                showmouse(0);
                box(cx, texty, static_cast<int16_t>(cx + cw), static_cast<int16_t>(texty + yf - 1),
                    0, 0);
                showmouse(1);

                const uint8_t keypressed = getch();
                const int16_t hit = hotkey(button, numbuttons, keypressed);
                if (hit >= 0) {
                    // A hot key is never typed into the text, whatever key it is.
                    fini = 1;
                    *buttonused = static_cast<char>(hit);
                } else if (keypressed == 0) {
                    switch (getch()) {
                    case 71: // Home
                        coffset = static_cast<int16_t>(-stringlength);
                        break;
                    case 75: // Left arrow
                        if (pos > 0) {
                            --coffset;
                        }
                        break;
                    case 77: // Right arrow
                        if (coffset < 0) {
                            ++coffset;
                        }
                        break;
                    case 79: // End
                        coffset = 0;
                        break;
                    case 82: // Insert
                        insertmode = static_cast<uint8_t>(1 - insertmode);
                        break;
                    case 83: // Delete: the cursor keeps its place, the text after it closes up
                        if (coffset < 0) {
                            std::memmove(&returnval[pos], &returnval[pos + 1],
                                         static_cast<std::size_t>(stringlength - pos - 1));
                            --stringlength;
                            ++coffset;
                            returnval[stringlength] = 0;
                        }
                        break;
                    default:
                        break;
                    }
                } else if (keypressed == 8) {
                    // Backspace: the cursor moves back with the text after it.
                    if (pos > 0) {
                        std::memmove(&returnval[pos - 1], &returnval[pos],
                                     static_cast<std::size_t>(stringlength - pos));
                        --stringlength;
                        returnval[stringlength] = 0;
                    }
                } else if (keypressed == 13) {
                    *buttonused = 0;
                    fini = 1;
                } else if (keypressed >= 32 && keypressed <= 126) {
                    // A full text takes no more keys, even where overwriting would not lengthen
                    // it.
                    if (stringlength < maxstringlength - 1) {
                        if (insertmode) {
                            std::memmove(&returnval[pos + 1], &returnval[pos],
                                         static_cast<std::size_t>(stringlength - pos));
                            returnval[pos] = keypressed;
                            ++stringlength;
                        } else {
                            returnval[pos] = keypressed;
                            if (coffset == 0) {
                                ++stringlength;
                            } else {
                                ++coffset;
                            }
                        }
                    }
                }

                // Scroll so that the cursor is in view: in overwrite mode its whole cell, in
                // insert mode at least its column, which may be the one just after the last cell.
                pos = static_cast<int16_t>(stringlength + coffset);
                const int16_t t = insertmode ? 0 : 1;
                if (doffset + displaywidth - t < pos) {
                    doffset = static_cast<int16_t>(pos - displaywidth + t);
                }
                if (pos < doffset) {
                    doffset = pos;
                }

                std::memset(drawstring, ' ', static_cast<std::size_t>(displaywidth));
                drawstring[displaywidth] = 0;
                std::strncpy(drawstring, reinterpret_cast<const char *>(&returnval[doffset]),
                             static_cast<std::size_t>(displaywidth));
                for (int16_t n = 0; n < displaywidth; ++n) {
                    if (drawstring[n] == 0) {
                        drawstring[n] = ' ';
                    }
                }

                cx = static_cast<int16_t>(textx1 + xf * (pos - doffset));
                cw = static_cast<int16_t>((xf - 2) * (1 - insertmode));
                showmouse(0);
                // Mode 0 draws every cell whole, so the blanks wipe what stood there before.
                drawtext(textx1, texty, drawstring, 15, 0);
                // XOR: under an overwrite cursor the character shows in 15 ^ 14 = 1 on 14.
                box(cx, texty, static_cast<int16_t>(cx + cw), static_cast<int16_t>(texty + yf - 1),
                    14, 1);
                showmouse(1);
            }

            const int16_t n = clickedbutton(button, numbuttons);
            if (n >= 0) {
                fini = 1;
                *buttonused = static_cast<char>(n);
            }
        }

        // The cursor stays hidden: the caller shows it again.
        showmouse(0);
        put(boxx1, boxy1, underbox, 0);
    }

    releasebuttons(button, numbuttons);
    mem_free(underbox);
    mem_free(drawstring);
    return returnval;
}
