// host/script/commands.cpp — parsing script lines.
#include "host/script/commands.h"

#include "host/input/key_names.h"
#include "text/words.h"

#include <array>
#include <charconv>
#include <limits>

namespace script {
namespace {

using text::is_blank;
using text::trim;

// Turns script text into commands or one message saying what is wrong. The script parser cuts the
// text into lines and hands each to the line parser, which splits off the first word and looks it
// up in the verb table; the rest of the line goes to the argument parser, which fills in the
// command. A word the table lacks is offered to the session desk's own parser before it is called
// unknown. Helpers return false with the message already set, so a failure passes straight up and
// the half-filled command is dropped.
std::vector<std::string_view> words(std::string_view text) {
    return text::split_words(text);
}

struct VerbEntry {
    std::string_view name;
    Verb verb;
};
// Verb::Command has no entry here: it is set when the desk's parser accepts a line whose first
// word is not in this table. A name added here therefore hides a desk command of the same name.
constexpr std::array<VerbEntry, 14> kVerbs = {{
    {"move", Verb::Move},
    {"mickeys", Verb::Mickeys},
    {"press", Verb::Press},
    {"release", Verb::Release},
    {"click", Verb::Click},
    {"key", Verb::Key},
    {"type", Verb::Type},
    {"dump", Verb::Dump},
    {"shot", Verb::Shot},
    {"preview", Verb::Preview},
    {"state", Verb::State},
    {"quit", Verb::Quit},
    {"follow", Verb::Follow},
    {"save-picture", Verb::SavePicture},
}};

std::string quoted(std::string_view word) {
    // Appended piece by piece: GCC 12 at -O3 takes the insert at the front that "'" + string
    // makes for an overlapping copy (a false -Wrestrict).
    std::string text;
    text.reserve(word.size() + 2);
    text += '\'';
    text += word;
    text += '\'';
    return text;
}

// Looks at an optional sign and the first digit, no further. So `12ab` counts as a number and is
// reported as not a whole number, while `F1` goes on to the key names.
bool looks_numeric(std::string_view word) {
    if (!word.empty() && (word.front() == '-' || word.front() == '+')) {
        word.remove_prefix(1);
    }
    return !word.empty() && word.front() >= '0' && word.front() <= '9';
}

// A decimal integer in [low, high]; `what` names it in the message.
bool read_number(std::string_view word, long low, long high, std::string_view what, int &value,
                 std::string &error) {
    // std::from_chars takes a minus sign but no plus, so a plus is removed first, and only when a
    // digit follows. `+5` reads as 5; `+-5` keeps its plus and is refused instead of passing as
    // -5.
    std::string_view digits = word;
    if (digits.size() > 1 && digits.front() == '+' && digits[1] >= '0' && digits[1] <= '9') {
        digits.remove_prefix(1);
    }
    long number = 0;
    const auto [end, status] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Reading must reach the end of the word, so `12x` fails here although 12 was read. A number
    // too big for long still ends at its last digit and falls to the range check below.
    if (digits.empty() || end != digits.data() + digits.size() ||
        status == std::errc::invalid_argument) {
        error = std::string(what) + " " + quoted(word) + " is not a whole number";
        return false;
    }
    // On overflow from_chars leaves number at 0, which may well lie in the range, so the status
    // has to be tested as well as the limits.
    if (status == std::errc::result_out_of_range || number < low || number > high) {
        error = std::string(what) + " " + std::string(word) + " is out of range (" +
                std::to_string(low) + ".." + std::to_string(high) + ")";
        return false;
    }
    // The cast loses nothing as long as callers pass limits that fit an int; those here lie within
    // 16 bits.
    value = static_cast<int>(number);
    return true;
}

bool read_button(std::string_view word, uint8_t &bit, std::string &error) {
    if (word == "left") {
        bit = pc::kLeftButton;
    } else if (word == "right") {
        bit = pc::kRightButton;
    } else if (word == "middle") {
        bit = pc::kMiddleButton;
    } else {
        error = "unknown button " + quoted(word) + " (left, right or middle)";
        return false;
    }
    return true;
}

// Screen x is doubled into driver units, which must stay a signed 16-bit number.
constexpr long kMinScreenX = std::numeric_limits<int16_t>::min() / 2;
// 32767 / 2 is 16383, which doubles to 32766. The lower limit, -16384, doubles to exactly -32768.
constexpr long kMaxScreenX = std::numeric_limits<int16_t>::max() / 2;
constexpr long kMinInt16 = std::numeric_limits<int16_t>::min();
constexpr long kMaxInt16 = std::numeric_limits<int16_t>::max();

bool read_point(std::string_view verb, const std::vector<std::string_view> &args, Command &command,
                std::string &error) {
    // Checks just for too few words. Extra ones are left to the caller, since click allows a third
    // word and move does not.
    if (args.size() < 2) {
        error = std::string(verb) + " needs X and Y";
        return false;
    }
    return read_number(args[0], kMinScreenX, kMaxScreenX, "x", command.x, error) &&
           read_number(args[1], kMinInt16, kMaxInt16, "y", command.y, error);
}

bool parse_arguments(Command &command, std::string_view verb, std::string_view rest,
                     std::string &error) {
    const std::vector<std::string_view> args = words(rest);
    // Names the first word too many: `move 1 2 3` with a count of 2 reports '3'. It runs after the
    // arguments themselves are read, so a bad number is reported ahead of a surplus word.
    auto at_most = [&](std::size_t count) {
        if (args.size() <= count) {
            return true;
        }
        error = std::string(verb) + ": unexpected " + quoted(args[count]);
        return false;
    };
    switch (command.verb) {
    case Verb::Move:
        return read_point(verb, args, command, error) && at_most(2);
    case Verb::Click:
        if (!read_point(verb, args, command, error)) {
            return false;
        }
        // Without a third word the button stays at the left one, the default in Command.
        if (args.size() >= 3 && !read_button(args[2], command.button, error)) {
            return false;
        }
        return at_most(3);
    case Verb::Mickeys:
        if (args.size() < 2) {
            error = "mickeys needs DX and DY";
            return false;
        }
        return read_number(args[0], kMinInt16, kMaxInt16, "dx", command.x, error) &&
               read_number(args[1], kMinInt16, kMaxInt16, "dy", command.y, error) && at_most(2);
    case Verb::Press:
    case Verb::Release:
        if (args.empty()) {
            error = std::string(verb) + " needs a button (left, right or middle)";
            return false;
        }
        return read_button(args[0], command.button, error) && at_most(1);
    case Verb::Key:
        if (args.empty()) {
            error = "key needs at least one key";
            return false;
        }
        // Codes and names may be mixed on one line, and their order is kept. A bad word part way
        // leaves earlier keys in command, which does no harm because parse_line drops a command
        // whose arguments fail.
        for (std::string_view arg : args) {
            if (looks_numeric(arg)) {
                int code = 0;
                if (!read_number(arg, 0, 255, "key code", code, error)) {
                    return false;
                }
                // A number goes into the keystroke's second field with 0 in the first, as the
                // characters of `type` do, so `key 65` and `type A` queue the same keystroke.
                command.keys.push_back({0, static_cast<uint8_t>(code)});
            } else if (auto key = host_input::named_key(arg)) {
                command.keys.push_back(*key);
            } else {
                error = "unknown key " + quoted(arg);
                return false;
            }
        }
        return true;
    case Verb::Type:
        // The rest of the line after exactly one blank, kept as it stands.
        if (rest.size() < 2 || !is_blank(rest.front())) {
            error = "type needs text after one blank";
            return false;
        }
        // Skips just the one separating blank: `type  hi`, with two blanks, gives three
        // keystrokes, the first a space.
        for (char c : rest.substr(1)) {
            command.keys.push_back({0, static_cast<uint8_t>(c)});
        }
        return true;
    case Verb::Follow:
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
            error = "follow needs on or off";
            return false;
        }
        command.on = args[0] == "on";
        return true;
    case Verb::Dump:
    case Verb::Shot:
    case Verb::Preview:
    case Verb::SavePicture:
        // Taken from the untouched rest of the line, not from args, so blanks inside a file name
        // survive. Quote marks are not removed here and would become part of the name.
        command.file = std::string(trim(rest));
        if (command.file.empty()) {
            error = std::string(verb) + " needs a file name";
            return false;
        }
        return true;
    case Verb::Command:
        return true;
    case Verb::State:
    case Verb::Quit:
        if (!args.empty()) {
            error = std::string(verb) + " takes nothing after it";
            return false;
        }
        return true;
    }
    return true;
}

} // namespace

ParsedLine parse_line(std::string_view text, int line) {
    ParsedLine parsed;
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    std::size_t start = 0;
    while (start < text.size() && is_blank(text[start])) {
        ++start;
    }
    // Returns neither a command nor an error, which callers take as a line to skip.
    if (start == text.size() || text[start] == '#') {
        return parsed;
    }
    std::size_t end = start;
    while (end < text.size() && !is_blank(text[end])) {
        ++end;
    }
    const std::string_view verb = text.substr(start, end - start);
    const std::string_view rest = text.substr(end);

    Command command;
    command.line = line;
    bool known = false;
    for (const VerbEntry &entry : kVerbs) {
        if (entry.name == verb) {
            command.verb = entry.verb;
            known = true;
        }
    }
    if (!known) {
        // The desk's parser gets the whole line, not the split words. It may refuse with a message
        // of its own, which is kept; an empty message means the word is reported as unknown.
        if (std::optional<session::Command> step = session::parse_command(text, parsed.error)) {
            command.verb = Verb::Command;
            command.step = std::move(*step);
            parsed.command = std::move(command);
            return parsed;
        }
        if (parsed.error.empty()) {
            parsed.error = "unknown command " + quoted(verb);
        }
        return parsed;
    }
    if (parse_arguments(command, verb, rest, parsed.error)) {
        parsed.command = std::move(command);
    }
    return parsed;
}

ParsedScript parse_script(std::string_view text, std::string_view name) {
    ParsedScript script;
    int line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        const std::string_view current = text.substr(0, end);
        // Without a line end the rest of the text is the last line. A final line end starts no
        // further line, so "a\nb\n" is two lines.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ParsedLine parsed = parse_line(current, line);
        if (!parsed.error.empty()) {
            // The commands before the bad line are thrown away, so a caller cannot run half a
            // script.
            script.commands.clear();
            script.error = std::string(name) + ":" + std::to_string(line) + ": " + parsed.error;
            return script;
        }
        if (parsed.command) {
            script.commands.push_back(std::move(*parsed.command));
        }
    }
    return script;
}

} // namespace script
