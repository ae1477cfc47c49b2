// tests/hardening/program_state.h — the program's globals put back to their values at process
// start, for tests and fuzz targets that run the program more than once in one process.
//
// The program's own start-up does not set them all, since a process runs it only once: `done`
// stays 1 after Exit, so a second run would leave its loop at once; `font` still points at the
// glyph table after a run the host ended (the machine has released every block, so a second
// load_font would free them again through a table that is gone); the active colour, the range
// marker and the menu table keep what the last run left.
#pragma once

#include "app/editor.h"
#include "gfx/font.h"
#include "input/mouse.h"
#include "menu/menus.h"

#include <cstring>

namespace test {

inline void reset_program_state() {
    done = 0;
    activecolour = 0;
    range_marker = 0;
    std::memset(pal, 0, sizeof pal);
    std::memset(buttonpic, 0, sizeof buttonpic);
    font = nullptr;
    xfontsize = 0;
    yfontsize = 0;
    nummenus = 0;
    std::memset(menu, 0, sizeof menu);
    std::memset(menulength, 0, sizeof menulength);
    mousediff.init(0, 0, 0, 0);
}

} // namespace test
