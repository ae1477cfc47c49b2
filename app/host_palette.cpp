// app/host_palette.cpp — the host's way to set the working palette and read the marked entries.

#include "app/host_palette.h"

#include "app/editor.h"
#include "app/grid.h"
#include "gfx/palette.h"

#include <cstring>

void set_working_palette(const uint8_t *colours) {
    std::memcpy(pal, colours, sizeof pal);
    set_palette(reinterpret_cast<const int8_t *>(pal));
    drawrgbnums();
}

void selected_entries(uint8_t *active, uint8_t *marker) {
    *active = activecolour;
    *marker = range_marker;
}

void start_afresh() {
    done = 0;
    activecolour = 0;
    range_marker = 0;
}
