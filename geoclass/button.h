// geoclass/button.h — an on-screen button drawn from an image block, carrying its action.
//
// The button does not own its picture; its extent is taken from the picture's size bytes once,
// by init. A new button has no picture and no action (both null): init comes before anything
// else. pressed counts any mouse button.
#pragma once

#include <cstdint>

class buttontype {
  public:
    void (*action)();
    uint8_t *pic;
    int16_t x1, y1, x2, y2;
    buttontype();
    void init(int16_t newx1, int16_t newy1, uint8_t *newpic, void (*newaction)());
    uint8_t pressed();
    void draw();
};
