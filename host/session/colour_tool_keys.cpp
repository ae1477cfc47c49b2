// host/session/colour_tool_keys.cpp — the colour tools' buttons and keys, and one undo step each.
#include "host/session/colour_tool_keys.h"

#include "host/session/editor_screen.h"
#include "pc/machine.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace session {
namespace {

// One line a button: the tool's line, its label (a sort by its key's letter), its key with Alt.
constexpr std::array<ToolButton, 15> kButtons = {{
    {"swap", "swp", Key::S, "Alt+S"},
    {"copy", "cpy", Key::C, "Alt+C"},
    {"reverse", "rev", Key::R, "Alt+R"},
    {"sort hue", "s:H", Key::H, "Alt+H"},
    {"sort lightness", "s:L", Key::L, "Alt+L"},
    {"sort luminance", "s:U", Key::U, "Alt+U"},
    {"ramp hsv", "hsv", Key::M, "Alt+M"},
    {"ramp oklab", "lab", Key::K, "Alt+K"},
    {"negative", "neg", Key::N, "Alt+N"},
    {"grey", "gry", Key::G, "Alt+G"},
    {"lighter", "+", Key::Equals, "Alt+="},
    {"darker", "-", Key::Minus, "Alt+-"},
    {"rotate 1", ">", Key::Period, "Alt+."},
    {"rotate -1", "<", Key::Comma, "Alt+,"},
    {"merge", "mrg", Key::J, "Alt+J", false},
}};

// Each button's command, parsed once.
const std::vector<Command> &button_commands() {
    // Built at the first call and kept. The commands stand in the order of kButtons, which
    // button_command relies on to find one by its position.
    static const std::vector<Command> commands = [] {
        std::vector<Command> parsed;
        for (const ToolButton &button : kButtons) {
            parsed.push_back(command_of(button.line));
        }
        return parsed;
    }();
    return commands;
}

} // namespace

std::span<const ToolButton> tool_buttons() {
    return kButtons;
}

const ToolButton *tool_button_for(Key key, Mods mods) {
    // Any other set of modifiers leaves the key to whoever asks next, so plain S is no tool key.
    if (!mods.alt_only()) {
        return nullptr;
    }
    for (const ToolButton &button : kButtons) {
        if (button.key == key) {
            return &button;
        }
    }
    return nullptr;
}

const Command &button_command(const ToolButton &button) {
    // The index is the button's distance from the table's start, so `button` must be an element of
    // kButtons itself, as tool_buttons and tool_button_for give it. A copy of one would give a
    // meaningless index.
    return button_commands()[static_cast<std::size_t>(&button - kButtons.data())];
}

ToolOutcome apply_tool(Session &session, const pc::Machine &machine, const palconv::ToolCall &call,
                       palconv::Ends ends, const SetPalette &set) {
    if (call.tool == nullptr || !set || !machine.waits_on_pointer_alone()) {
        return ToolOutcome::not_waiting;
    }
    const auto registers = machine.dac().registers();
    // The tool works on a copy. The machine's registers stay as they are until the session applies
    // the result, and remain there to compare with.
    pc::Registers entries{};
    std::copy(registers.begin(), registers.end(), entries.begin());
    std::optional<palconv::EntryMap> moved = palconv::apply(call, entries, ends);
    // Pixels move only when the tool gave a map that really moves an entry, the session follows,
    // and there is a picture.
    const bool pixels_move = moved && *moved != palconv::unmoved() && session.following() &&
                             session.picture() != nullptr;
    // Equal registers are not enough to call it unchanged: swapping two entries of the same colour
    // leaves the registers alike, yet the pixels that use them still change places.
    if (std::equal(entries.begin(), entries.end(), registers.begin()) && !pixels_move) {
        return ToolOutcome::unchanged;
    }
    session.apply(machine, entries, set, moved);
    return ToolOutcome::changed;
}

std::optional<palconv::ToolCall> range_to_pointer(const pc::Machine &machine, bool copy) {
    // Only x is halved before the cell is looked up: a pointer at 200, 100 asks for the cell at
    // 100, 100.
    const int x = machine.mouse().x() >> 1;
    const int y = machine.mouse().y();
    const int cell = live_area(x, y);
    if (cell < 0) {
        return std::nullopt;
    }
    std::string error;
    // Going through the parser gives the same call as a script line would: cell 17 becomes
    // "move-range 17" or "copy-range 17".
    return palconv::parse_tool((copy ? "copy-range " : "move-range ") + std::to_string(cell),
                               error);
}

pc::Registers cycled_view(std::span<const uint8_t, 768> registers, palconv::Ends ends, int steps) {
    pc::Registers view{};
    std::copy(registers.begin(), registers.end(), view.begin());
    // k steps up: the range's last k colours come first.
    const int length = ends.high() - ends.low() + 1;
    // Whole turns drop out. For entries 10..13 and 5 steps the length is 4 and k is 1, so entry 10
    // shows the colour of 13, and 11 that of 10.
    const int k = steps % length;
    auto first = std::next(view.begin(), 3 * ends.low());
    auto last = std::next(view.begin(), 3 * (ends.high() + 1));
    // With k at 0 the middle is the end of the range, and nothing moves.
    std::rotate(first, std::prev(last, 3 * k), last);
    return view;
}

std::string tool_list() {
    std::string list;
    for (const ToolButton &b : kButtons) {
        const palconv::ToolCall &call = button_command(b).tool;
        list += std::string(b.line) + '\t' + std::string(b.label) + '\t' + std::string(b.key_name) +
                '\t' + std::string(call.tool != nullptr ? call.tool->summary : "") + '\n';
    }
    return list;
}

} // namespace session
