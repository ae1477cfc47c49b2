// menu/menu_bar.cpp — the menu bar along the top of the screen and the title under the pointer.
//
// Title i starts at X(i), with X(0) = 2 and each title xfontsize times its length (terminator
// included) after the one before. Half a glyph to the left of a title's start stands its light
// line, half a glyph to the left of the next title's start its dark line.
#include "gfx/font.h"
#include "gfx/graphics.h"
#include "menu/menu_text.h"
#include "menu/menus.h"

void drawmenus() {
    int16_t h = static_cast<int16_t>(xfontsize / 2);
    int16_t bottom = static_cast<int16_t>(yfontsize + 3);
    int16_t x = 2;
    for (int16_t i = 0; i < nummenus; i++) {
        int16_t next = static_cast<int16_t>(x + xfontsize * entrylength(menu[i][0]));
        int16_t light = static_cast<int16_t>(x - h + 1);
        int16_t dark = static_cast<int16_t>(next - h);
        box(light, 0, light, bottom, 23, 0);
        drawtext(x, 2, menu[i][0], 80, 4);
        box(dark, 0, dark, bottom, 17, 0);
        x = next;
    }
    // The edges and the background only fill what is still 0, so the separators and the letters
    // keep their colours.
    int16_t r = static_cast<int16_t>(x - h);
    box(r, 1, r, bottom, 17, 5);
    box(1, bottom, r, bottom, 17, 5);
    box(0, 0, r, 0, 23, 5);
    box(0, 0, 0, bottom, 23, 5);
    box(0, 0, r, bottom, 20, 5);
}

int8_t current_menu(int16_t mx, int16_t my) {
    if (my >= yfontsize + 4) {
        return -1;
    }
    int16_t h = static_cast<int16_t>(xfontsize / 2);
    int16_t x = 2;
    int8_t returnval = 0;
    // Counts the dark lines left of the point; everything left of the first title is the first.
    for (int16_t i = 0; i < nummenus; i++) {
        x = static_cast<int16_t>(x + xfontsize * entrylength(menu[i][0]));
        if (static_cast<int16_t>(x - h) < mx) {
            returnval++;
        }
    }
    if (returnval == nummenus) {
        returnval = -1;
    }
    return returnval;
}
