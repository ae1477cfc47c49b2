// palette/tool_table.cpp — the table of colour tools and the parser of a tool's line.
#include "palette/tool_table.h"

#include "text/words.h"

#include <array>
#include <charconv>

namespace palconv {

namespace {

// The tools that move colours between entries give back where each went; the others nothing.
using Moved = std::optional<EntryMap>;

// Ties each tool's name to the kind of argument it takes, the operation it runs and its help text.
// parse_tool finds the row by name, has read_argument fill a ToolArgs according to the row's
// Needs, and returns a ToolCall pointing at the row; apply() then runs the row's function.
// tool_line goes the other way, turning a call back into text with the same word lists that
// read_argument uses. The rows have static storage, so the pointers held by calls stay valid.
// Names must be unique, because the first match wins.
constexpr Tool kTools[] = {
    {"set", Needs::colour,
     [](pc::Registers &e, Ends n, const ToolArgs &a) -> Moved {
         set_entry(e, n.active, a.colour);
         // An empty optional, not an empty map: it tells the host that no colours changed entries,
         // so pixels stay as they are.
         return {};
     },
     "set the active colour"},
    {"swap", Needs::nothing,
     [](pc::Registers &e, Ends n, const ToolArgs &) -> Moved { return swap_ends(e, n); },
     "swap the active colour and the marked one"},
    {"copy", Needs::nothing,
     [](pc::Registers &e, Ends n, const ToolArgs &) -> Moved {
         copy_active(e, n);
         return {};
     },
     "copy the active colour onto the marked one"},
    {"move-range", Needs::entry,
     [](pc::Registers &e, Ends n, const ToolArgs &a) -> Moved {
         return move_range(e, n, a.number);
     },
     "move the range to start at an entry"},
    {"copy-range", Needs::entry,
     [](pc::Registers &e, Ends n, const ToolArgs &a) -> Moved {
         copy_range(e, n, a.number);
         return {};
     },
     "copy the range to start at an entry"},
    {"reverse", Needs::nothing,
     [](pc::Registers &e, Ends n, const ToolArgs &) -> Moved { return reverse_range(e, n); },
     "reverse the range"},
    {"sort", Needs::sort_key,
     [](pc::Registers &e, Ends n, const ToolArgs &a) -> Moved { return sort_range(e, n, a.sort); },
     "sort the range"},
    {"merge", Needs::nothing,
     [](pc::Registers &e, Ends n, const ToolArgs &) -> Moved { return first_twins(e, n); },
     "give each colour's pixels to its first entry in the range"},
    {"ramp", Needs::ramp_space,
     [](pc::Registers &e, Ends n, const ToolArgs &a) -> Moved {
         ramp(e, n, a.space);
         return {};
     },
     "blend between the ends"},
    {"negative", Needs::nothing,
     [](pc::Registers &e, Ends n, const ToolArgs &) -> Moved {
         negative(e, n);
         return {};
     },
     "invert the range"},
    {"grey", Needs::nothing,
     [](pc::Registers &e, Ends n, const ToolArgs &) -> Moved {
         greyscale(e, n);
         return {};
     },
     "turn the range grey"},
    {"lighter", Needs::nothing,
     [](pc::Registers &e, Ends n, const ToolArgs &) -> Moved {
         brighten(e, n, 1);
         return {};
     },
     "the range one step lighter"},
    {"darker", Needs::nothing,
     [](pc::Registers &e, Ends n, const ToolArgs &) -> Moved {
         brighten(e, n, -1);
         return {};
     },
     "the range one step darker"},
    // Colour cycling: the colours turn round the range while the pixels stay.
    {"rotate", Needs::direction,
     [](pc::Registers &e, Ends n, const ToolArgs &a) -> Moved {
         // The result of rotate_range is not passed on as a map. Given one, a host would move the
         // pixels along with their colours and the picture would look unchanged.
         rotate_range(e, n, a.number);
         return {};
     },
     "rotate the range by one entry"},
};

// Holding the value as an int lets one lookup serve sort keys, ramp spaces and directions. The
// enum values are cast to int here and back again in read_argument.
struct Choice {
    std::string_view word;
    int value;
};
constexpr std::array kSortKeys = {Choice{"hue", static_cast<int>(SortKey::hue)},
                                  Choice{"lightness", static_cast<int>(SortKey::lightness)},
                                  Choice{"luminance", static_cast<int>(SortKey::luminance)}};
constexpr std::array kSpaces = {Choice{"hsv", static_cast<int>(RampSpace::hsv)},
                                Choice{"oklab", static_cast<int>(RampSpace::oklab)}};
// Two words share the value 1. tool_line writes the first word whose value matches, so "rotate +1"
// is written back as "rotate 1".
constexpr std::array kDirections = {Choice{"1", 1}, Choice{"-1", -1}, Choice{"+1", 1}};

// A tool's arguments are split at spaces and tabs, as a script line is.
std::string_view trimmed(std::string_view text) {
    return text::trim(text);
}

// The whole argument must equal a word, in the same letter case, so "Hue" and "hue lightness" both
// fail. An empty result is kept apart from 0, which may be a valid choice.
std::optional<int> chosen(std::span<const Choice> choices, std::string_view word) {
    for (const Choice &choice : choices) {
        if (choice.word == word) {
            return choice.value;
        }
    }
    return std::nullopt;
}

// Fills `args` from the argument text; false when it is not what the tool takes.
bool read_argument(Needs needs, std::string_view text, ToolArgs &args) {
    std::optional<int> value;
    switch (needs) {
    case Needs::nothing:
        // parse_tool has already trimmed the text, so blanks after the name do not count as an
        // argument.
        return text.empty();
    case Needs::colour:
        if (std::optional<Rgb6> colour = parse_colour(text)) {
            args.colour = *colour;
            return true;
        }
        return false;
    case Needs::sort_key:
        value = chosen(kSortKeys, text);
        // On an unknown word the 0 is only a filler; the false returned next makes parse_tool drop
        // these arguments.
        args.sort = static_cast<SortKey>(value.value_or(0));
        return value.has_value();
    case Needs::ramp_space:
        value = chosen(kSpaces, text);
        args.space = static_cast<RampSpace>(value.value_or(0));
        return value.has_value();
    case Needs::direction:
        value = chosen(kDirections, text);
        args.number = value.value_or(0);
        return value.has_value();
    case Needs::entry: {
        unsigned index = 0;
        // from_chars skips no blanks and takes no plus sign, and for an unsigned value no minus
        // sign either. It also stops quietly at the first character that is not a digit, so the
        // check below that `end` is the end of the text is what refuses "12x". A number too large
        // for unsigned comes back as an error.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
        args.number = static_cast<int>(index);
        return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
               index < static_cast<unsigned>(kEntries);
    }
    }
    return false;
}

} // namespace

std::span<const Tool> tools() {
    return kTools;
}

// parse_tool puts this text after "needs" in its error message. The words are spelled out
// separately from kSortKeys, kSpaces and kDirections, so a choice added there has to be added here
// too.
std::string_view argument_form(Needs needs) {
    switch (needs) {
    case Needs::nothing:
        return "";
    case Needs::colour:
        return "#RRGGBB or R G B (0..63)";
    case Needs::sort_key:
        return "hue|lightness|luminance";
    case Needs::ramp_space:
        return "hsv|oklab";
    case Needs::direction:
        return "1|-1";
    case Needs::entry:
        return "an entry 0..255";
    }
    return "";
}

std::string tool_line(const ToolCall &call) {
    if (call.tool == nullptr) {
        return {};
    }
    std::string line(call.tool->name);
    // Appends a blank and the word for `value`, or nothing at all if no choice has that value.
    auto word = [&line](std::span<const Choice> choices, int value) {
        for (const Choice &choice : choices) {
            if (choice.value == value) {
                line += ' ';
                line += choice.word;
                return;
            }
        }
    };
    const ToolArgs &a = call.args;
    switch (call.tool->needs) {
    case Needs::nothing:
        break;
    case Needs::colour:
        // Written as the three stored components in decimal, the form parse_colour takes beside
        // #RRGGBB, so a colour entered as hex comes back as numbers.
        line += ' ' + std::to_string(a.colour[0]) + ' ' + std::to_string(a.colour[1]) + ' ' +
                std::to_string(a.colour[2]);
        break;
    case Needs::sort_key:
        word(kSortKeys, static_cast<int>(a.sort));
        break;
    case Needs::ramp_space:
        word(kSpaces, static_cast<int>(a.space));
        break;
    case Needs::direction:
        word(kDirections, a.number);
        break;
    case Needs::entry:
        line += ' ' + std::to_string(a.number);
        break;
    }
    return line;
}

std::optional<ToolCall> parse_tool(std::string_view line, std::string &error) {
    error.clear();
    line = trimmed(line);
    const std::size_t blank = line.find_first_of(" \t");
    const std::string_view name = line.substr(0, blank);
    // Without a blank the name is the whole line, and substr(npos) would throw, hence the test.
    // For "sort   hue" the rest starts at the first blank and is trimmed to "hue".
    const std::string_view rest =
        blank == std::string_view::npos ? std::string_view() : trimmed(line.substr(blank));
    for (const Tool &tool : kTools) {
        if (tool.name != name) {
            continue;
        }
        // `tool` is a reference into kTools, so its address outlives this loop.
        ToolCall call{&tool, {}};
        if (read_argument(tool.needs, rest, call.args)) {
            return call;
        }
        error = tool.needs == Needs::nothing
                    ? std::string(name) + " takes no argument"
                    : std::string(name) + " needs " + std::string(argument_form(tool.needs));
        // A call without a tool, unlike the nullopt below, means the name was known but its
        // argument was wrong. Callers must check `tool` before apply(), which dereferences it.
        return ToolCall{};
    }
    return std::nullopt;
}

} // namespace palconv
