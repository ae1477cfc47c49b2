// menu/menus.h — the menu table read from the menu file, the menu bar and the drop-down menus.
//
// menu[m][0] is the title of menu m (kept with its line terminator), menu[m][1..menulength[m]]
// its items. Geometry follows from the table and the glyph size and is computed on every call.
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
