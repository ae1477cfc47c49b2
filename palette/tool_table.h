// palette/tool_table.h — the colour tools by name, with their arguments, as one table.
//
// Every way to reach a tool — a script line, a host key, a button on the window's strip or the
// page — names it the same way, as a line of text: the tool's name, then its argument if it
// takes one ("sort hue", "rotate -1", "set #FF8000"). Adding a tool is one line in the table
// and its operation (colour_tools.h). A host applies a call while the editor waits in its main
// loop, on the working palette and the two marked entries, as one undo step; where a tool moved
// colours between entries, a picture in those entries moves its pixels with them in that step.
#pragma once

#include "palette/colour_tools.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace palconv {

// What a tool's argument is.
enum class Needs { nothing, colour, sort_key, ramp_space, direction, entry };

struct ToolArgs {
    Rgb6 colour{};                    // set: the colour
    SortKey sort = SortKey::hue;      // sort: the key
    RampSpace space = RampSpace::hsv; // ramp: the space
    int number = 0;                   // rotate: 1 or -1; move-range, copy-range: the entry
};

struct Tool {
    std::string_view name;
    Needs needs;
    // Changes the entries; a tool that moves colours between entries says where each went
    // (colour_tools.h), the others give nothing.
    std::optional<EntryMap> (*apply)(pc::Registers &entries, Ends ends, const ToolArgs &args);
    std::string_view summary; // for help texts: what it does
};

std::span<const Tool> tools();

struct ToolCall {
    const Tool *tool = nullptr;
    ToolArgs args;
};

// The tool named by the first word of `line` and its argument from the rest; nothing when the
// word names no tool. `error` says what is wrong with the argument of a tool that was found
// (the call then has no tool); it is left empty for a word that names none.
std::optional<ToolCall> parse_tool(std::string_view line, std::string &error);

// What a tool's argument looks like, for messages and help ("hue|lightness|luminance").
std::string_view argument_form(Needs needs);

// The call as a line parse_tool reads back to the same call ("sort hue", "set 63 32 0").
std::string tool_line(const ToolCall &call);

inline std::optional<EntryMap> apply(const ToolCall &call, pc::Registers &entries, Ends ends) {
    return call.tool->apply(entries, ends, call.args);
}

} // namespace palconv
