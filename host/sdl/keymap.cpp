// host/sdl/keymap.cpp — keys as DOS would deliver them from SDL's keyboard events, and the host
// keys.
#include "host/sdl/keymap.h"

#include <array>
#include <utility>

namespace sdl_host {
namespace {

struct ScanEntry {
    SDL_Scancode sdl;
    uint8_t pc;
};

constexpr std::array<ScanEntry, 84> kScanCodes = {{
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_HOME, 0x47},
    {SDL_SCANCODE_UP, 0x48},
    {SDL_SCANCODE_PAGEUP, 0x49},
    {SDL_SCANCODE_LEFT, 0x4B},
    {SDL_SCANCODE_RIGHT, 0x4D},
    {SDL_SCANCODE_END, 0x4F},
    {SDL_SCANCODE_DOWN, 0x50},
    {SDL_SCANCODE_PAGEDOWN, 0x51},
    {SDL_SCANCODE_INSERT, 0x52},
    {SDL_SCANCODE_DELETE, 0x53},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_RCTRL, 0x1D},
    {SDL_SCANCODE_RALT, 0x38},
    {SDL_SCANCODE_KP_ENTER, 0x1C},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
}};

// An extended key's scan codes as DOS delivers them after the 0: alone, with Shift, with Ctrl,
// with Alt (0 where the BIOS gives none).
struct ExtendedKey {
    SDL_Keycode sym;
    uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<ExtendedKey, 22> kExtendedKeys = {{
    {SDLK_F1, 0x3B, 0x54, 0x5E, 0x68},     {SDLK_F2, 0x3C, 0x55, 0x5F, 0x69},
    {SDLK_F3, 0x3D, 0x56, 0x60, 0x6A},     {SDLK_F4, 0x3E, 0x57, 0x61, 0x6B},
    {SDLK_F5, 0x3F, 0x58, 0x62, 0x6C},     {SDLK_F6, 0x40, 0x59, 0x63, 0x6D},
    {SDLK_F7, 0x41, 0x5A, 0x64, 0x6E},     {SDLK_F8, 0x42, 0x5B, 0x65, 0x6F},
    {SDLK_F9, 0x43, 0x5C, 0x66, 0x70},     {SDLK_F10, 0x44, 0x5D, 0x67, 0x71},
    {SDLK_F11, 0x85, 0x87, 0x89, 0x8B},    {SDLK_F12, 0x86, 0x88, 0x8A, 0x8C},
    {SDLK_HOME, 0x47, 0x47, 0x77, 0x97},   {SDLK_UP, 0x48, 0x48, 0x8D, 0x98},
    {SDLK_PAGEUP, 0x49, 0x49, 0x84, 0x99}, {SDLK_LEFT, 0x4B, 0x4B, 0x73, 0x9B},
    {SDLK_RIGHT, 0x4D, 0x4D, 0x74, 0x9D},  {SDLK_END, 0x4F, 0x4F, 0x75, 0x9F},
    {SDLK_DOWN, 0x50, 0x50, 0x91, 0xA0},   {SDLK_PAGEDOWN, 0x51, 0x51, 0x76, 0xA1},
    {SDLK_INSERT, 0x52, 0x52, 0x92, 0xA2}, {SDLK_DELETE, 0x53, 0x53, 0x93, 0xA3},
}};

// The keypad's cursor keys, when Num Lock is off.
struct KeypadKey {
    SDL_Scancode scancode;
    SDL_Keycode acts_as;
};

constexpr std::array<KeypadKey, 10> kKeypadKeys = {{
    {SDL_SCANCODE_KP_7, SDLK_HOME},
    {SDL_SCANCODE_KP_8, SDLK_UP},
    {SDL_SCANCODE_KP_9, SDLK_PAGEUP},
    {SDL_SCANCODE_KP_4, SDLK_LEFT},
    {SDL_SCANCODE_KP_6, SDLK_RIGHT},
    {SDL_SCANCODE_KP_1, SDLK_END},
    {SDL_SCANCODE_KP_2, SDLK_DOWN},
    {SDL_SCANCODE_KP_3, SDLK_PAGEDOWN},
    {SDL_SCANCODE_KP_0, SDLK_INSERT},
    {SDL_SCANCODE_KP_PERIOD, SDLK_DELETE},
}};

// Ctrl with a punctuation key gives the ASCII control code of the character it stands for.
struct CtrlCode {
    SDL_Keycode sym;
    uint8_t code;
};

constexpr std::array<CtrlCode, 7> kCtrlCodes = {{
    {SDLK_LEFTBRACKET, 27},
    {SDLK_BACKSLASH, 28},
    {SDLK_RIGHTBRACKET, 29},
    {SDLK_6, 30},
    {SDLK_MINUS, 31},
    {SDLK_RETURN, 10},
    {SDLK_BACKSPACE, 127},
}};

// Alt with the digit row: 78h..83h for 1..9, 0, minus and equals.
std::optional<uint8_t> alt_digit_scan(SDL_Keycode sym) {
    if (sym >= SDLK_1 && sym <= SDLK_9) {
        return static_cast<uint8_t>(0x78 + (sym - SDLK_1));
    }
    switch (sym) {
    case SDLK_0:
        return uint8_t{0x81};
    case SDLK_MINUS:
        return uint8_t{0x82};
    case SDLK_EQUALS:
        return uint8_t{0x83};
    default:
        return std::nullopt;
    }
}

bool ctrl_held(uint16_t mod) {
    return (mod & KMOD_CTRL) != 0 && (mod & KMOD_ALT) == 0;
}

// The left Alt only: the right one is AltGr on many layouts, which types characters.
bool alt_held(uint16_t mod) {
    return (mod & KMOD_LALT) != 0 && (mod & KMOD_CTRL) == 0;
}

SDL_Keycode effective_sym(const SDL_Keysym &key) {
    if ((key.mod & KMOD_NUM) == 0) {
        for (const auto &k : kKeypadKeys) {
            if (k.scancode == key.scancode) {
                return k.acts_as;
            }
        }
    }
    return key.sym;
}

} // namespace

uint8_t scan_code_for(SDL_Scancode scancode) {
    for (const auto &entry : kScanCodes) {
        if (entry.sdl == scancode) {
            return entry.pc;
        }
    }
    return 0;
}

std::optional<pc::Keystroke> keystroke_for(const SDL_Keysym &key) {
    const uint8_t scan = scan_code_for(key.scancode);
    const SDL_Keycode sym = effective_sym(key);
    const bool ctrl = ctrl_held(key.mod);
    const bool alt = alt_held(key.mod);
    for (const auto &k : kExtendedKeys) {
        if (k.sym == sym) {
            const uint8_t code = ctrl                     ? k.ctrl
                                 : alt                    ? k.alt
                                 : (key.mod & KMOD_SHIFT) ? k.shift
                                                          : k.plain;
            return pc::Keystroke{code, 0};
        }
    }
    if (ctrl) {
        if (sym >= SDLK_a && sym <= SDLK_z) {
            return pc::Keystroke{scan, static_cast<uint8_t>(sym - SDLK_a + 1)};
        }
        for (const auto &c : kCtrlCodes) {
            if (c.sym == sym) {
                return pc::Keystroke{scan, c.code};
            }
        }
    }
    if (alt && scan != 0) {
        if (sym >= SDLK_a && sym <= SDLK_z) {
            return pc::Keystroke{scan, 0};
        }
        if (auto digit = alt_digit_scan(sym)) {
            return pc::Keystroke{*digit, 0};
        }
    }
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return pc::Keystroke{0x1C, 13};
    case SDLK_ESCAPE:
        return pc::Keystroke{0x01, 27};
    case SDLK_BACKSPACE:
        return pc::Keystroke{0x0E, 8};
    case SDLK_TAB:
        return (key.mod & KMOD_SHIFT) ? pc::Keystroke{0x0F, 0} : pc::Keystroke{0x0F, 9};
    default:
        break;
    }
    return std::nullopt;
}

bool suppresses_text(const SDL_Keysym &key) {
    return ctrl_held(key.mod) || alt_held(key.mod);
}

uint8_t shift_flags_for(SDL_Keymod mod) {
    constexpr std::array<std::pair<int, uint8_t>, 6> kFlags = {{
        {KMOD_RSHIFT, 0x01},
        {KMOD_LSHIFT, 0x02},
        {KMOD_CTRL, 0x04},
        {KMOD_ALT, 0x08},
        {KMOD_NUM, 0x20},
        {KMOD_CAPS, 0x40},
    }};
    uint8_t flags = 0;
    for (const auto &[held, bit] : kFlags) {
        if ((mod & held) != 0) {
            flags |= bit;
        }
    }
    return flags;
}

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
