// host/session/host_keys.cpp — the keys a host keeps for itself, and what each means.
#include "host/session/host_keys.h"

#include <array>

namespace session {
namespace {

// One line a host key.
constexpr std::array<HostKeyBinding, 20> kHostKeys = {{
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
}};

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

} // namespace

std::span<const HostKeyBinding> host_key_bindings() {
    return kHostKeys;
}

HostKey host_key_for(Key key, Mods mods) {
    for (const HostKeyBinding &b : kHostKeys) {
        if (b.key == key && held(b.chord, mods)) {
            return b.does;
        }
    }
    return HostKey::None;
}

bool host_key_repeats(HostKey key) {
    for (const HostKeyBinding &b : kHostKeys) {
        if (b.does == key) {
            return b.repeats;
        }
    }
    return false;
}

HostKey host_key_named(std::string_view name) {
    for (const HostKeyBinding &b : kHostKeys) {
        if (b.name == name) {
            return b.does;
        }
    }
    return HostKey::None;
}

} // namespace session
