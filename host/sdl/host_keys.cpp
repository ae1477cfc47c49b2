// host/sdl/host_keys.cpp — the keys the window keeps for itself.
#include "host/sdl/host_keys.h"

namespace sdl_host {

// Sorts a key press into one of the window's own commands or None. The Alt keys are tested first
// and need Ctrl up; the rest need Ctrl without Alt.
HostKey host_key_for(const SDL_Keysym &key) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    if (alt && !ctrl && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) {
        return HostKey::Fullscreen;
    }
    if (alt && !ctrl && key.sym == SDLK_F4) {
        return HostKey::Close;
    }
    // Ctrl and Alt together are left to the program, whichever Alt key it is.
    if (!ctrl || alt) {
        return HostKey::None;
    }
    switch (key.sym) {
    case SDLK_F5:
        return HostKey::Screenshot;
    case SDLK_F6:
        return HostKey::StatusLine;
    case SDLK_z:
        return shift ? HostKey::Redo : HostKey::Undo;
    case SDLK_y:
        return shift ? HostKey::None : HostKey::Redo;
    default:
        return HostKey::None;
    }
}

} // namespace sdl_host
