// host/sdl/host_keys.h — the keys the window keeps for itself; the program never sees them.
//
//   Alt+Enter               full screen and back
//   Ctrl+F5                 a screenshot (hue13-0001.png, the next free number)
//   Ctrl+Z                  undo the last palette change
//   Ctrl+Y, Ctrl+Shift+Z    redo it
//   Ctrl+F6                 the status line under the picture, off and on
//   Alt+F4                  close the window (asking first over unsaved changes)
// Letters are taken as the keyboard's layout names them. --help lists them too (host/options.cpp).
#pragma once

#include <SDL.h>

namespace sdl_host {

enum class HostKey { None, Fullscreen, Screenshot, Undo, Redo, StatusLine, Close };

// The host key a key press is, None for a key the program gets.
HostKey host_key_for(const SDL_Keysym &key);

} // namespace sdl_host
