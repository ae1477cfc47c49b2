// dialog/dialogs.h — modal boxes in the middle of the screen: a row of buttons answering to
// clicks and hot keys, and a one-line text editor above them.
//
// After each argument list of `numbuttons` come, per button, its text (const char *) and its hot
// key (an int of which the low byte is used). numbuttons is taken as a signed 8-bit count.
#pragma once

#include <cstdint>

uint8_t choose(const char *title, int numbuttons, ...);
uint8_t *taketext(const char *title, char *buttonused, int numbuttons, ...);
