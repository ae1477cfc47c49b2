// app/adjust.cpp — the drag loops behind the red, green and blue buttons.
//
// While any mouse button is held, vertical motion is collected; each time it reaches 5 counts
// or more in either direction the component moves by the count divided by 5 (truncated toward
// zero), clamped to 0..63, and the collection starts again from nothing (the remainder and all
// horizontal motion are dropped). Down raises, up lowers. The cursor stays hidden for the whole
// drag and the pointer is put back where the drag began.

#include "app/adjust.h"

#include "app/editor.h"
#include "app/readout.h"
#include "geoclass/geoclass.h"
#include "gfx/palette.h"
#include "input/mouse.h"

#include <cstdlib>

namespace {

// place: 0 red, 1 green, 2 blue, the component's byte within a palette entry.
void adjust_component(int16_t place) {
    vectortype mdiff;
    int16_t oldmx = mousex();
    int16_t oldmy = mousey();
    showmouse(0);
    int8_t rgb[3];
    read_palette(activecolour, &rgb[0], &rgb[1], &rgb[2]);
    uint8_t c = static_cast<uint8_t>(rgb[place]);
    readmousediff(); // the motion made before the drag does not count
    while (buttonpressed() != 0) {
        readmousediff();
        mdiff += mousediff;
        if (std::abs(mdiff.deltay) > 4) {
            mdiff *= 0.2f;
            int16_t sum = static_cast<int16_t>(c + mdiff.deltay);
            if (sum > 63) {
                c = 63;
            } else if (sum < 0) {
                c = 0;
            } else {
                c = static_cast<uint8_t>(sum);
            }
            pal[3 * activecolour + place] = c;
            set_palette(reinterpret_cast<const int8_t *>(pal));
            mdiff.init(0, 0, 0, 0);
        }
        drawrgbnum(readouty[place], c);
    }
    setmousepos(oldmx, oldmy);
    showmouse(1);
}

} // namespace

void adjust_red() {
    adjust_component(0);
}
void adjust_green() {
    adjust_component(1);
}
void adjust_blue() {
    adjust_component(2);
}
