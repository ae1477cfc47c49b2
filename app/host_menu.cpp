// app/host_menu.cpp — the places of a menu item's title and row, as the menus lay them out.

#include "app/host_menu.h"

#include "gfx/font.h"
#include "menu/menu_text.h"
#include "menu/menus.h"

#include <cstring>

uint8_t menu_item_points(const char *item, int16_t *titlex, int16_t *titley, int16_t *itemx,
                         int16_t *itemy) {
    int16_t titles = 0; // the cells of the titles left of menu m
    for (int16_t m = 0; m < nummenus; m++) {
        for (int16_t k = 1; k <= menulength[m]; k++) {
            if (std::strcmp(reinterpret_cast<const char *>(menu[m][k]), item) != 0) {
                continue;
            }
            // The bar: title m spans the cells after those of the titles before it, from 2.
            *titlex = static_cast<int16_t>(2 + xfontsize * titles +
                                           xfontsize * (entrylength(menu[m][0]) - 1) / 2);
            *titley = static_cast<int16_t>(yfontsize / 2);
            // The drop-down opens at (xfontsize / 2 + xfontsize * titles, yfontsize); item k
            // answers for the rows after menuy + 2 + (k - 1) * yfontsize up to its next one.
            *itemx = static_cast<int16_t>(xfontsize / 2 + xfontsize * titles + 2 + xfontsize / 2);
            *itemy = static_cast<int16_t>(yfontsize + 2 + (k - 1) * yfontsize + yfontsize / 2 + 1);
            return 1;
        }
        titles = static_cast<int16_t>(titles + entrylength(menu[m][0]));
    }
    return 0;
}
