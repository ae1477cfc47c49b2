// host/session/host_keys.cpp — the keys a host keeps for itself, and what each means.
#include "host/session/host_keys.h"

#include <array>

namespace session {
namespace {

// One line a host key.
constexpr std::array<HostKeyBinding, 10> kHostKeys = {{
    {Key::Enter, Chord::Alt, HostKey::Fullscreen, false},
    {Key::KeypadEnter, Chord::Alt, HostKey::Fullscreen, false},
    {Key::F4, Chord::Alt, HostKey::Close, false},
    {Key::F5, Chord::CtrlAnyShift, HostKey::Screenshot, false},
    {Key::F6, Chord::CtrlAnyShift, HostKey::StatusLine, false},
    {Key::F7, Chord::CtrlAnyShift, HostKey::SteadyScreens, false},
    {Key::S, Chord::Ctrl, HostKey::Save, false},
    {Key::Z, Chord::Ctrl, HostKey::Undo, true},
    {Key::Z, Chord::CtrlShift, HostKey::Redo, true},
    {Key::Y, Chord::Ctrl, HostKey::Redo, true},
}};

bool held(Chord chord, Mods mods) {
    const bool any_alt = mods.alt || mods.alt_gr;
    switch (chord) {
    case Chord::Alt:
        return any_alt && !mods.ctrl;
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

} // namespace session
