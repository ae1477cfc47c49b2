// input/keyboard.h — keyboard, timer and text-cursor services, and sgn.
//
// getch and kbhit are what the dialogs use: DOS console codes, an extended key arriving as 0
// and then its scan code. The rest complete the set of services.
#pragma once

#include <cstdint>

uint8_t getch();
uint8_t kbhit();
uint8_t readkbd();
int8_t blackcharstatus();
int8_t kbscan();
void set_keyboard_rate(uint8_t rate, uint8_t delay);
void drawchar(uint8_t c);
void locate(int8_t x, int8_t y);
uint16_t counter();
void set_count_rate(int16_t rate);
int8_t sgn(int16_t val);
