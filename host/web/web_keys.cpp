// host/web/web_keys.cpp — the browser's keyboard events as the PC's keys (host/session/dos_keys.h).
#include "host/web/web_keys.h"

#include "host/text/cp437.h"

#include <array>

namespace web_host {
namespace {

using session::Key;

// Each PC key as KeyboardEvent.code names its place.
struct DomKey {
    // Compared byte for byte with the browser's code, so the spelling and capitals must match
    // exactly.
    std::string_view code;
    Key key;
};

// clang-format off
constexpr std::array kDomKeys = {
    DomKey{"Escape", Key::Escape},
    DomKey{"Digit1", Key::Digit1}, DomKey{"Digit2", Key::Digit2}, DomKey{"Digit3", Key::Digit3},
    DomKey{"Digit4", Key::Digit4}, DomKey{"Digit5", Key::Digit5}, DomKey{"Digit6", Key::Digit6},
    DomKey{"Digit7", Key::Digit7}, DomKey{"Digit8", Key::Digit8}, DomKey{"Digit9", Key::Digit9},
    DomKey{"Digit0", Key::Digit0}, DomKey{"Minus", Key::Minus}, DomKey{"Equal", Key::Equals},
    DomKey{"Backspace", Key::Backspace}, DomKey{"Tab", Key::Tab},
    DomKey{"KeyQ", Key::Q}, DomKey{"KeyW", Key::W}, DomKey{"KeyE", Key::E},
    DomKey{"KeyR", Key::R}, DomKey{"KeyT", Key::T}, DomKey{"KeyY", Key::Y},
    DomKey{"KeyU", Key::U}, DomKey{"KeyI", Key::I}, DomKey{"KeyO", Key::O},
    DomKey{"KeyP", Key::P}, DomKey{"BracketLeft", Key::LeftBracket},
    DomKey{"BracketRight", Key::RightBracket}, DomKey{"Enter", Key::Enter},
    DomKey{"ControlLeft", Key::LeftCtrl},
    DomKey{"KeyA", Key::A}, DomKey{"KeyS", Key::S}, DomKey{"KeyD", Key::D},
    DomKey{"KeyF", Key::F}, DomKey{"KeyG", Key::G}, DomKey{"KeyH", Key::H},
    DomKey{"KeyJ", Key::J}, DomKey{"KeyK", Key::K}, DomKey{"KeyL", Key::L},
    DomKey{"Semicolon", Key::Semicolon}, DomKey{"Quote", Key::Quote},
    DomKey{"Backquote", Key::Grave}, DomKey{"ShiftLeft", Key::LeftShift},
    DomKey{"Backslash", Key::Backslash},
    DomKey{"KeyZ", Key::Z}, DomKey{"KeyX", Key::X}, DomKey{"KeyC", Key::C},
    DomKey{"KeyV", Key::V}, DomKey{"KeyB", Key::B}, DomKey{"KeyN", Key::N},
    DomKey{"KeyM", Key::M}, DomKey{"Comma", Key::Comma}, DomKey{"Period", Key::Period},
    DomKey{"Slash", Key::Slash}, DomKey{"ShiftRight", Key::RightShift},
    DomKey{"NumpadMultiply", Key::KeypadMultiply}, DomKey{"AltLeft", Key::LeftAlt},
    DomKey{"Space", Key::Space}, DomKey{"CapsLock", Key::CapsLock},
    DomKey{"F1", Key::F1}, DomKey{"F2", Key::F2}, DomKey{"F3", Key::F3}, DomKey{"F4", Key::F4},
    DomKey{"F5", Key::F5}, DomKey{"F6", Key::F6}, DomKey{"F7", Key::F7}, DomKey{"F8", Key::F8},
    DomKey{"F9", Key::F9}, DomKey{"F10", Key::F10},
    DomKey{"NumLock", Key::NumLock}, DomKey{"ScrollLock", Key::ScrollLock},
    DomKey{"Numpad7", Key::Keypad7}, DomKey{"Numpad8", Key::Keypad8},
    DomKey{"Numpad9", Key::Keypad9}, DomKey{"NumpadSubtract", Key::KeypadMinus},
    DomKey{"Numpad4", Key::Keypad4}, DomKey{"Numpad5", Key::Keypad5},
    DomKey{"Numpad6", Key::Keypad6}, DomKey{"NumpadAdd", Key::KeypadPlus},
    DomKey{"Numpad1", Key::Keypad1}, DomKey{"Numpad2", Key::Keypad2},
    DomKey{"Numpad3", Key::Keypad3}, DomKey{"Numpad0", Key::Keypad0},
    DomKey{"NumpadDecimal", Key::KeypadPeriod}, DomKey{"IntlBackslash", Key::IntlBackslash},
    DomKey{"F11", Key::F11}, DomKey{"F12", Key::F12},
    DomKey{"Home", Key::Home}, DomKey{"ArrowUp", Key::Up}, DomKey{"PageUp", Key::PageUp},
    DomKey{"ArrowLeft", Key::Left}, DomKey{"ArrowRight", Key::Right}, DomKey{"End", Key::End},
    DomKey{"ArrowDown", Key::Down}, DomKey{"PageDown", Key::PageDown},
    DomKey{"Insert", Key::Insert}, DomKey{"Delete", Key::Delete},
    DomKey{"ControlRight", Key::RightCtrl}, DomKey{"AltRight", Key::RightAlt},
    DomKey{"NumpadEnter", Key::KeypadEnter}, DomKey{"NumpadDivide", Key::KeypadDivide},
};
// clang-format on

session::Mods mods_of(KeyMods mods) {
    // KeyMods has one shift flag that doesn't say which side is down, so it is passed on as the
    // left Shift. Whatever isn't set here keeps the value session::Mods starts with.
    session::Mods m;
    m.left_shift = mods.shift;
    m.ctrl = mods.ctrl;
    m.alt = mods.alt;
    m.num_lock = mods.num_lock;
    m.caps_lock = mods.caps_lock;
    return m;
}

// The one character a key types: its text when that is a single character (not a name such as
// "Enter" or "Dead") that code page 437 has.
std::optional<uint8_t> typed_character(std::string_view key) {
    // Must come before key[0] is read, since an empty view has no first byte.
    if (key.empty()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(key[0]);
    // The key text is UTF-8, whose first byte tells how many bytes the character takes. "é" is C3
    // A9: C3h gives 2, the size is 2, and it goes on. "Enter" starts with 45h, which gives 1
    // against a size of 5, so it is dropped as a name.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (key.size() != length) {
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes = text::cp437_text(key);
    // Exactly one byte must come back, because a keystroke carries a single character code.
    if (bytes.size() != 1) {
        return std::nullopt;
    }
    return bytes[0];
}

// A linear search through the table. A place it doesn't list, such as "MetaLeft", gives Key::None,
// which the callers pass on to the session as it is.
Key key_at(std::string_view code) {
    for (const DomKey &k : kDomKeys) {
        if (k.code == code) {
            return k.key;
        }
    }
    return Key::None;
}

} // namespace

uint8_t scan_code_for(std::string_view code) {
    return session::scan_code(key_at(code));
}

std::optional<pc::Keystroke> keystroke_for(std::string_view code, std::string_view key,
                                           KeyMods mods) {
    // The scan code follows the key's place and the character follows the layout: on a French
    // keyboard "KeyQ" types "a", so the keystroke pairs Q's scan code with the letter a.
    const uint8_t scan = scan_code_for(code);
    const session::Mods held = mods_of(mods);
    // The session's table goes first because keys such as Enter or the arrows have a name as their
    // text, which typed_character would drop.
    if (auto stroke = session::keystroke_for(key_at(code), scan, held)) {
        return stroke;
    }
    // With Ctrl or Alt held the browser still reports a letter as the key's text, so without this
    // test a combination the table doesn't take would type that letter.
    if (!session::types_text(held)) {
        return std::nullopt;
    }
    // The place need not be in the table: a key listed nowhere above still types its character,
    // with the scan code that Key::None gives.
    if (auto character = typed_character(key)) {
        return pc::Keystroke{scan, *character};
    }
    // Reached by dead keys, named keys the table passed over and characters outside code page 437.
    return std::nullopt;
}

uint8_t shift_flags_for(KeyMods mods) {
    // Either Shift shows up as the left one here, as mods_of sets no other.
    return session::shift_flags(mods_of(mods));
}

const session::ToolButton *tool_button_for(std::string_view code, KeyMods mods) {
    return session::tool_button_for(key_at(code), mods_of(mods));
}

session::HostKey host_key_for(std::string_view code, KeyMods mods) {
    // Looked up by place, like the keystroke, so host keys stay at the same positions whatever the
    // layout types there.
    return session::host_key_for(key_at(code), mods_of(mods));
}

session::Key session_key(std::string_view code) {
    // Key::None for a place outside the table.
    return key_at(code);
}

session::Mods session_mods(KeyMods mods) {
    // The same conversion the functions above use, so a caller asking the session directly gets
    // matching answers.
    return mods_of(mods);
}

} // namespace web_host
