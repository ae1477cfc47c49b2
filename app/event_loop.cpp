// app/event_loop.cpp — the main event loop: menus, palette grid and colour buttons.
//
// The loop polls without pause. A press goes, in this order, to the open drop-down (which wins
// over anything it covers), the menu titles, the palette grid and the colour buttons. Opening a
// menu and choosing an item wait for the buttons to be released; closing a menu by a press
// elsewhere does not, so the same press then acts on what lies under the pointer. Only the grid
// tells the left button (select) from the right one (range marker); anything else counts as a
// press.

#include "app/event_loop.h"

#include "app/adjust.h"
#include "app/commands.h"
#include "app/editor.h"
#include "app/grid.h"
#include "geoclass/button.h"
#include "gfx/image.h"
#include "gfx/palette.h"
#include "input/mouse.h"
#include "menu/menus.h"
#include "pc/services.h"

namespace {

// A picture whose size bytes promise more pixels than buttonpic holds would be drawn from
// beyond the array: it is taken as no picture at all, like a missing file, so the buttons have
// no area.
void loadbuttonpic() {
    loadpic(buttonpic, 74, "BUTTON.PIC");
    if (buttonpic[0] * buttonpic[1] + 2 > static_cast<int>(sizeof buttonpic)) {
        buttonpic[0] = 0;
        buttonpic[1] = 0;
    }
}

void waitforrelease() {
    while (buttonpressed() != 0) {
    }
}

} // namespace

void handle_menu_IO() {
    buttontype button[3];
    int16_t menu_open = -1;
    int16_t cm;
    int16_t menux = 0;
    int16_t menuy = 0;
    int16_t mx, my, mop, copt;

    load_menus("MORWA.MNU");
    uint8_t *undermenu = static_cast<uint8_t *>(mem_alloc(maxmnuarea() + 2u));
    if (undermenu == nullptr) {
        return;
    }
    for (int16_t n = 0; n <= 255; ++n) {
        read_palette(static_cast<uint8_t>(n), reinterpret_cast<int8_t *>(&pal[3 * n]),
                     reinterpret_cast<int8_t *>(&pal[3 * n + 1]),
                     reinterpret_cast<int8_t *>(&pal[3 * n + 2]));
    }
    loadbuttonpic();
    showmouse(1);
    drawmenus();
    draw_palette();
    button[0].init(160, 20, buttonpic, adjust_red);
    button[1].init(170, 20, buttonpic, adjust_green);
    button[2].init(180, 20, buttonpic, adjust_blue);
    for (int16_t n = 0; n < 3; ++n) {
        button[n].draw();
    }

    while (done == 0) {
        mx = mousex();
        my = mousey();
        if (buttonpressed() == 0) {
            continue;
        }
        if (menu_open != -1 && on_open_menu(mx, my, menux, menuy, undermenu[0], undermenu[1])) {
            copt = current_option(my, menuy, menulength[menu_open]);
            mop = menu_open;
            close_menu(undermenu, menux, menuy, &menu_open);
            handle_option(mop, copt);
            waitforrelease();
            continue;
        }
        cm = current_menu(mx, my);
        if (cm != -1) {
            if (cm == menu_open) {
                continue;
            }
            if (menu_open != -1) {
                close_menu(undermenu, menux, menuy, &menu_open);
            }
            showmouse(0);
            open_menu(cm, undermenu, &menux, &menuy);
            menu_open = cm;
            showmouse(1);
            waitforrelease();
            continue;
        }
        if (menu_open != -1) {
            close_menu(undermenu, menux, menuy, &menu_open);
            continue;
        }
        if (minpalettex < mx && mx < maxpalettex && minpalettey < my && my < maxpalettey) {
            if (buttonpressed() == 1) {
                set_colour(mx, my);
            } else if (buttonpressed() == 2) {
                set_range_marker(mx, my);
            }
            continue;
        }
        for (int16_t n = 0; n < 3; ++n) {
            if (button[n].pressed()) {
                button[n].action();
            }
        }
    }

    showmouse(0);
    mem_free(undermenu);
}
