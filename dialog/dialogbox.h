// dialog/dialogbox.h — what the button dialog and the text-entry dialog share: the button record,
// taking the button arguments, the box's set-up (its layout, the screen saved under it, the
// raised panel with its button row and title), and the hot-key and mouse tests.
//
// Everything here lives in an anonymous namespace, so each dialog gets its own private button
// record. It is not the image button of geoclass/button.h, which shares only the name. All
// arithmetic is the dialogs' signed 16-bit arithmetic, cast back where it would have wrapped.
#pragma once

#include "gfx/font.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "input/mouse.h"
#include "pc/services.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace {

// One button of a dialog; its rectangle includes all four edges (note the order x1, x2, y1, y2).
struct buttontype {
    char *text;     // a heap copy of the caller's label
    char character; // the hot key
    int16_t x1, x2, y1, y2;
};

// Builds the button table from the argument list: per button a text pointer and an int whose
// low byte is the hot key. Returns memgood: 0 when the table or any label copy could not be had.
// A missing copy does not stop the others from being made; with no table no copy is made.
inline uint8_t takebuttons(buttontype **button, int8_t numbuttons, va_list args) {
    const std::size_t count = numbuttons > 0 ? static_cast<std::size_t>(numbuttons) : 0;
    uint8_t memgood = 1;
    *button = static_cast<buttontype *>(mem_alloc(count * sizeof(buttontype)));
    if (*button == nullptr) {
        // A table of no records needs no memory: it counts as obtained.
        return count == 0 ? 1 : 0;
    }
    for (int16_t n = 0; n < numbuttons; ++n) {
        const char *text = va_arg(args, const char *);
        const int character = va_arg(args, int);
        (*button)[n].text = mem_strdup(text);
        (*button)[n].character = static_cast<char>(character & 0xFF);
        (*button)[n].x1 = (*button)[n].x2 = (*button)[n].y1 = (*button)[n].y2 = 0;
        if ((*button)[n].text == nullptr) {
            memgood = 0;
        }
    }
    return memgood;
}

// Frees each label copy that exists, then the table.
inline void releasebuttons(buttontype *button, int8_t numbuttons) {
    if (button == nullptr) {
        return;
    }
    for (int16_t n = 0; n < numbuttons; ++n) {
        mem_free(button[n].text);
    }
    mem_free(button);
}

// The box's width and columns: one character cell before, between and after the labels, or the
// title with a cell either side, whichever is wider, centred on x 160; and `rows` character rows
// tall (an even number), centred on y 100.
inline void layoutbox(const char *title, const buttontype *button, int8_t numbuttons, int16_t rows,
                      int16_t *titlewidth, int16_t *buttonswidth, int16_t *boxx1, int16_t *boxy1,
                      int16_t *boxx2, int16_t *boxy2) {
    *buttonswidth = xfontsize;
    for (int16_t n = 0; n < numbuttons; ++n) {
        *buttonswidth = static_cast<int16_t>(
            *buttonswidth + (static_cast<int16_t>(std::strlen(button[n].text)) + 1) * xfontsize);
    }
    *titlewidth = static_cast<int16_t>((static_cast<int16_t>(std::strlen(title)) + 2) * xfontsize);
    const int16_t boxwidth = *buttonswidth > *titlewidth ? *buttonswidth : *titlewidth;
    *boxx1 = static_cast<int16_t>(160 - boxwidth / 2);
    *boxx2 = static_cast<int16_t>(*boxx1 + boxwidth - 1);
    *boxy1 = static_cast<int16_t>(100 - rows / 2 * yfontsize);
    *boxy2 = static_cast<int16_t>(*boxy1 + rows * yfontsize - 1);
}

// An image block for the whole box (two size bytes and the pixels), or null.
inline uint8_t *takeunderbox(int16_t boxx1, int16_t boxy1, int16_t boxx2, int16_t boxy2) {
    const auto bytes = static_cast<uint16_t>((boxx2 - boxx1 + 1) * (boxy2 - boxy1 + 1) + 2);
    return static_cast<uint8_t *>(mem_alloc(bytes));
}

// Saves the screen under the box and draws the raised panel, the button row along the box's
// bottom and the title along its top. The caller has hidden the mouse cursor.
inline void drawbox(const char *title, buttontype *button, int8_t numbuttons, int16_t titlewidth,
                    int16_t buttonswidth, int16_t boxx1, int16_t boxy1, int16_t boxx2,
                    int16_t boxy2, uint8_t *underbox) {
    const auto xf = static_cast<int16_t>(xfontsize);
    const auto yf = static_cast<int16_t>(yfontsize);
    get(boxx1, boxy1, boxx2, boxy2, underbox);
    // Light top and left, dark bottom and right; the top-right and bottom-left corner pixels are
    // covered by neither outline and keep the screen's colour.
    box(boxx1, boxy1, static_cast<int16_t>(boxx2 - 1), static_cast<int16_t>(boxy2 - 1), 22, 4);
    box(static_cast<int16_t>(boxx1 + 1), static_cast<int16_t>(boxy1 + 1), boxx2, boxy2, 18, 4);
    box(static_cast<int16_t>(boxx1 + 1), static_cast<int16_t>(boxy1 + 1),
        static_cast<int16_t>(boxx2 - 1), static_cast<int16_t>(boxy2 - 1), 20, 0);

    int16_t x = static_cast<int16_t>(160 - buttonswidth / 2);
    for (int16_t n = 0; n < numbuttons; ++n) {
        buttontype &b = button[n];
        x = static_cast<int16_t>(x + xf);
        b.x1 = static_cast<int16_t>(x - 2);
        x = static_cast<int16_t>(x + xf * static_cast<int16_t>(std::strlen(b.text)));
        b.x2 = static_cast<int16_t>(x + 2);
        b.y2 = static_cast<int16_t>(boxy2 - (yf >> 1) + 1);
        b.y1 = static_cast<int16_t>(b.y2 - yf - 2);
        box(static_cast<int16_t>(b.x1 + 1), static_cast<int16_t>(b.y1 + 1), b.x2, b.y2, 18, 4);
        box(b.x1, b.y1, static_cast<int16_t>(b.x2 - 1), static_cast<int16_t>(b.y2 - 1), 22, 4);
        box(static_cast<int16_t>(b.x1 + 1), static_cast<int16_t>(b.y1 + 1),
            static_cast<int16_t>(b.x2 - 1), static_cast<int16_t>(b.y2 - 1), 20, 0);
        // Mode 4 draws only the glyphs' set pixels, so the face shows through.
        drawtext(static_cast<int16_t>(b.x1 + 2), static_cast<int16_t>(b.y1 + 1), b.text, 15, 4);
    }

    drawtext(static_cast<int16_t>(160 - titlewidth / 2 + xf),
             static_cast<int16_t>(boxy1 + (yf >> 1)), title, 15, 4);
}

// The set-up both dialogs share: lays the box out `rows` character rows tall (layoutbox), takes
// the block for the screen under it and, when that was had, hides the mouse cursor and saves the
// screen and draws the box (drawbox). Returns memgood: 0 when the block could not be had, and
// then nothing is drawn. The cursor stays hidden for the caller to show again.
inline uint8_t openbox(const char *title, buttontype *button, int8_t numbuttons, int16_t rows,
                       int16_t *titlewidth, int16_t *buttonswidth, int16_t *boxx1, int16_t *boxy1,
                       int16_t *boxx2, int16_t *boxy2, uint8_t **underbox) {
    layoutbox(title, button, numbuttons, rows, titlewidth, buttonswidth, boxx1, boxy1, boxx2,
              boxy2);
    *underbox = takeunderbox(*boxx1, *boxy1, *boxx2, *boxy2);
    if (*underbox == nullptr) {
        return 0;
    }
    showmouse(0);
    drawbox(title, button, numbuttons, *titlewidth, *buttonswidth, *boxx1, *boxy1, *boxx2, *boxy2,
            *underbox);
    return 1;
}

// The index of the first button whose hot key is `keypressed`, compared as bytes, or -1.
inline int16_t hotkey(const buttontype *button, int8_t numbuttons, uint8_t keypressed) {
    for (int16_t n = 0; n < numbuttons; ++n) {
        if (static_cast<uint8_t>(button[n].character) == keypressed) {
            return n;
        }
    }
    return -1;
}

// While any mouse button is held, the index of the first button under the pointer, else -1.
// The press alone chooses; the release is not waited for.
inline int16_t clickedbutton(const buttontype *button, int8_t numbuttons) {
    if (buttonpressed() == 0) {
        return -1;
    }
    const int16_t x = mousex();
    const int16_t y = mousey();
    for (int16_t n = 0; n < numbuttons; ++n) {
        const buttontype &b = button[n];
        if (b.x1 <= x && x <= b.x2 && b.y1 <= y && y <= b.y2) {
            return n;
        }
    }
    return -1;
}

} // namespace
