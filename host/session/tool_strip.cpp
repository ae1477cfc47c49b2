// host/session/tool_strip.cpp — the tool strip: the band's row of buttons for the colour tools.
#include "host/session/tool_strip.h"

#include "host/session/colour_tool_keys.h"

#include <algorithm>
#include <vector>

namespace session {
namespace {

std::vector<StripButton> laid_out() {
    std::vector<StripButton> buttons;
    int left = host_input::kBandMarginX;
    // Each call places one button at the running `left`, so the order of the calls is the order on
    // the strip. The width counts the label's bytes as glyphs, which is why the arrow is a
    // one-byte code and not a multi-byte character.
    auto add = [&](StripButton::Does does, std::string_view label, std::string_view name) {
        const int width =
            host_input::kGlyphSize * static_cast<int>(label.size()) + 2 * kStripPadding;
        buttons.push_back({does, label, name, left, width});
        left += width + kStripGap;
    };
    for (const ToolButton &tool : tool_buttons()) {
        if (tool.on_strip) {
            add(StripButton::Does::tool, tool.label, tool.line);
        }
    }
    add(StripButton::Does::typed_value, "set", "typed-value");
    add(StripButton::Does::cycling, "cyc", "cycling");
    add(StripButton::Does::following, "\x1D", "follow"); // the code page's arrow left and right
    return buttons;
}

} // namespace

std::span<const StripButton> strip_buttons() {
    // Laid out once, on the first call, and never changed after, so the pointers strip_button_at()
    // hands out stay good.
    static const std::vector<StripButton> buttons = laid_out();
    return buttons;
}

const StripButton *strip_button_at(int x, int scale) {
    const int s = std::max(1, scale);
    for (const StripButton &b : strip_buttons()) {
        // The right edge is exclusive: a button with left 10 and width 10 takes x 20 to 39 at
        // scale 2, and the gap after it matches nothing.
        if (x >= b.left * s && x < (b.left + b.width) * s) {
            return &b;
        }
    }
    return nullptr;
}

std::string_view strip_name_at(const host_input::BandPoint &point) {
    const StripButton *button = point.row == host_input::BandPoint::Row::strip
                                    ? strip_button_at(point.x, point.scale)
                                    : nullptr;
    return button != nullptr ? button->name : std::string_view();
}

bool strip_shows(const StripButton &button, int width, int scale) {
    // A button shows only when it fits whole; one ending exactly at the row's edge still does.
    return (button.left + button.width) * std::max(1, scale) <= width;
}

bool strip_lit(const StripButton &button, bool cycling, bool following) {
    return (cycling && button.does == StripButton::Does::cycling) ||
           (following && button.does == StripButton::Does::following);
}

} // namespace session
