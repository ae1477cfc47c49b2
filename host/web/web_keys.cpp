// host/web/web_keys.cpp — keys as DOS would deliver them, from the browser's keyboard events.
#include "host/web/web_keys.h"

#include "host/text/cp437.h"

#include <array>

namespace web_host {
namespace {

struct ScanEntry {
    std::string_view code;
    uint8_t pc;
};

constexpr std::array<ScanEntry, 100> kScanCodes = {{
    {"Escape", 0x01},
    {"Digit1", 0x02},
    {"Digit2", 0x03},
    {"Digit3", 0x04},
    {"Digit4", 0x05},
    {"Digit5", 0x06},
    {"Digit6", 0x07},
    {"Digit7", 0x08},
    {"Digit8", 0x09},
    {"Digit9", 0x0A},
    {"Digit0", 0x0B},
    {"Minus", 0x0C},
    {"Equal", 0x0D},
    {"Backspace", 0x0E},
    {"Tab", 0x0F},
    {"KeyQ", 0x10},
    {"KeyW", 0x11},
    {"KeyE", 0x12},
    {"KeyR", 0x13},
    {"KeyT", 0x14},
    {"KeyY", 0x15},
    {"KeyU", 0x16},
    {"KeyI", 0x17},
    {"KeyO", 0x18},
    {"KeyP", 0x19},
    {"BracketLeft", 0x1A},
    {"BracketRight", 0x1B},
    {"Enter", 0x1C},
    {"ControlLeft", 0x1D},
    {"KeyA", 0x1E},
    {"KeyS", 0x1F},
    {"KeyD", 0x20},
    {"KeyF", 0x21},
    {"KeyG", 0x22},
    {"KeyH", 0x23},
    {"KeyJ", 0x24},
    {"KeyK", 0x25},
    {"KeyL", 0x26},
    {"Semicolon", 0x27},
    {"Quote", 0x28},
    {"Backquote", 0x29},
    {"ShiftLeft", 0x2A},
    {"Backslash", 0x2B},
    {"KeyZ", 0x2C},
    {"KeyX", 0x2D},
    {"KeyC", 0x2E},
    {"KeyV", 0x2F},
    {"KeyB", 0x30},
    {"KeyN", 0x31},
    {"KeyM", 0x32},
    {"Comma", 0x33},
    {"Period", 0x34},
    {"Slash", 0x35},
    {"ShiftRight", 0x36},
    {"NumpadMultiply", 0x37},
    {"AltLeft", 0x38},
    {"Space", 0x39},
    {"CapsLock", 0x3A},
    {"F1", 0x3B},
    {"F2", 0x3C},
    {"F3", 0x3D},
    {"F4", 0x3E},
    {"F5", 0x3F},
    {"F6", 0x40},
    {"F7", 0x41},
    {"F8", 0x42},
    {"F9", 0x43},
    {"F10", 0x44},
    {"NumLock", 0x45},
    {"ScrollLock", 0x46},
    {"Numpad7", 0x47},
    {"Numpad8", 0x48},
    {"Numpad9", 0x49},
    {"NumpadSubtract", 0x4A},
    {"Numpad4", 0x4B},
    {"Numpad5", 0x4C},
    {"Numpad6", 0x4D},
    {"NumpadAdd", 0x4E},
    {"Numpad1", 0x4F},
    {"Numpad2", 0x50},
    {"Numpad3", 0x51},
    {"Numpad0", 0x52},
    {"NumpadDecimal", 0x53},
    {"F11", 0x57},
    {"F12", 0x58},
    {"Home", 0x47},
    {"ArrowUp", 0x48},
    {"PageUp", 0x49},
    {"ArrowLeft", 0x4B},
    {"ArrowRight", 0x4D},
    {"End", 0x4F},
    {"ArrowDown", 0x50},
    {"PageDown", 0x51},
    {"Insert", 0x52},
    {"Delete", 0x53},
    {"ControlRight", 0x1D},
    {"AltRight", 0x38},
    {"NumpadEnter", 0x1C},
    {"NumpadDivide", 0x35},
    {"IntlBackslash", 0x56},
}};

// An extended key's codes as DOS delivers them after the 0: alone, with Shift, Ctrl, Alt.
struct ExtendedKey {
    std::string_view code;
    uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<ExtendedKey, 22> kExtendedKeys = {{
    {"F1", 0x3B, 0x54, 0x5E, 0x68},         {"F2", 0x3C, 0x55, 0x5F, 0x69},
    {"F3", 0x3D, 0x56, 0x60, 0x6A},         {"F4", 0x3E, 0x57, 0x61, 0x6B},
    {"F5", 0x3F, 0x58, 0x62, 0x6C},         {"F6", 0x40, 0x59, 0x63, 0x6D},
    {"F7", 0x41, 0x5A, 0x64, 0x6E},         {"F8", 0x42, 0x5B, 0x65, 0x6F},
    {"F9", 0x43, 0x5C, 0x66, 0x70},         {"F10", 0x44, 0x5D, 0x67, 0x71},
    {"F11", 0x85, 0x87, 0x89, 0x8B},        {"F12", 0x86, 0x88, 0x8A, 0x8C},
    {"Home", 0x47, 0x47, 0x77, 0x97},       {"ArrowUp", 0x48, 0x48, 0x8D, 0x98},
    {"PageUp", 0x49, 0x49, 0x84, 0x99},     {"ArrowLeft", 0x4B, 0x4B, 0x73, 0x9B},
    {"ArrowRight", 0x4D, 0x4D, 0x74, 0x9D}, {"End", 0x4F, 0x4F, 0x75, 0x9F},
    {"ArrowDown", 0x50, 0x50, 0x91, 0xA0},  {"PageDown", 0x51, 0x51, 0x76, 0xA1},
    {"Insert", 0x52, 0x52, 0x92, 0xA2},     {"Delete", 0x53, 0x53, 0x93, 0xA3},
}};

// The keypad's cursor keys, when Num Lock is off.
struct KeypadKey {
    std::string_view code;
    std::string_view acts_as;
};

constexpr std::array<KeypadKey, 10> kKeypadKeys = {{
    {"Numpad7", "Home"},
    {"Numpad8", "ArrowUp"},
    {"Numpad9", "PageUp"},
    {"Numpad4", "ArrowLeft"},
    {"Numpad6", "ArrowRight"},
    {"Numpad1", "End"},
    {"Numpad2", "ArrowDown"},
    {"Numpad3", "PageDown"},
    {"Numpad0", "Insert"},
    {"NumpadDecimal", "Delete"},
}};

// Ctrl with a punctuation key gives the ASCII control code of the character it stands for.
struct CtrlCode {
    std::string_view code;
    uint8_t character;
};

constexpr std::array<CtrlCode, 8> kCtrlCodes = {{
    {"BracketLeft", 27},
    {"Backslash", 28},
    {"BracketRight", 29},
    {"Digit6", 30},
    {"Minus", 31},
    {"Enter", 10},
    {"NumpadEnter", 10},
    {"Backspace", 127},
}};

bool is_letter_key(std::string_view code) {
    return code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z';
}

// Alt with the digit row: 78h..83h for 1..9, 0, minus and equals.
std::optional<uint8_t> alt_digit_scan(std::string_view code) {
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '1' && code[5] <= '9') {
        return static_cast<uint8_t>(0x78 + (code[5] - '1'));
    }
    if (code == "Digit0") {
        return uint8_t{0x81};
    }
    if (code == "Minus") {
        return uint8_t{0x82};
    }
    if (code == "Equal") {
        return uint8_t{0x83};
    }
    return std::nullopt;
}

std::string_view effective_code(std::string_view code, KeyMods mods) {
    if (!mods.num_lock) {
        for (const auto &k : kKeypadKeys) {
            if (k.code == code) {
                return k.acts_as;
            }
        }
    }
    return code;
}

// The one character a key types: its text when that is a single character (not a name such as
// "Enter" or "Dead") that code page 437 has.
std::optional<uint8_t> typed_character(std::string_view key) {
    if (key.empty()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(key[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (key.size() != length) {
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes = text::cp437_text(key);
    if (bytes.size() != 1) {
        return std::nullopt;
    }
    return bytes[0];
}

} // namespace

uint8_t scan_code_for(std::string_view code) {
    for (const auto &entry : kScanCodes) {
        if (entry.code == code) {
            return entry.pc;
        }
    }
    return 0;
}

std::optional<pc::Keystroke> keystroke_for(std::string_view code, std::string_view key,
                                           KeyMods mods) {
    const uint8_t scan = scan_code_for(code);
    const std::string_view place = effective_code(code, mods);
    const bool ctrl = mods.ctrl && !mods.alt;
    const bool alt = mods.alt && !mods.ctrl;
    for (const auto &k : kExtendedKeys) {
        if (k.code == place) {
            const uint8_t extended = ctrl ? k.ctrl : alt ? k.alt : mods.shift ? k.shift : k.plain;
            return pc::Keystroke{extended, 0};
        }
    }
    if (ctrl) {
        if (is_letter_key(code)) {
            return pc::Keystroke{scan, static_cast<uint8_t>(code[3] - 'A' + 1)};
        }
        for (const auto &c : kCtrlCodes) {
            if (c.code == code) {
                return pc::Keystroke{scan, c.character};
            }
        }
    }
    if (alt && scan != 0) {
        if (is_letter_key(code)) {
            return pc::Keystroke{scan, 0};
        }
        if (auto digit = alt_digit_scan(code)) {
            return pc::Keystroke{*digit, 0};
        }
    }
    if (code == "Enter" || code == "NumpadEnter") {
        return pc::Keystroke{0x1C, 13};
    }
    if (code == "Escape") {
        return pc::Keystroke{0x01, 27};
    }
    if (code == "Backspace") {
        return pc::Keystroke{0x0E, 8};
    }
    if (code == "Tab") {
        return mods.shift ? pc::Keystroke{0x0F, 0} : pc::Keystroke{0x0F, 9};
    }
    if (mods.ctrl || mods.alt) {
        return std::nullopt;
    }
    if (auto character = typed_character(key)) {
        return pc::Keystroke{scan, *character};
    }
    return std::nullopt;
}

uint8_t shift_flags_for(KeyMods mods) {
    uint8_t flags = 0;
    if (mods.shift) {
        flags |= 0x02;
    }
    if (mods.ctrl) {
        flags |= 0x04;
    }
    if (mods.alt) {
        flags |= 0x08;
    }
    if (mods.num_lock) {
        flags |= 0x20;
    }
    if (mods.caps_lock) {
        flags |= 0x40;
    }
    return flags;
}

} // namespace web_host
