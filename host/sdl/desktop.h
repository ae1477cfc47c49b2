// host/sdl/desktop.h — what the window asks of the desktop beyond what SDL does for it.
//
// Its title, in UTF-8 whatever the process's locale.
// The title holds a dash and a bullet ("hue13 — mine.gpl •"). SDL converts a title through the
// C library's locale, which the program keeps at "C", and on X11 the UTF-8 name a desktop shows
// (_NET_WM_NAME) is then not updated at all. So on X11 the names are set here: _NET_WM_NAME in
// UTF-8, and the old WM_NAME in plain ASCII (host/text/ascii_title.h) for tools that read only it.
//
// Whether a window manager runs: full screen is the window manager's to give, and without one
// (a bare X server) the window host makes it itself, by placing a borderless window over the
// display (presenter.h).
#pragma once

#include <SDL.h>

#include <string>

namespace sdl_host {

void set_window_title(SDL_Window *window, const std::string &utf8);

// False only on X11 with no window manager running (none announces itself on the root window).
bool window_manager_runs(SDL_Window *window);

} // namespace sdl_host
