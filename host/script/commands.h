// host/script/commands.h — the commands of a script and the parser that reads them.
//
// One command a line; blank lines and lines whose first non-blank character is `#` are skipped.
// Input commands (move, mickeys, press, release, click, key, type) become steps that the runner
// delivers one at a time while the program waits; observation commands (dump, shot, preview,
// state) look at the machine as it is; quit ends the program. A whole script is parsed before
// anything runs, so a bad line is reported before the program starts, as `NAME:LINE: what is
// wrong`. `preview FILE` and `save-picture FILE` write the picture given with --preview as it
// now is (its pixels where the palette's tools moved them) with the registers as its palette
// (host/preview/); a script that has one and no picture is refused as a bad line. `follow on`
// and `follow off` say whether the colour tools move the picture's pixels with their colours.
// A command of the session desk's one table (host/session/commands.h: a colour tool's line such
// as `swap`, `sort hue`, `set #FF8000`, and `undo`, `redo`, `save`) runs while the program waits
// in its main loop, as the window's keys run it: one undo step of the script's history each; a
// tool's bad argument is a bad line.
#pragma once

#include "host/session/commands.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace script {

enum class Verb {
    Move,
    Mickeys,
    Press,
    Release,
    Click,
    Key,
    Type,
    Dump,
    Shot,
    Preview,
    State,
    Quit,
    Command,    // a command of the desk's table (host/session/commands.h)
    Follow,     // follow on|off: whether the picture's pixels follow the palette's entries
    SavePicture // save-picture FILE: the picture as it now is, an indexed PNG
};

struct Command {
    Verb verb = Verb::State;
    int line = 0;                     // line number in its script, from 1
    int x = 0, y = 0;                 // move, click: screen pixels; mickeys: DX, DY
    uint8_t button = pc::kLeftButton; // press, release, click: the button's bit
    std::vector<pc::Keystroke> keys;  // key, type: in the order typed
    std::string file; // dump, shot, preview, save-picture: as written (relative to the folder)
    bool on = false;  // follow: on
    session::Command step; // command: the desk's command
};

// dump, shot, preview and state: they run against the machine as it is, also after the program
// ended.
constexpr bool is_observation(Verb verb) {
    return verb == Verb::Dump || verb == Verb::Shot || verb == Verb::Preview ||
           verb == Verb::SavePicture || verb == Verb::State;
}
// The commands that deliver input to a waiting program.
constexpr bool is_input(Verb verb) {
    return !is_observation(verb) && verb != Verb::Quit;
}

struct ParsedLine {
    std::optional<Command> command; // nothing for a blank or comment line, or on error
    std::string error;              // what is wrong, without the place; empty when fine
};

// One line (without its line end; a trailing carriage return is ignored).
ParsedLine parse_line(std::string_view text, int line);

struct ParsedScript {
    std::vector<Command> commands;
    std::string error; // "NAME:LINE: what is wrong" for the first bad line; empty when fine
    bool ok() const { return error.empty(); }
};

// A whole script; `name` is how messages name it (the file name as the user gave it).
ParsedScript parse_script(std::string_view text, std::string_view name);

} // namespace script
