// host/session/commands.cpp — the table of the desk's own steps and the parser of a step's line.
#include "host/session/commands.h"

#include "files/printable.h"
#include "host/session/clipboard_text.h"
#include "text/words.h"

#include <array>
#include <vector>

namespace session {
namespace {

// One line a step of the desk's own; the colour tools are palette/tool_table.cpp's.
constexpr std::array<DeskCommand, 4> kDeskCommands = {{
    {"undo", CommandKind::undo, "undo the last palette change"},
    {"redo", CommandKind::redo, "redo the palette change undone last"},
    {"save", CommandKind::save, "save the palette to its file again"},
    {"paste", CommandKind::paste, "#RRGGBB... the colours from the active entry on"},
}};
// The steps of the desk's own that only keys and buttons give (their recorder lines are the
// script lines they come to: the tool's, `follow on|off`, `save-picture FILE`).
constexpr std::array<DeskCommand, 4> kKeyCommands = {{
    {"move-range-here", CommandKind::range_here, "move the range to the entry under the pointer"},
    {"copy-range-here", CommandKind::range_here, "copy the range to the entry under the pointer"},
    {"follow", CommandKind::follow, "the picture's pixels follow the palette's entries, or stay"},
    {"save-picture", CommandKind::save_picture, "save the picture as it now is, beside its file"},
}};

} // namespace

std::span<const DeskCommand> desk_commands() {
    return kDeskCommands;
}

Command paste_command(std::vector<palconv::Rgb6> colours) {
    // The line starts as the bare word and gains each colour in the form parse_command accepts, so
    // the recorded line reads back as the same paste.
    Command command{CommandKind::paste, {}, false, std::nullopt, "paste"};
    for (const palconv::Rgb6 &colour : colours) {
        command.line += " " + colour_text(colour);
    }
    // Moved only now, after the loop above has read the colours into the line.
    command.colours = std::move(colours);
    return command;
}

std::optional<Command> parse_command(std::string_view line, std::string &error) {
    // Cleared first, so that an error left from an earlier call is not taken for this line's.
    error.clear();
    const std::string_view trimmed = text::trim(line);
    const std::vector<std::string_view> words = text::split_words(trimmed);
    // Handled ahead of the table, whose loop below refuses any word after a name, while paste
    // needs its colours there.
    if (!words.empty() && words[0] == "paste") {
        std::vector<palconv::Rgb6> colours;
        for (std::size_t n = 1; n < words.size(); ++n) {
            // A word without "#" is refused here even where parse_colour could read it, so "paste
            // FF8000" is an error.
            const std::optional<palconv::Rgb6> colour =
                words[n].starts_with('#') ? palconv::parse_colour(words[n]) : std::nullopt;
            if (!colour) {
                error = "paste takes #RRGGBB colours, not " + files::printable(words[n]);
                return std::nullopt;
            }
            colours.push_back(*colour);
        }
        if (colours.empty()) {
            error = "paste needs #RRGGBB colours after it";
            return std::nullopt;
        }
        return paste_command(std::move(colours));
    }
    // The desk's own names are tried before the tools, so one of them would win over a tool of the
    // same name.
    for (const DeskCommand &own : kDeskCommands) {
        if (!words.empty() && words[0] == own.name) {
            // "undo 2" is an error, not an undo with the rest ignored.
            if (words.size() > 1) {
                error = std::string(own.name) + " takes nothing after it";
                return std::nullopt;
            }
            return Command{own.kind, {}, false, std::nullopt, std::string(own.name)};
        }
    }
    std::optional<palconv::ToolCall> call = palconv::parse_tool(trimmed, error);
    if (!call || call->tool == nullptr) {
        return std::nullopt;
    }
    // The line is written again from the parsed call, so the command carries the tool's own
    // wording of it and not what was typed.
    return Command{CommandKind::tool, *call, false, std::nullopt, palconv::tool_line(*call)};
}

Command command_of(std::string_view line) {
    // These names are looked up only here. parse_command does not search this table, so press() in
    // desk.cpp does not find them through it.
    for (const DeskCommand &own : kKeyCommands) {
        if (own.name == line) {
            // The two range names share one kind and differ in `copy`. The empty `on` makes
            // "follow" a switch: Desk::run turns the current state round.
            Command command{
                own.kind, {}, own.name == "copy-range-here", std::nullopt, std::string(own.name)};
            return command;
        }
    }
    std::string error;
    // The error is dropped. What comes back for a bad line has no tool in it, and Desk::run
    // refuses such a command.
    return parse_command(line, error).value_or(Command{});
}

} // namespace session
