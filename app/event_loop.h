// app/event_loop.h — the main event loop: menus, palette grid and colour buttons.
#pragma once

void handle_menu_IO();
