// input/mouse.h — the mouse driver in screen coordinates.
//
// The only place that talks to the INT 33h driver. In mode 13h the driver counts x in half
// pixels: a driver x is halved on reading and a screen x doubled on writing; y passes as it is.
// Motion counts are raw mickeys, delivered into the global mousediff.
#pragma once

#include "geoclass/geoclass.h"

#include <cstdint>

extern vectortype mousediff; // the latest motion counts (deltax, deltay)

void initmouse();
void showmouse(int16_t onoff);
int16_t mousex();
int16_t mousey();
int8_t buttonpressed();
void setmousepos(int16_t x, int16_t y);
void readmousediff();
void setmouselimits(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
int8_t turnoffmouse();
