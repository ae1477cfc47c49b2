// host/session/dos_keys.cpp — how DOS delivers each key of the PC's keyboard, for every host.
#include "host/session/dos_keys.h"

#include <array>

namespace session {
namespace {

// What a key gives with one modifier held.
struct Gives {
    enum class Kind : uint8_t {
        Nothing,  // no keystroke of its own (a character, if any, comes from the text)
        Scanned,  // the place's scan code with `code` as the character
        Extended, // character 0 and `code` after it
        Same,     // what the key gives without this modifier
    };
    Kind kind = Kind::Nothing;
    uint8_t code = 0;
};

constexpr Gives nothing{};
constexpr Gives same{Gives::Kind::Same, 0};
constexpr Gives scanned(uint8_t character) {
    return {Gives::Kind::Scanned, character};
}
constexpr Gives extended(uint8_t code) {
    return {Gives::Kind::Extended, code};
}

struct DosKey {
    Key key;
    uint8_t scan;
    Gives plain, shift, ctrl, alt;
};

// A letter types its character; Ctrl gives its control code, Alt its scan code alone.
constexpr DosKey letter(Key key, uint8_t scan, char upper) {
    return {key,       scan, nothing, nothing, scanned(static_cast<uint8_t>(upper - 'A' + 1)),
            scanned(0)};
}
// A digit (or minus, equals) types its character; Alt gives 78h..83h.
constexpr DosKey digit(Key key, uint8_t scan, uint8_t alt, Gives ctrl = nothing) {
    return {key, scan, nothing, nothing, ctrl, extended(alt)};
}
// A key that types, or a modifier or lock that gives nothing; some give a control code with Ctrl.
constexpr DosKey plain(Key key, uint8_t scan, Gives ctrl = nothing) {
    return {key, scan, nothing, nothing, ctrl, nothing};
}
// An extended key: its codes alone (its scan code, unless given), with Shift, Ctrl and Alt.
constexpr DosKey ext(Key key, uint8_t scan, uint8_t shift, uint8_t ctrl, uint8_t alt,
                     uint8_t alone = 0) {
    return {
        key,          scan, extended(alone != 0 ? alone : scan), extended(shift), extended(ctrl),
        extended(alt)};
}

// clang-format off
constexpr std::array kDosKeys = {
    DosKey{Key::Escape, 0x01, scanned(27), same, same, same},
    digit(Key::Digit1, 0x02, 0x78), digit(Key::Digit2, 0x03, 0x79),
    digit(Key::Digit3, 0x04, 0x7A), digit(Key::Digit4, 0x05, 0x7B),
    digit(Key::Digit5, 0x06, 0x7C), digit(Key::Digit6, 0x07, 0x7D, scanned(30)),
    digit(Key::Digit7, 0x08, 0x7E), digit(Key::Digit8, 0x09, 0x7F),
    digit(Key::Digit9, 0x0A, 0x80), digit(Key::Digit0, 0x0B, 0x81),
    digit(Key::Minus, 0x0C, 0x82, scanned(31)), digit(Key::Equals, 0x0D, 0x83),
    DosKey{Key::Backspace, 0x0E, scanned(8), same, scanned(127), same},
    DosKey{Key::Tab, 0x0F, scanned(9), extended(0x0F), same, same},
    letter(Key::Q, 0x10, 'Q'), letter(Key::W, 0x11, 'W'), letter(Key::E, 0x12, 'E'),
    letter(Key::R, 0x13, 'R'), letter(Key::T, 0x14, 'T'), letter(Key::Y, 0x15, 'Y'),
    letter(Key::U, 0x16, 'U'), letter(Key::I, 0x17, 'I'), letter(Key::O, 0x18, 'O'),
    letter(Key::P, 0x19, 'P'),
    plain(Key::LeftBracket, 0x1A, scanned(27)), plain(Key::RightBracket, 0x1B, scanned(29)),
    DosKey{Key::Enter, 0x1C, scanned(13), same, scanned(10), same},
    plain(Key::LeftCtrl, 0x1D),
    letter(Key::A, 0x1E, 'A'), letter(Key::S, 0x1F, 'S'), letter(Key::D, 0x20, 'D'),
    letter(Key::F, 0x21, 'F'), letter(Key::G, 0x22, 'G'), letter(Key::H, 0x23, 'H'),
    letter(Key::J, 0x24, 'J'), letter(Key::K, 0x25, 'K'), letter(Key::L, 0x26, 'L'),
    plain(Key::Semicolon, 0x27), plain(Key::Quote, 0x28), plain(Key::Grave, 0x29),
    plain(Key::LeftShift, 0x2A), plain(Key::Backslash, 0x2B, scanned(28)),
    letter(Key::Z, 0x2C, 'Z'), letter(Key::X, 0x2D, 'X'), letter(Key::C, 0x2E, 'C'),
    letter(Key::V, 0x2F, 'V'), letter(Key::B, 0x30, 'B'), letter(Key::N, 0x31, 'N'),
    letter(Key::M, 0x32, 'M'),
    plain(Key::Comma, 0x33), plain(Key::Period, 0x34), plain(Key::Slash, 0x35),
    plain(Key::RightShift, 0x36), plain(Key::KeypadMultiply, 0x37), plain(Key::LeftAlt, 0x38),
    plain(Key::Space, 0x39), plain(Key::CapsLock, 0x3A),
    ext(Key::F1, 0x3B, 0x54, 0x5E, 0x68), ext(Key::F2, 0x3C, 0x55, 0x5F, 0x69),
    ext(Key::F3, 0x3D, 0x56, 0x60, 0x6A), ext(Key::F4, 0x3E, 0x57, 0x61, 0x6B),
    ext(Key::F5, 0x3F, 0x58, 0x62, 0x6C), ext(Key::F6, 0x40, 0x59, 0x63, 0x6D),
    ext(Key::F7, 0x41, 0x5A, 0x64, 0x6E), ext(Key::F8, 0x42, 0x5B, 0x65, 0x6F),
    ext(Key::F9, 0x43, 0x5C, 0x66, 0x70), ext(Key::F10, 0x44, 0x5D, 0x67, 0x71),
    plain(Key::NumLock, 0x45), plain(Key::ScrollLock, 0x46),
    // The keypad's digits type with Num Lock on; off, they are the cursor keys (kKeypadKeys).
    plain(Key::Keypad7, 0x47), plain(Key::Keypad8, 0x48), plain(Key::Keypad9, 0x49),
    plain(Key::KeypadMinus, 0x4A), plain(Key::Keypad4, 0x4B), plain(Key::Keypad5, 0x4C),
    plain(Key::Keypad6, 0x4D), plain(Key::KeypadPlus, 0x4E), plain(Key::Keypad1, 0x4F),
    plain(Key::Keypad2, 0x50), plain(Key::Keypad3, 0x51), plain(Key::Keypad0, 0x52),
    plain(Key::KeypadPeriod, 0x53), plain(Key::IntlBackslash, 0x56),
    // F11 and F12 came later than the rest: their codes after the 0 are not their scan codes.
    ext(Key::F11, 0x57, 0x87, 0x89, 0x8B, 0x85), ext(Key::F12, 0x58, 0x88, 0x8A, 0x8C, 0x86),
    // The cursor keys; their scan codes are those of the keypad keys they share a code with.
    ext(Key::Home, 0x47, 0x47, 0x77, 0x97), ext(Key::Up, 0x48, 0x48, 0x8D, 0x98),
    ext(Key::PageUp, 0x49, 0x49, 0x84, 0x99), ext(Key::Left, 0x4B, 0x4B, 0x73, 0x9B),
    ext(Key::Right, 0x4D, 0x4D, 0x74, 0x9D), ext(Key::End, 0x4F, 0x4F, 0x75, 0x9F),
    ext(Key::Down, 0x50, 0x50, 0x91, 0xA0), ext(Key::PageDown, 0x51, 0x51, 0x76, 0xA1),
    ext(Key::Insert, 0x52, 0x52, 0x92, 0xA2), ext(Key::Delete, 0x53, 0x53, 0x93, 0xA3),
    plain(Key::RightCtrl, 0x1D), plain(Key::RightAlt, 0x38),
    DosKey{Key::KeypadEnter, 0x1C, scanned(13), same, scanned(10), same},
    plain(Key::KeypadDivide, 0x35),
};
// clang-format on

// The keypad's cursor keys, when Num Lock is off.
constexpr std::array<std::pair<Key, Key>, 10> kKeypadKeys = {{
    {Key::Keypad7, Key::Home},
    {Key::Keypad8, Key::Up},
    {Key::Keypad9, Key::PageUp},
    {Key::Keypad4, Key::Left},
    {Key::Keypad6, Key::Right},
    {Key::Keypad1, Key::End},
    {Key::Keypad2, Key::Down},
    {Key::Keypad3, Key::PageDown},
    {Key::Keypad0, Key::Insert},
    {Key::KeypadPeriod, Key::Delete},
}};

const DosKey *find(Key key) {
    for (const DosKey &k : kDosKeys) {
        if (k.key == key) {
            return &k;
        }
    }
    return nullptr;
}

Key acting_as(Key key, Mods mods) {
    if (!mods.num_lock) {
        for (const auto &[keypad, cursor] : kKeypadKeys) {
            if (keypad == key) {
                return cursor;
            }
        }
    }
    return key;
}

} // namespace

uint8_t scan_code(Key key) {
    const DosKey *k = find(key);
    return k ? k->scan : 0;
}

std::optional<pc::Keystroke> keystroke_for(Key key, uint8_t scan, Mods mods) {
    const DosKey *k = find(acting_as(key, mods));
    if (!k) {
        return std::nullopt;
    }
    // Ctrl before Alt before Shift; a modifier the key ignores passes to the next.
    Gives gives = same;
    if (mods.ctrl_only()) {
        gives = k->ctrl;
    } else if (mods.alt_only() && scan != 0) {
        gives = k->alt;
    }
    if (gives.kind == Gives::Kind::Same) {
        gives = mods.shift() ? k->shift : k->plain;
    }
    if (gives.kind == Gives::Kind::Same) {
        gives = k->plain;
    }
    switch (gives.kind) {
    case Gives::Kind::Scanned:
        return pc::Keystroke{scan, gives.code};
    case Gives::Kind::Extended:
        return pc::Keystroke{gives.code, 0};
    case Gives::Kind::Nothing:
    case Gives::Kind::Same:
        break;
    }
    return std::nullopt;
}

bool types_text(Mods mods) {
    return !mods.ctrl_only() && !mods.alt_only();
}

uint8_t shift_flags(Mods mods) {
    uint8_t flags = 0;
    const std::array<std::pair<bool, uint8_t>, 6> bits = {{
        {mods.right_shift, 0x01},
        {mods.left_shift, 0x02},
        {mods.ctrl, 0x04},
        {mods.alt || mods.alt_gr, 0x08},
        {mods.num_lock, 0x20},
        {mods.caps_lock, 0x40},
    }};
    for (const auto &[held, bit] : bits) {
        if (held) {
            flags |= bit;
        }
    }
    return flags;
}

} // namespace session
