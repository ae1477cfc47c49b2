// host/web/web_keys.h — keys as DOS would deliver them, from the browser's keyboard events.
//
// A browser names the key pressed by its place (KeyboardEvent.code, "KeyA", "ArrowUp") and what
// it types (KeyboardEvent.key, "a", "Enter"). Characters come from the typed text (code page 437
// where it has them, others dropped); Enter 13, Esc 27, Backspace 8, Tab 9 and Ctrl+letter 1..26
// as their control codes; cursor and function keys, alone or with Shift, Ctrl or Alt, and Alt
// with a letter or digit, as extended keys (character 0 and the code DOS gives after it), as the
// window delivers them. The keypad's digits are cursor keys while Num Lock is off. With Ctrl or
// Alt (not AltGr) held a key types no character of its own.
#pragma once

#include "pc/keyboard.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace web_host {

struct KeyMods {
    bool shift = false;
    bool ctrl = false;
    bool alt = false; // Alt, not AltGr
    bool num_lock = false;
    bool caps_lock = false;
};

// The PC's scan code (set 1) for a key's place, 0 when it has none; for port 60h.
uint8_t scan_code_for(std::string_view code);
// The keystroke a key press gives: an extended or control key, or the character it types.
std::optional<pc::Keystroke> keystroke_for(std::string_view code, std::string_view key,
                                           KeyMods mods);
// The BIOS shift-flag byte.
uint8_t shift_flags_for(KeyMods mods);

} // namespace web_host
