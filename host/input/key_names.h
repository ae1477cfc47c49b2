// host/input/key_names.h — the key names of scripts and the keystrokes they stand for.
//
// A name is delivered as DOS delivers that key: Enter 13, Esc 27, Backspace 8, Tab 9, and the
// extended keys (arrows, Home, End, PgUp, PgDn, Ins, Del, F1..F12) as character 0 with the scan
// code, which DOS character input hands over as 0 and then the scan code. A decimal code K in a
// script is the keystroke {scan 0, character K}, so `key 0 75` delivers 0 and then 75.
#pragma once

#include "pc/keyboard.h"

#include <optional>
#include <string>
#include <string_view>

namespace host_input {

// The keystroke of a key name (lower or upper case), or nothing for an unknown name.
std::optional<pc::Keystroke> named_key(std::string_view name);

// The script words that type `key`: its name when it has one, else the decimal codes DOS
// delivers ("0 75" for an extended key without a name). Handy for writing scripts.
std::string key_words(pc::Keystroke key);

} // namespace host_input
