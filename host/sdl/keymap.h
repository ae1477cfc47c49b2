// host/sdl/keymap.h — SDL's keyboard events as the PC's keys (host/session/dos_keys.h).
//
// A key press is named twice: by its place (the scan code for port 60h) and by what the
// keyboard's layout calls it (the key DOS delivers, and the host keys: letters are taken as the
// layout names them). Printable characters come from SDL's text input (characters outside
// 32..126 mapped to code page 437 where it has them, others dropped). A key press held with Ctrl
// or the left Alt types no text of its own: the text event that may follow it is dropped, so
// Ctrl+1 or Alt+A does not also type "1" or "a". The keys the window keeps for itself are the
// session's (host/session/host_keys.h).
#pragma once

#include "host/session/colour_tool_keys.h"
#include "host/session/dos_keys.h"
#include "host/session/host_keys.h"
#include "host/text/cp437.h"
#include "pc/keyboard.h"

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace sdl_host {

// The keystroke a key press gives, when it gives one that text input does not.
std::optional<pc::Keystroke> keystroke_for(const SDL_Keysym &key);
// Whether the text event that may follow this key press is to be dropped.
bool suppresses_text(const SDL_Keysym &key);
// The PC's scan code (set 1) for a key, 0 when it has none; for port 60h.
uint8_t scan_code_for(SDL_Scancode scancode);
// Text input's characters as code page 437 bytes (host/text/cp437.h).
using text::cp437_text;
// The BIOS shift-flag byte for SDL's modifier state.
uint8_t shift_flags_for(SDL_Keymod mod);

using session::HostKey;
// The host key a key press is, None for a key the program gets.
HostKey host_key_for(const SDL_Keysym &key);
// The colour tool whose key a key press is (host/session/colour_tool_keys.h); nullptr for none.
const session::ToolButton *tool_button_for(const SDL_Keysym &key);
// The key as the session names it, and the modifiers held with it.
session::Key session_key(const SDL_Keysym &key);
session::Mods session_mods(const SDL_Keysym &key);

} // namespace sdl_host
