// host/session/colour_tool_keys.h — the colour tools as every host offers them: keys, buttons, one
// undo step each.
//
// The tools themselves are palette/tool_table.h, named by a line of text. Here each tool a host
// shows gets its button label and its key (Alt with a letter or a sign, listed in --help): the
// window's strip, the page's buttons and both hosts' keys reach a tool through this one table and
// the desk (desk.h), which queues the button's command, parsed once. A new button is one line in
// the table.
//
//   Alt+S swap      Alt+C copy       Alt+R reverse   Alt+H sort hue  Alt+L sort lightness
//   Alt+U sort luminance  Alt+M ramp hsv  Alt+K ramp oklab  Alt+N negative  Alt+G grey
//   Alt+= lighter   Alt+- darker     Alt+. rotate 1  Alt+, rotate -1  Alt+J merge
#pragma once

#include "host/session/commands.h"
#include "host/session/dos_keys.h"
#include "host/session/session.h"
#include "palette/tool_table.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace session {

struct ToolButton {
    std::string_view line;  // the tool's line, as a script writes it
    std::string_view label; // on the button, a few letters
    Key key;                // with Alt
    std::string_view key_name;
    bool on_strip = true; // a button on the window's strip too (its row has room for so many)
};

std::span<const ToolButton> tool_buttons();

// The button whose key is `key` held with Alt (not Ctrl); nullptr for any other.
const ToolButton *tool_button_for(Key key, Mods mods);

// The command a button gives, parsed once.
const Command &button_command(const ToolButton &button);

// What applying a tool came to.
enum class ToolOutcome {
    changed,    // the palette changed: one undo step
    unchanged,  // the tool left every entry as it was (a swap of one entry with itself)
    not_waiting // the program is not waiting in its main loop (a dialog, a drag): nothing done
};

// Applies `call` to the registers and the range `ends`, setting the result through `set` as one
// undo step of `session`, while the program waits in its main loop (the desk runs it, desk.h). A
// tool that moves colours between entries moves the picture's pixels with them (Session::apply).
ToolOutcome apply_tool(Session &session, const pc::Machine &machine, const palconv::ToolCall &call,
                       palconv::Ends ends, const SetPalette &set);

// move-range or copy-range (`copy`) to the grid cell under the driver's pointer; nothing when the
// pointer is on no cell.
std::optional<palconv::ToolCall> range_to_pointer(const pc::Machine &machine, bool copy);

// Colour cycling's view: `registers` with the range rotated by `steps` entries (rotate 1 that
// many times), for a host to show in place of the registers; they stay as they are.
pc::Registers cycled_view(std::span<const uint8_t, 768> registers, palconv::Ends ends, int steps);

// Each button as a line "LINE\tLABEL\tKEY\tSUMMARY", for a host that builds its own buttons.
std::string tool_list();

} // namespace session
