// menu/menus.h — the menu table read from the menu file, the menu bar and the drop-down menus.
//
// menu[m][0] is the title of menu m (kept with its line terminator), menu[m][1..menulength[m]]
// its items. Geometry follows from the table and the glyph size and is computed on every call.
//
// The menu file is read line by line with the standard line read: counts into a 5-byte buffer,
// titles and items straight into their 20-byte entries, so a longer line is split and its rest
// read as the next line. Whatever the file holds, the table stays within its limits (at most 3
// menus, 0..19 items each, every entry ends within its 20 bytes):
// - a file that cannot be opened leaves the table as it was (no menus at start);
// - a file that ends early keeps the menus read completely; a menu whose title or count line is
//   missing is dropped, and a menu whose items run out keeps the items read; a failed read
//   leaves nothing in the table;
// - a negative count, of menus or of items, counts as 0; the menu count keeps the low 8 bits of
//   its number, and of more than 3 menus the first 3 are read;
// - of more than 19 items the first 19 are kept; the rest of the item lines are read and passed
//   over, so the next menu's lines are read as its own;
// - an item line beginning with a NUL byte gives an empty item.
#pragma once

#include <cstdint>

extern uint8_t nummenus;
extern uint8_t menu[3][20][20];
extern int16_t menulength[3];

void load_menus(const char *filename);
uint16_t maxmnuarea();

void drawmenus();
int8_t current_menu(int16_t mx, int16_t my);
void open_menu(int16_t cm, uint8_t *undermenu, int16_t *mnux, int16_t *mnuy);
void close_menu(uint8_t *undermenu, int16_t menux, int16_t menuy, int16_t *menu_open);
int8_t on_open_menu(int16_t mx, int16_t my, int16_t menux, int16_t menuy, int16_t menuxsize,
                    int16_t menuysize);
int8_t current_option(int16_t my, int16_t menuy, int16_t length);
