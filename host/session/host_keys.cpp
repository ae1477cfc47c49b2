// host/session/host_keys.cpp — the keys a host keeps for itself, and what each means.
#include "host/session/host_keys.h"

#include <array>

namespace session {
namespace {

// One line a host key. A name is never a colour tool's line (colour_tool_keys.cpp): a button of
// the copy tool presses "copy", so the clipboard's Ctrl+C is "copy-colour".
constexpr std::array<HostKeyBinding, 24> kHostKeys = {{
    {Key::Enter, Chord::Alt, HostKey::Fullscreen, false, "fullscreen"},
    {Key::KeypadEnter, Chord::Alt, HostKey::Fullscreen, false, "fullscreen"},
    {Key::F4, Chord::Alt, HostKey::Close, false, "close"},
    {Key::F5, Chord::CtrlAnyShift, HostKey::Screenshot, false, "screenshot"},
    {Key::F6, Chord::CtrlAnyShift, HostKey::StatusLine, false, "status-line"},
    {Key::F7, Chord::CtrlAnyShift, HostKey::SteadyScreens, false, "steady-screens"},
    {Key::F8, Chord::CtrlAnyShift, HostKey::LightRamp, false, "light-ramp"},
    {Key::Z, Chord::Ctrl, HostKey::Undo, true, "undo"},
    {Key::Z, Chord::CtrlShift, HostKey::Redo, true, "redo"},
    {Key::Y, Chord::Ctrl, HostKey::Redo, true, "redo"},
    {Key::S, Chord::Ctrl, HostKey::Save, false, "save"},
    {Key::V, Chord::LeftAlt, HostKey::TypedValue, false, "typed-value"},
    {Key::Y, Chord::LeftAlt, HostKey::Cycling, false, "cycling"},
    {Key::LeftBracket, Chord::LeftAlt, HostKey::CycleSlower, true, "cycle-slower"},
    {Key::RightBracket, Chord::LeftAlt, HostKey::CycleFaster, true, "cycle-faster"},
    {Key::E, Chord::LeftAlt, HostKey::UsedEntries, false, "used-entries"},
    {Key::F, Chord::LeftAlt, HostKey::Follow, false, "follow"},
    {Key::P, Chord::LeftAlt, HostKey::SavePicture, false, "save-picture"},
    {Key::T, Chord::LeftAlt, HostKey::MoveRange, false, "move-range"},
    {Key::D, Chord::LeftAlt, HostKey::CopyRange, false, "copy-range"},
    {Key::C, Chord::Ctrl, HostKey::Copy, false, "copy-colour"},
    {Key::C, Chord::CtrlShift, HostKey::CopyLines, false, "copy-lines"},
    {Key::V, Chord::Ctrl, HostKey::Paste, false, "paste"},
    {Key::O, Chord::Ctrl, HostKey::Recent, false, "recent"},
}};

// Tells whether the modifiers held are those a chord asks for. Ctrl and Alt together match no
// chord, so such a press stays with the program. Alt and LeftAlt ignore Shift; Ctrl and CtrlShift
// exclude each other by it, which keeps undo on Ctrl+Z apart from redo on Ctrl+Shift+Z whatever
// the order of the table. The locks play no part.
bool held(Chord chord, Mods mods) {
    const bool any_alt = mods.alt || mods.alt_gr;
    switch (chord) {
    case Chord::Alt:
        return any_alt && !mods.ctrl;
    case Chord::LeftAlt:
        return mods.alt && !mods.alt_gr && !mods.ctrl;
    case Chord::Ctrl:
        return mods.ctrl && !any_alt && !mods.shift();
    case Chord::CtrlShift:
        return mods.ctrl && !any_alt && mods.shift();
    case Chord::CtrlAnyShift:
        return mods.ctrl && !any_alt;
    }
    return false;
}

// The key as its cap reads, for the words of a host's help and buttons.
std::string cap_of(Key key) {
    switch (key) {
    case Key::Enter:
        return "Enter";
    case Key::KeypadEnter:
        return "keypad Enter";
    case Key::LeftBracket:
        return "[";
    case Key::RightBracket:
        return "]";
    case Key::F4:
        return "F4";
    case Key::F5:
        return "F5";
    case Key::F6:
        return "F6";
    case Key::F7:
        return "F7";
    default:
        break;
    }
    // The letters run A..Z in the keyboard's rows; their names are their caps.
    constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    constexpr Key kRowStarts[] = {Key::Q, Key::A, Key::Z};
    for (std::size_t row = 0; row < 3; ++row) {
        // This relies on the order of the Key enum, where each row's letters stand together.
        // Key::S is 15 past Q, beyond the 10 letters of the first row, but 1 past A, so the second
        // row gives "S". The bound on the row's length keeps out the keys between rows, such as
        // LeftBracket right after P.
        const int offset = static_cast<int>(key) - static_cast<int>(kRowStarts[row]);
        if (offset >= 0 && offset < static_cast<int>(kRows[row].size())) {
            return std::string(1, kRows[row][static_cast<std::size_t>(offset)]);
        }
    }
    return "?";
}

// CtrlAnyShift is worded without Shift because Shift is optional there, and the left Alt reads
// simply as "Alt+".
std::string_view chord_words(Chord chord) {
    switch (chord) {
    case Chord::Ctrl:
    case Chord::CtrlAnyShift:
        return "Ctrl+";
    case Chord::CtrlShift:
        return "Ctrl+Shift+";
    case Chord::Alt:
    case Chord::LeftAlt:
        return "Alt+";
    }
    return "";
}

} // namespace

// The table's order picks the words when several keys do the same thing: redo reads
// "Ctrl+Shift+Z", since that line stands before Ctrl+Y, and full screen reads "Alt+Enter", not the
// keypad's key.
std::string host_key_words(HostKey key) {
    for (const HostKeyBinding &b : kHostKeys) {
        if (b.does == key) {
            return std::string(chord_words(b.chord)) + cap_of(b.key);
        }
    }
    return {};
}

// The span views the constant table itself, so it stays valid for the whole run and the caller has
// nothing to free.
std::span<const HostKeyBinding> host_key_bindings() {
    return kHostKeys;
}

// Both the key and its chord must match, so one key can serve several lines: C with Ctrl gives
// Copy, with Ctrl+Shift CopyLines, and with no modifier None.
HostKey host_key_for(Key key, Mods mods) {
    for (const HostKeyBinding &b : kHostKeys) {
        if (b.key == key && held(b.chord, mods)) {
            return b.does;
        }
    }
    return HostKey::None;
}

// Asks by what the key does, not by the key pressed, and the first line found decides. Lines that
// share an action must therefore agree on `repeats`, as the two for redo do.
bool host_key_repeats(HostKey key) {
    for (const HostKeyBinding &b : kHostKeys) {
        if (b.does == key) {
            return b.repeats;
        }
    }
    return false;
}

// The match is exact, case included. A name may stand on two lines, as "redo" does, as long as
// both do the same thing, because the first one found is returned.
HostKey host_key_named(std::string_view name) {
    for (const HostKeyBinding &b : kHostKeys) {
        if (b.name == name) {
            return b.does;
        }
    }
    return HostKey::None;
}

} // namespace session
