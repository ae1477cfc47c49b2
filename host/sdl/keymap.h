// host/sdl/keymap.h — keys as DOS would deliver them from SDL's keyboard events, and the host keys.
//
// Printable characters come from text input (characters outside 32..126 mapped to code page 437
// where it has them, others dropped); Enter 13, Esc 27, Backspace 8, Tab 9 and Ctrl+letter 1..26
// come from key presses as their control codes; cursor and function keys, alone or with Shift,
// Ctrl or Alt, and Alt with a letter or digit, as extended keys (character 0 and the code DOS
// gives after it). The keypad's digits are cursor keys while Num Lock is off. A key press held
// with Ctrl or the left Alt types no text of its own: the text event that may follow it is
// dropped, so Ctrl+1 or Alt+A does not also type "1" or "a".
//
// The keys the window keeps for itself; the program never sees them:
//
//   Alt+Enter               full screen and back
//   Ctrl+F5                 a screenshot (hue13-0001.png, the next free number)
//   Ctrl+Z                  undo the last palette change
//   Ctrl+Y, Ctrl+Shift+Z    redo it
//   Ctrl+F6                 the status line under the picture, off and on
//   Alt+F4                  close the window (asking first over unsaved changes)
// Letters are taken as the keyboard's layout names them. --help lists them too (host/options.cpp).
#pragma once

#include "host/text/cp437.h"
#include "pc/keyboard.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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

enum class HostKey { None, Fullscreen, Screenshot, Undo, Redo, StatusLine, Close };

// The host key a key press is, None for a key the program gets.
HostKey host_key_for(const SDL_Keysym &key);

} // namespace sdl_host
