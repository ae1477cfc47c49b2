// menu/drop_down.cpp — a drop-down menu under its title: open, hit tests, close.
//
// The drop-down's top edge is one glyph height down, inside the bar, whose lowest four rows it
// covers; the area it covers is saved in the caller's buffer as an image block and put back on
// closing, which brings those rows back as they were.
#include "gfx/font.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "input/mouse.h"
#include "menu/menu_text.h"
#include "menu/menus.h"

void open_menu(int16_t cm, uint8_t *undermenu, int16_t *mnux, int16_t *mnuy) {
    int16_t longest = 0;
    for (int16_t k = 1; k <= menulength[cm]; k++) {
        if (entrylength(menu[cm][k]) > longest) {
            longest = entrylength(menu[cm][k]);
        }
    }
    int16_t wd = static_cast<int16_t>(xfontsize * longest + 4);
    int16_t hd = static_cast<int16_t>(yfontsize * menulength[cm] + 4);
    int16_t titles = 0;
    for (int16_t i = 0; i < cm; i++) {
        titles = static_cast<int16_t>(titles + entrylength(menu[i][0]));
    }
    int16_t menux = static_cast<int16_t>(xfontsize / 2 + xfontsize * titles);
    int16_t menuy = yfontsize;
    int16_t right = static_cast<int16_t>(menux + wd - 1);
    int16_t low = static_cast<int16_t>(menuy + hd - 1);

    get(menux, menuy, right, low, undermenu);
    box(menux, menuy, right, low, 0, 0);
    for (int16_t k = 1; k <= menulength[cm]; k++) {
        drawtext(static_cast<int16_t>(menux + 2),
                 static_cast<int16_t>(menuy + 2 + (k - 1) * yfontsize), menu[cm][k], 80, 4);
    }
    // Drawn in this order the top-left corner ends light and the other three dark.
    box(menux, menuy, menux, low, 23, 0);
    box(menux, menuy, right, menuy, 23, 0);
    box(right, menuy, right, low, 17, 0);
    box(menux, low, right, low, 17, 0);
    box(menux, menuy, right, low, 20, 5);
    *mnux = menux;
    *mnuy = menuy;
}

void close_menu(uint8_t *undermenu, int16_t menux, int16_t menuy, int16_t *menu_open) {
    *menu_open = -1;
    showmouse(0);
    put(menux, menuy, undermenu, 0);
    showmouse(1);
}

int8_t on_open_menu(int16_t mx, int16_t my, int16_t menux, int16_t menuy, int16_t menuxsize,
                    int16_t menuysize) {
    if (mx >= menux && mx < static_cast<int16_t>(menux + menuxsize) && my >= menuy &&
        my < static_cast<int16_t>(menuy + menuysize)) {
        return 1;
    }
    return 0;
}

int8_t current_option(int16_t my, int16_t menuy, int16_t length) {
    int8_t k = 0;
    int16_t y = static_cast<int16_t>(menuy + 2);
    // Item k answers for the rows one lower than those its text is written in.
    while (k <= length && y < my) {
        y = static_cast<int16_t>(y + yfontsize);
        k++;
    }
    if (k >= 1 && k <= length) {
        return k;
    }
    return 0;
}
