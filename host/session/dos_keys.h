// host/session/dos_keys.h — how DOS delivers each key of the PC's keyboard, for every host.
//
// One table (dos_keys.cpp) says, for each key, its scan code (set 1, as port 60h reads it) and
// what DOS character input hands the program for it alone, with Shift, with Ctrl and with Alt:
// Enter 13, Esc 27, Backspace 8, Tab 9 and Ctrl+letter 1..26 as their control codes; cursor and
// function keys, and Alt with a letter or digit, as extended keys (character 0 and the code DOS
// gives after it). The keypad's digits are cursor keys while Num Lock is off. A key that types a
// character (a letter, a digit, punctuation) gives none of its own here: its character comes from
// the host's text, as the keyboard's layout types it, unless Ctrl or Alt (not AltGr) is held.
//
// A host names the key pressed as a Key, in a short table of its own (host/sdl/keymap.cpp for
// SDL's keys, host/web/web_keys.cpp for the browser's), and asks here.
#pragma once

#include "pc/keyboard.h"

#include <cstdint>
#include <optional>

namespace session {

// The keys of a PC keyboard, named by what they are, not by where any host puts them.
enum class Key : uint8_t {
    None,
    // clang-format off
    Escape, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Minus, Equals, Backspace, Tab,
    Q, W, E, R, T, Y, U, I, O, P, LeftBracket, RightBracket, Enter, LeftCtrl,
    A, S, D, F, G, H, J, K, L, Semicolon, Quote, Grave, LeftShift, Backslash,
    Z, X, C, V, B, N, M, Comma, Period, Slash, RightShift, KeypadMultiply, LeftAlt, Space,
    CapsLock, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, NumLock, ScrollLock,
    Keypad7, Keypad8, Keypad9, KeypadMinus, Keypad4, Keypad5, Keypad6, KeypadPlus,
    Keypad1, Keypad2, Keypad3, Keypad0, KeypadPeriod, IntlBackslash, F11, F12,
    Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete,
    RightCtrl, RightAlt, KeypadEnter, KeypadDivide,
    // clang-format on
};

// The modifiers held, and the locks on.
struct Mods {
    bool left_shift = false;
    bool right_shift = false;
    bool ctrl = false;
    bool alt = false;    // an Alt that is not AltGr (the left one)
    bool alt_gr = false; // the right Alt, AltGr on many layouts: it types characters
    bool num_lock = false;
    bool caps_lock = false;

    bool shift() const { return left_shift || right_shift; }
    // Ctrl without any Alt; Alt (not AltGr) without Ctrl. Ctrl with Alt is AltGr on some
    // keyboards, and types.
    bool ctrl_only() const { return ctrl && !alt && !alt_gr; }
    bool alt_only() const { return alt && !ctrl; }
};

// The PC's scan code (set 1) of a key, 0 for Key::None; for port 60h.
uint8_t scan_code(Key key);

// The keystroke DOS delivers for `key` as the layout names it, pressed at the place whose scan
// code is `scan`, when it is a control or extended key; nothing when the key types a character
// (or, with Ctrl or Alt held, nothing at all).
std::optional<pc::Keystroke> keystroke_for(Key key, uint8_t scan, Mods mods);

// Whether a key pressed with `mods` may type the character of the host's text: not with Ctrl or
// the left Alt held, so Ctrl+1 or Alt+A does not also type "1" or "a".
bool types_text(Mods mods);

// The BIOS shift-flag byte.
uint8_t shift_flags(Mods mods);

} // namespace session
