// app/host_menu.h — where a host clicks to choose a menu item, as the person would.
//
// A host that opens a file for the person (a file dropped on the window, a recent file picked)
// does it through the editor's own File, Load, so the program sees an ordinary Load: it clicks
// the item's menu title, then the item, and types the name. The menu file decides where each
// item stands, so the places are taken from the menu table and the font as the menu bar and the
// drop-down lay them out (menu_bar.cpp, drop_down.cpp). Read while the program waits in its main
// loop, as app/host_palette.h's functions are.
#pragma once

#include <cstdint>

// The middle of the title of the first menu holding an item whose text is `item`, and a point
// on that item's row in its drop-down once open; 0 when no menu holds it, 1 otherwise.
uint8_t menu_item_points(const char *item, int16_t *titlex, int16_t *titley, int16_t *itemx,
                         int16_t *itemy);
