// gfx/image.h — image blocks (width byte, height byte, pixels row by row) and picture files.
//
// Menus and dialogs save the screen they cover in a block and put it back; the colour buttons
// draw their picture from one; every glyph of the font is one.
//
// get stores the whole area, the part off the screen as 0; put skips the part off the screen.
// The caller's memory must hold width x height + 2 bytes: put reads as many pixels as the size
// bytes promise and cannot know the block's real size (a picture loaded into a smaller array
// keeps the file's sizes, so it is the caller's to check them). savepic writes at most
// arraysize bytes, loadpic fills at most arraysize bytes (always the two size bytes).
#pragma once

#include <cstdint>

void get(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t *picture);
void put(int16_t x1, int16_t y1, const uint8_t *picture, int8_t mode);
void savepic(const uint8_t *image, int16_t arraysize, const char *filename);
void loadpic(uint8_t *image, int16_t arraysize, const char *filename);
