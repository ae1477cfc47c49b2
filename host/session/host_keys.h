// host/session/host_keys.h — the keys a host keeps for itself, and what each means.
//
// The program never sees them; one table (host_keys.cpp) holds them all:
//
//   Alt+Enter               full screen and back
//   Ctrl+F5                 a screenshot (hue13-0001.png, the next free number)
//   Ctrl+Z                  undo the last palette change
//   Ctrl+Y, Ctrl+Shift+Z    redo it
//   Ctrl+F6                 the status line under the picture, off and on
//   Ctrl+F7                 steady screen colours, on and off (editor_screen.h)
//   Ctrl+F8                 the active colour's light ramp, on and off (light_ramp.h)
//   Alt+F4                  close the window (asking first over unsaved changes)
//   Ctrl+S                  save the palette to its file again
//   Alt+V                   type the active colour's value (#RRGGBB or R G B), Enter sets it
//   Alt+Y                   colour cycling of the marked range on the screen, on and off
//   Alt+[, Alt+]            cycling slower, faster (steps a second)
//   Alt+E                   the entries the preview's picture uses, alone in colour, and back
//   Alt+F                   the picture's pixels follow the palette's entries, or stay (toggle)
//   Alt+P                   save the picture as it now is, beside its file (art-1.png)
//   Alt+T, Alt+D            move, copy the marked range to start at the entry under the pointer
//
// The colour tools' keys (Alt with a letter or a sign) are their own table beside these
// (colour_tool_keys.h).
//
// A key is named as the keyboard's layout names it (so Ctrl+Z is the key marked Z). A host does
// what it can of each (the page has no full screen of its own); a new host key is a HostKey, a
// line in the table and what each host does for it. --help lists them too (host/options.cpp).
#pragma once

#include "host/session/dos_keys.h"

#include <span>
#include <string>
#include <string_view>

namespace session {

enum class HostKey {
    None,
    Fullscreen,
    Screenshot,
    Undo,
    Redo,
    StatusLine,
    SteadyScreens,
    Close,
    Save,
    TypedValue,
    Cycling,
    CycleSlower,
    CycleFaster,
    UsedEntries,
    Follow,
    SavePicture,
    MoveRange,
    CopyRange,
    LightRamp,
    Copy,      // the active colour to the clipboard as #RRGGBB
    CopyLines, // the marked range to the clipboard as hex lines
    Paste,     // the clipboard's colour, or hex lines, into the palette
    Recent     // the recent files on the status line, to pick one
};

// How a host key is held: Ctrl (without Alt) or Alt (either, without Ctrl), and Shift. A letter
// or a sign takes the left Alt only (LeftAlt): with AltGr it types a character (AltGr+E is a
// euro sign on many layouts), which goes to the program.
enum class Chord : uint8_t { Ctrl, CtrlShift, CtrlAnyShift, Alt, LeftAlt };

struct HostKeyBinding {
    Key key;
    Chord chord;
    HostKey does;
    bool repeats;          // a held key does it again at the keyboard's repeat rate
    std::string_view name; // for a host's buttons and menus
};

std::span<const HostKeyBinding> host_key_bindings();

// The host key a press of `key` with `mods` is, None for a key the program gets.
HostKey host_key_for(Key key, Mods mods);
// Whether holding the key down does it again.
bool host_key_repeats(HostKey key);
// The host key of a name ("undo"), None for a name that is none.
HostKey host_key_named(std::string_view name);
// The first key that does `key`, as its caps read ("Ctrl+Z", "Alt+["); empty for None.
std::string host_key_words(HostKey key);

} // namespace session
