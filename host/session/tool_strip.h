// host/session/tool_strip.h — the tool strip: the band's row of buttons for the colour tools.
//
// A host with a band under the picture (host/input/band.h) shows the strip in its upper row, in
// the host's own colours and the project's font, never on the program's screen. It holds a
// button for each colour tool (colour_tool_keys.h) that has one, then one that opens the typed
// value, one that starts and stops colour cycling, and one (an arrow left and right) that says
// whether the picture beside the editor follows the palette, and switches it. A press on a button
// is the host's, never the program's: the desk's press() of the button's name. Buttons are laid
// out in pixels at band scale 1 and scaled with the band: a label, one pixel either side, two
// between buttons; at scale 1 they fill 304 of the 320 columns, and a row too narrow for them all
// shows those that fit. Hovering a button shows its name, key and range on the status line (the
// desk's describe()).
#pragma once

#include "host/input/band.h"

#include <span>
#include <string_view>

namespace session {

struct StripButton {
    enum class Does { tool, typed_value, cycling, following };
    Does does;
    std::string_view label;
    std::string_view name; // as the desk's press() and describe() take it
    int left, width;       // pixels at band scale 1, from the row's left edge
};

inline constexpr int kStripPadding = 1; // pixels either side of a label
inline constexpr int kStripGap = 2;     // pixels between buttons

std::span<const StripButton> strip_buttons();

// The button under `x` pixels from the row's left edge at band `scale`; nothing between buttons
// or beyond the last.
const StripButton *strip_button_at(int x, int scale);

// The name of the button under a point of the band; empty where there is none.
std::string_view strip_name_at(const host_input::BandPoint &point);

// Whether a row `width` pixels wide at `scale` shows the button.
bool strip_shows(const StripButton &button, int width, int scale);

// Whether the button is lit: cycling's while colour cycling runs, the arrow while the picture
// beside the editor follows the palette.
bool strip_lit(const StripButton &button, bool cycling, bool following);

} // namespace session
