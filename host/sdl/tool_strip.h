// host/sdl/tool_strip.h — the window's row of buttons for the colour tools, above the status line.
//
// Like the status line it is the window's own, drawn in the host's colours with the project's
// font in the band under the picture, never on the program's screen. It holds a button for each
// colour tool (host/session/colour_tool_keys.h) that has one, then one that opens the typed value,
// one that starts and stops colour cycling, and one (an arrow left and right) that says whether
// the picture beside the editor follows the palette, and switches it. A press on a button is the
// host's, never the program's. Buttons are laid out in pixels at text scale 1 and scaled with the
// text: a label, one pixel either side, two between buttons; at scale 1 they fill 304 of the 320
// columns. Hovering a button shows its tool's name, key and range on the status line (the desk's
// words, host/session/desk.h).
#pragma once

#include "host/input/layout.h"
#include "host/session/colour_tool_keys.h"

#include <SDL.h>

#include <optional>
#include <span>
#include <string_view>

namespace sdl_host {

struct StripButton {
    enum class Does { tool, typed_value, cycling, following };
    Does does;
    std::string_view label;
    const session::ToolButton *tool; // for a tool
    int left, width;                 // pixels at text scale 1, from the row's left edge
};

std::span<const StripButton> strip_buttons();

// The button under `x` pixels from the row's left edge at `text_scale`; nothing between buttons.
const StripButton *strip_button_at(int x, int text_scale);

// Draws the row `row` of `surface`, the cycling button lit while `cycling`, the following one
// while `following`.
void draw_tool_strip(SDL_Surface &surface, const host_input::Rect &row, int text_scale,
                     bool cycling, bool following);

} // namespace sdl_host
