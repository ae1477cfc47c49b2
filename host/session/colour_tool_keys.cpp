// host/session/colour_tool_keys.cpp — the colour tools' buttons and keys, and one undo step each.
#include "host/session/colour_tool_keys.h"

#include "pc/machine.h"

#include <algorithm>
#include <array>

namespace session {
namespace {

// One line a button: the tool's line, its label, its key with Alt.
constexpr std::array<ToolButton, 14> kButtons = {{
    {"swap", "swp", Key::S, "Alt+S"},
    {"copy", "cpy", Key::C, "Alt+C"},
    {"reverse", "rev", Key::R, "Alt+R"},
    {"sort hue", "hue", Key::H, "Alt+H"},
    {"sort lightness", "lit", Key::L, "Alt+L"},
    {"sort luminance", "lum", Key::U, "Alt+U"},
    {"ramp hsv", "hsv", Key::M, "Alt+M"},
    {"ramp oklab", "lab", Key::K, "Alt+K"},
    {"negative", "neg", Key::N, "Alt+N"},
    {"grey", "gry", Key::G, "Alt+G"},
    {"lighter", "+", Key::Equals, "Alt+="},
    {"darker", "-", Key::Minus, "Alt+-"},
    {"rotate 1", ">", Key::Period, "Alt+."},
    {"rotate -1", "<", Key::Comma, "Alt+,"},
}};

} // namespace

std::span<const ToolButton> tool_buttons() {
    return kButtons;
}

const ToolButton *tool_button_for(Key key, Mods mods) {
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

palconv::ToolCall tool_call(const ToolButton &button) {
    std::string error;
    return palconv::parse_tool(button.line, error).value_or(palconv::ToolCall{});
}

ToolOutcome apply_tool(Session &session, const pc::Machine &machine, const palconv::ToolCall &call,
                       ReadSelection selected, const SetPalette &set) {
    if (call.tool == nullptr || selected == nullptr || !set || !machine.waits_on_pointer_alone()) {
        return ToolOutcome::not_waiting;
    }
    palconv::Ends ends;
    selected(&ends.active, &ends.marker);
    const auto registers = machine.dac().registers();
    palconv::VgaEntries entries{};
    std::copy(registers.begin(), registers.end(), entries.begin());
    palconv::apply(call, entries, ends);
    if (std::equal(entries.begin(), entries.end(), registers.begin())) {
        return ToolOutcome::unchanged;
    }
    session.apply(machine, entries, set);
    return ToolOutcome::changed;
}

} // namespace session
