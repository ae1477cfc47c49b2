// app/editor.cpp — the editor's shared state, its static initialisation and its main.

#include "app/editor.h"

#include "app/event_loop.h"
#include "gfx/font.h"
#include "gfx/graphics.h"
#include "input/mouse.h"

int16_t minpalettex = 20;
int16_t minpalettey = 20;
int16_t maxpalettex;
int16_t maxpalettey;
uint8_t pal[768];
uint8_t activecolour;
uint8_t range_marker;
uint8_t done;
uint8_t buttonpic[74];

namespace {

// The far edges follow from the near ones: 16 cells of 8 pixels. Set once, before main runs;
// nothing changes them afterwards. (mousediff, the other global built before main, is the mouse
// module's.)
struct GridEdges {
    GridEdges() {
        maxpalettex = static_cast<int16_t>(minpalettex + 128);
        maxpalettey = static_cast<int16_t>(minpalettey + 128);
    }
} grid_edges;

} // namespace

void program_main() {
    int8_t smode = static_cast<int8_t>(csmode());
    initscrn(19);
    initmouse();
    if (load_font("6x6.blf")) {
        handle_menu_IO();
    }
    unload_font();
    initscrn(smode);
}
