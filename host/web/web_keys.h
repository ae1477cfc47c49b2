// host/web/web_keys.h — the browser's keyboard events as the PC's keys (host/session/dos_keys.h).
//
// A browser names the key pressed by its place (KeyboardEvent.code, "KeyA", "ArrowUp") and what
// it types (KeyboardEvent.key, "a", "Enter"). The place names the PC's key, which DOS delivers as
// the session's table says (control and extended keys, with Shift, Ctrl or Alt, as the window
// delivers them); a key that types gives its typed character (code page 437 where it has one,
// others dropped), unless Ctrl or Alt (not AltGr) is held.
#pragma once

#include "host/session/colour_tool_keys.h"
#include "host/session/dos_keys.h"
#include "host/session/host_keys.h"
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
// The host key a key press is (host/session/host_keys.h), None for a key the program gets.
session::HostKey host_key_for(std::string_view code, KeyMods mods);
// The colour tool whose key the key at `code` is with `mods` (host/session/colour_tool_keys.h);
// nullptr for none.
const session::ToolButton *tool_button_for(std::string_view code, KeyMods mods);
// The key at `code` as the session names it, and the modifiers as the session holds them.
session::Key session_key(std::string_view code);
session::Mods session_mods(KeyMods mods);

} // namespace web_host
