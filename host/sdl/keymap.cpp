// host/sdl/keymap.cpp — SDL's keyboard events as the PC's keys (host/session/dos_keys.h).
#include "host/sdl/keymap.h"

#include <array>

namespace sdl_host {
namespace {

using session::Key;

// Each PC key as SDL names its place and, on a US layout, what it types.
struct SdlKey {
    // The physical position, whatever the layout prints there; key_at searches by it. On a French
    // AZERTY keyboard the key at SDL_SCANCODE_Q has the name SDLK_a, so key_at gives Key::Q for it
    // while key_named gives Key::A.
    SDL_Scancode place;
    // The layout's own name for the key; key_named searches by it. Both searches stop at the first
    // match, so a place or a name entered twice would make the later row unreachable through that
    // column.
    SDL_Keycode name;
    Key key;
};

// clang-format off
constexpr std::array kSdlKeys = {
    SdlKey{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Escape},
    SdlKey{SDL_SCANCODE_1, SDLK_1, Key::Digit1}, SdlKey{SDL_SCANCODE_2, SDLK_2, Key::Digit2},
    SdlKey{SDL_SCANCODE_3, SDLK_3, Key::Digit3}, SdlKey{SDL_SCANCODE_4, SDLK_4, Key::Digit4},
    SdlKey{SDL_SCANCODE_5, SDLK_5, Key::Digit5}, SdlKey{SDL_SCANCODE_6, SDLK_6, Key::Digit6},
    SdlKey{SDL_SCANCODE_7, SDLK_7, Key::Digit7}, SdlKey{SDL_SCANCODE_8, SDLK_8, Key::Digit8},
    SdlKey{SDL_SCANCODE_9, SDLK_9, Key::Digit9}, SdlKey{SDL_SCANCODE_0, SDLK_0, Key::Digit0},
    SdlKey{SDL_SCANCODE_MINUS, SDLK_MINUS, Key::Minus},
    SdlKey{SDL_SCANCODE_EQUALS, SDLK_EQUALS, Key::Equals},
    SdlKey{SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, Key::Backspace},
    SdlKey{SDL_SCANCODE_TAB, SDLK_TAB, Key::Tab},
    SdlKey{SDL_SCANCODE_Q, SDLK_q, Key::Q}, SdlKey{SDL_SCANCODE_W, SDLK_w, Key::W},
    SdlKey{SDL_SCANCODE_E, SDLK_e, Key::E}, SdlKey{SDL_SCANCODE_R, SDLK_r, Key::R},
    SdlKey{SDL_SCANCODE_T, SDLK_t, Key::T}, SdlKey{SDL_SCANCODE_Y, SDLK_y, Key::Y},
    SdlKey{SDL_SCANCODE_U, SDLK_u, Key::U}, SdlKey{SDL_SCANCODE_I, SDLK_i, Key::I},
    SdlKey{SDL_SCANCODE_O, SDLK_o, Key::O}, SdlKey{SDL_SCANCODE_P, SDLK_p, Key::P},
    SdlKey{SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, Key::LeftBracket},
    SdlKey{SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, Key::RightBracket},
    SdlKey{SDL_SCANCODE_RETURN, SDLK_RETURN, Key::Enter},
    SdlKey{SDL_SCANCODE_LCTRL, SDLK_LCTRL, Key::LeftCtrl},
    SdlKey{SDL_SCANCODE_A, SDLK_a, Key::A}, SdlKey{SDL_SCANCODE_S, SDLK_s, Key::S},
    SdlKey{SDL_SCANCODE_D, SDLK_d, Key::D}, SdlKey{SDL_SCANCODE_F, SDLK_f, Key::F},
    SdlKey{SDL_SCANCODE_G, SDLK_g, Key::G}, SdlKey{SDL_SCANCODE_H, SDLK_h, Key::H},
    SdlKey{SDL_SCANCODE_J, SDLK_j, Key::J}, SdlKey{SDL_SCANCODE_K, SDLK_k, Key::K},
    SdlKey{SDL_SCANCODE_L, SDLK_l, Key::L},
    SdlKey{SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, Key::Semicolon},
    SdlKey{SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, Key::Quote},
    SdlKey{SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, Key::Grave},
    SdlKey{SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, Key::LeftShift},
    SdlKey{SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, Key::Backslash},
    SdlKey{SDL_SCANCODE_Z, SDLK_z, Key::Z}, SdlKey{SDL_SCANCODE_X, SDLK_x, Key::X},
    SdlKey{SDL_SCANCODE_C, SDLK_c, Key::C}, SdlKey{SDL_SCANCODE_V, SDLK_v, Key::V},
    SdlKey{SDL_SCANCODE_B, SDLK_b, Key::B}, SdlKey{SDL_SCANCODE_N, SDLK_n, Key::N},
    SdlKey{SDL_SCANCODE_M, SDLK_m, Key::M},
    SdlKey{SDL_SCANCODE_COMMA, SDLK_COMMA, Key::Comma},
    SdlKey{SDL_SCANCODE_PERIOD, SDLK_PERIOD, Key::Period},
    SdlKey{SDL_SCANCODE_SLASH, SDLK_SLASH, Key::Slash},
    SdlKey{SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, Key::RightShift},
    SdlKey{SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, Key::KeypadMultiply},
    SdlKey{SDL_SCANCODE_LALT, SDLK_LALT, Key::LeftAlt},
    SdlKey{SDL_SCANCODE_SPACE, SDLK_SPACE, Key::Space},
    SdlKey{SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, Key::CapsLock},
    SdlKey{SDL_SCANCODE_F1, SDLK_F1, Key::F1}, SdlKey{SDL_SCANCODE_F2, SDLK_F2, Key::F2},
    SdlKey{SDL_SCANCODE_F3, SDLK_F3, Key::F3}, SdlKey{SDL_SCANCODE_F4, SDLK_F4, Key::F4},
    SdlKey{SDL_SCANCODE_F5, SDLK_F5, Key::F5}, SdlKey{SDL_SCANCODE_F6, SDLK_F6, Key::F6},
    SdlKey{SDL_SCANCODE_F7, SDLK_F7, Key::F7}, SdlKey{SDL_SCANCODE_F8, SDLK_F8, Key::F8},
    SdlKey{SDL_SCANCODE_F9, SDLK_F9, Key::F9}, SdlKey{SDL_SCANCODE_F10, SDLK_F10, Key::F10},
    SdlKey{SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, Key::NumLock},
    SdlKey{SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, Key::ScrollLock},
    SdlKey{SDL_SCANCODE_KP_7, SDLK_KP_7, Key::Keypad7},
    SdlKey{SDL_SCANCODE_KP_8, SDLK_KP_8, Key::Keypad8},
    SdlKey{SDL_SCANCODE_KP_9, SDLK_KP_9, Key::Keypad9},
    SdlKey{SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, Key::KeypadMinus},
    SdlKey{SDL_SCANCODE_KP_4, SDLK_KP_4, Key::Keypad4},
    SdlKey{SDL_SCANCODE_KP_5, SDLK_KP_5, Key::Keypad5},
    SdlKey{SDL_SCANCODE_KP_6, SDLK_KP_6, Key::Keypad6},
    SdlKey{SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, Key::KeypadPlus},
    SdlKey{SDL_SCANCODE_KP_1, SDLK_KP_1, Key::Keypad1},
    SdlKey{SDL_SCANCODE_KP_2, SDLK_KP_2, Key::Keypad2},
    SdlKey{SDL_SCANCODE_KP_3, SDLK_KP_3, Key::Keypad3},
    SdlKey{SDL_SCANCODE_KP_0, SDLK_KP_0, Key::Keypad0},
    SdlKey{SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, Key::KeypadPeriod},
    SdlKey{SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, Key::IntlBackslash},
    SdlKey{SDL_SCANCODE_F11, SDLK_F11, Key::F11}, SdlKey{SDL_SCANCODE_F12, SDLK_F12, Key::F12},
    SdlKey{SDL_SCANCODE_HOME, SDLK_HOME, Key::Home}, SdlKey{SDL_SCANCODE_UP, SDLK_UP, Key::Up},
    SdlKey{SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, Key::PageUp},
    SdlKey{SDL_SCANCODE_LEFT, SDLK_LEFT, Key::Left},
    SdlKey{SDL_SCANCODE_RIGHT, SDLK_RIGHT, Key::Right},
    SdlKey{SDL_SCANCODE_END, SDLK_END, Key::End}, SdlKey{SDL_SCANCODE_DOWN, SDLK_DOWN, Key::Down},
    SdlKey{SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, Key::PageDown},
    SdlKey{SDL_SCANCODE_INSERT, SDLK_INSERT, Key::Insert},
    SdlKey{SDL_SCANCODE_DELETE, SDLK_DELETE, Key::Delete},
    SdlKey{SDL_SCANCODE_RCTRL, SDLK_RCTRL, Key::RightCtrl},
    SdlKey{SDL_SCANCODE_RALT, SDLK_RALT, Key::RightAlt},
    SdlKey{SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, Key::KeypadEnter},
    SdlKey{SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, Key::KeypadDivide},
};
// clang-format on

Key key_at(SDL_Scancode place) {
    for (const SdlKey &k : kSdlKeys) {
        if (k.place == place) {
            return k.key;
        }
    }
    // Places outside the table, such as the Windows key, end here; callers pass Key::None on to
    // the session without testing for it.
    return Key::None;
}

// Finds a key by what the layout calls it. A letter with no row, such as é on a French keyboard,
// gives Key::None even though key_at still finds the same press by its place.
Key key_named(SDL_Keycode name) {
    for (const SdlKey &k : kSdlKeys) {
        if (k.name == name) {
            return k.key;
        }
    }
    return Key::None;
}

// Unpacks SDL's modifier bits into the session's separate flags. The parameter is 16 bits wide
// because that is how SDL_Keysym stores them; shift_flags_for casts its enum to fit.
session::Mods mods_of(uint16_t mod) {
    session::Mods m;
    m.left_shift = (mod & KMOD_LSHIFT) != 0;
    m.right_shift = (mod & KMOD_RSHIFT) != 0;
    // KMOD_CTRL covers both Ctrl keys, so the session cannot tell left from right here, as it can
    // with Shift.
    m.ctrl = (mod & KMOD_CTRL) != 0;
    // The two Alt keys stay apart because the right one is AltGr on many layouts and is needed to
    // type characters there. When AltGr arrives as left Ctrl plus right Alt, ctrl and alt_gr both
    // come out true and alt stays false.
    m.alt = (mod & KMOD_LALT) != 0;
    m.alt_gr = (mod & KMOD_RALT) != 0;
    // The lock bits tell whether the lock is on, not whether its key is held down.
    m.num_lock = (mod & KMOD_NUM) != 0;
    m.caps_lock = (mod & KMOD_CAPS) != 0;
    return m;
}

} // namespace

// Goes by place alone, so changing the keyboard layout does not change the code a physical key
// gives.
uint8_t scan_code_for(SDL_Scancode scancode) {
    return session::scan_code(key_at(scancode));
}

// Combines both lookups: the layout's name picks the key, the place supplies the scan code.
// Pressing A on AZERTY therefore passes Key::A together with the scan code of the Q position.
std::optional<pc::Keystroke> keystroke_for(const SDL_Keysym &key) {
    return session::keystroke_for(key_named(key.sym), scan_code_for(key.scancode),
                                  mods_of(key.mod));
}

// Looks only at the modifiers, never at which key was pressed, so the answer is the same for every
// key under the same modifiers.
bool suppresses_text(const SDL_Keysym &key) {
    return !session::types_text(mods_of(key.mod));
}

uint8_t shift_flags_for(SDL_Keymod mod) {
    return session::shift_flags(mods_of(static_cast<uint16_t>(mod)));
}

// Matches by the layout's name, so a tool's letter follows the keycap when the layout moves it.
// The session's pointer is handed on as it is, nullptr included, so callers must test it.
const session::ToolButton *tool_button_for(const SDL_Keysym &key) {
    return session::tool_button_for(key_named(key.sym), mods_of(key.mod));
}

// The place is not used as a fallback: a press that has a scan code can still give Key::None here.
session::Key session_key(const SDL_Keysym &key) {
    return key_named(key.sym);
}

// Uses the modifiers stored in the event, not the keyboard's present state, so a press handled
// late keeps those it was made with.
session::Mods session_mods(const SDL_Keysym &key) {
    return mods_of(key.mod);
}

// Goes by name too: on a German QWERTZ keyboard Ctrl+Z is the key marked Z, which sits at
// SDL_SCANCODE_Y. Looking it up by place would swap it with Ctrl+Y.
HostKey host_key_for(const SDL_Keysym &key) {
    return session::host_key_for(key_named(key.sym), mods_of(key.mod));
}

} // namespace sdl_host
