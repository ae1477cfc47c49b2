#include "host/sdl/keymap.h"

#include <array>

namespace sdl_host {
namespace {

// Unicode characters of code page 437's bytes 128..255.
constexpr std::array<char32_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

struct ScanEntry {
    SDL_Scancode sdl;
    uint8_t pc;
};

constexpr std::array<ScanEntry, 84> kScanCodes = {{
    {SDL_SCANCODE_ESCAPE, 0x01},    {SDL_SCANCODE_1, 0x02},         {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},         {SDL_SCANCODE_4, 0x05},         {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},         {SDL_SCANCODE_7, 0x08},         {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},         {SDL_SCANCODE_0, 0x0B},         {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},    {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},         {SDL_SCANCODE_W, 0x11},         {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},         {SDL_SCANCODE_T, 0x14},         {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},         {SDL_SCANCODE_I, 0x17},         {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},         {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},    {SDL_SCANCODE_LCTRL, 0x1D},     {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},         {SDL_SCANCODE_D, 0x20},         {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},         {SDL_SCANCODE_H, 0x23},         {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},         {SDL_SCANCODE_L, 0x26},         {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29},    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C},         {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},         {SDL_SCANCODE_V, 0x2F},         {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},         {SDL_SCANCODE_M, 0x32},         {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},    {SDL_SCANCODE_SLASH, 0x35},     {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_LALT, 0x38},      {SDL_SCANCODE_SPACE, 0x39},     {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},        {SDL_SCANCODE_F2, 0x3C},        {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},        {SDL_SCANCODE_F5, 0x3F},        {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},        {SDL_SCANCODE_F8, 0x42},        {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},       {SDL_SCANCODE_HOME, 0x47},      {SDL_SCANCODE_UP, 0x48},
    {SDL_SCANCODE_PAGEUP, 0x49},    {SDL_SCANCODE_LEFT, 0x4B},      {SDL_SCANCODE_RIGHT, 0x4D},
    {SDL_SCANCODE_END, 0x4F},       {SDL_SCANCODE_DOWN, 0x50},      {SDL_SCANCODE_PAGEDOWN, 0x51},
    {SDL_SCANCODE_INSERT, 0x52},    {SDL_SCANCODE_DELETE, 0x53},    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},       {SDL_SCANCODE_RCTRL, 0x1D},     {SDL_SCANCODE_RALT, 0x38},
    {SDL_SCANCODE_KP_ENTER, 0x1C},  {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
}};

// Extended keys: the scan code DOS delivers after the 0.
std::optional<uint8_t> extended_scan(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_UP: return 0x48;
    case SDLK_DOWN: return 0x50;
    case SDLK_LEFT: return 0x4B;
    case SDLK_RIGHT: return 0x4D;
    case SDLK_HOME: return 0x47;
    case SDLK_END: return 0x4F;
    case SDLK_PAGEUP: return 0x49;
    case SDLK_PAGEDOWN: return 0x51;
    case SDLK_INSERT: return 0x52;
    case SDLK_DELETE: return 0x53;
    case SDLK_F11: return 0x85;
    case SDLK_F12: return 0x86;
    default: break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        return static_cast<uint8_t>(0x3B + (sym - SDLK_F1));
    }
    return std::nullopt;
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
    if (auto ext = extended_scan(key.sym)) {
        return pc::Keystroke{*ext, 0};
    }
    switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return pc::Keystroke{scan, 13};
    case SDLK_ESCAPE: return pc::Keystroke{scan, 27};
    case SDLK_BACKSPACE: return pc::Keystroke{scan, 8};
    case SDLK_TAB: return pc::Keystroke{scan, 9};
    default: break;
    }
    if ((key.mod & KMOD_CTRL) && !(key.mod & KMOD_ALT) && key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return pc::Keystroke{scan, static_cast<uint8_t>(key.sym - SDLK_a + 1)};
    }
    return std::nullopt;
}

std::optional<uint8_t> cp437_for(char32_t codepoint) {
    if (codepoint >= 32 && codepoint <= 126) {
        return static_cast<uint8_t>(codepoint);
    }
    for (std::size_t i = 0; i < kCp437High.size(); ++i) {
        if (kCp437High[i] == codepoint) {
            return static_cast<uint8_t>(128 + i);
        }
    }
    return std::nullopt;
}

std::vector<uint8_t> cp437_text(std::string_view utf8) {
    std::vector<uint8_t> out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1Fu;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0Fu;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07u;
            extra = 3;
        } else {
            ++i; // a stray continuation byte
            continue;
        }
        ++i;
        bool valid = true;
        for (int k = 0; k < extra; ++k, ++i) {
            if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
        }
        if (valid) {
            if (auto byte = cp437_for(cp)) {
                out.push_back(*byte);
            }
        }
    }
    return out;
}

uint8_t shift_flags_for(SDL_Keymod mod) {
    uint8_t flags = 0;
    if (mod & KMOD_RSHIFT) {
        flags |= 0x01;
    }
    if (mod & KMOD_LSHIFT) {
        flags |= 0x02;
    }
    if (mod & KMOD_CTRL) {
        flags |= 0x04;
    }
    if (mod & KMOD_ALT) {
        flags |= 0x08;
    }
    if (mod & KMOD_NUM) {
        flags |= 0x20;
    }
    if (mod & KMOD_CAPS) {
        flags |= 0x40;
    }
    return flags;
}

} // namespace sdl_host
