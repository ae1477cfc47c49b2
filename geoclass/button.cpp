// geoclass/button.cpp — an on-screen button drawn from an image block, carrying its action.
#include "geoclass/button.h"

#include "gfx/image.h"
#include "input/mouse.h"

buttontype::buttontype() : action(nullptr), pic(nullptr), x1(0), y1(0), x2(0), y2(0) {}

void buttontype::init(int16_t newx1, int16_t newy1, uint8_t *newpic, void (*newaction)()) {
    x1 = newx1;
    y1 = newy1;
    pic = newpic;
    // A picture of 0 x 0 gives edges left of and above the corner: never pressed.
    x2 = static_cast<int16_t>(x1 + pic[0] - 1);
    y2 = static_cast<int16_t>(y1 + pic[1] - 1);
    action = newaction;
}

uint8_t buttontype::pressed() {
    const int16_t x = mousex();
    const int16_t y = mousey();
    const int8_t buttons = buttonpressed();
    return (x >= x1 && x <= x2 && y >= y1 && y <= y2 && buttons != 0) ? 1 : 0;
}

void buttontype::draw() {
    put(x1, y1, pic, 0);
}
