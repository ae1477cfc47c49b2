// host/session/commands.h — every named step a host offers around the program, as one table.
//
// A step is named by a line of text, the same for a script, the recorder, a key, a button and a
// menu: a colour tool's line (palette/tool_table.h: "swap", "sort hue", "set #FF8000") or one of
// the desk's own names below ("undo", "redo", "save"). A line is parsed once, into a Command that
// keeps its canonical line: that line is what the recorder writes when the step changed
// something, so a replay does the same.
//
// Adding a step: its name in kDeskCommands (commands.cpp) with a CommandKind, and what it does in
// Desk::run (desk.cpp); every host then reaches it by name, a script too.
#pragma once

#include "palette/tool_table.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace session {

enum class CommandKind {
    tool,         // a colour tool and its argument (palette/tool_table.h)
    undo,         // the palette one step back in the undo history
    redo,         // and forward again
    save,         // the palette to its file again (Ctrl+S)
    range_here,   // move-range or copy-range to the cell under the pointer when it runs (Alt+T,
                  // Alt+D); recorded as the tool's line it came to
    follow,       // whether the picture's pixels follow the palette's entries (Alt+F switches)
    save_picture, // the picture as it now is, in a new file beside its own (Alt+P)
    paste,        // colours from the active entry on (hex lines from the clipboard, Ctrl+V)
    load,         // a palette file loaded through the editor's own Load (a file dropped, a
                  // recent file picked): the person's clicks and keys, recorded as those
};

struct Command {
    CommandKind kind = CommandKind::tool;
    palconv::ToolCall tool;               // tool: the call
    bool copy = false;                    // range_here: copy-range, not move-range
    std::optional<bool> on;               // follow: on or off; nothing switches it
    std::string line;                     // as a script writes it and the recorder records it
    std::vector<palconv::Rgb6> colours{}; // paste: the colours, from the active entry on
    std::filesystem::path file{};         // load: the palette file
};

// "paste" and its colours, as a script line.
Command paste_command(std::vector<palconv::Rgb6> colours);

// One of the desk's own steps: its name, what it is, and what it does in a help text.
struct DeskCommand {
    std::string_view name;
    CommandKind kind;
    std::string_view summary;
};

std::span<const DeskCommand> desk_commands();

// The command `line` names. Nothing for a line whose first word names no step (`error` left
// empty) or a tool whose argument is wrong (`error` says what is wrong).
std::optional<Command> parse_command(std::string_view line, std::string &error);

// The command of a line that is known to be good (a button's, the desk's own); a line that is
// not is a fault of the table, and gives an empty tool call.
Command command_of(std::string_view line);

} // namespace session
