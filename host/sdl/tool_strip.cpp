// host/sdl/tool_strip.cpp — the window's row of buttons for the colour tools.
#include "host/sdl/tool_strip.h"

#include "host/sdl/status_line.h"

#include <algorithm>
#include <vector>

namespace sdl_host {
namespace {

// Lays the colour tools' buttons out once, in pixels at text scale 1, and uses that one list both
// to draw the row and to find the button under the pointer. Each caller multiplies by its text
// scale, so a press lands on what was drawn only when both are given the same scale.
constexpr int kPadding = 1; // pixels either side of a label
constexpr int kGap = 2;     // pixels between buttons
constexpr uint32_t kButtonFace = 0x4A515A;
constexpr uint32_t kButtonLit = 0x7C8A99;

std::vector<StripButton> laid_out() {
    std::vector<StripButton> buttons;
    int left = kStatusMarginX;
    auto add = [&](StripButton::Does does, std::string_view label,
                   const session::ToolButton *tool) {
        // A three-letter label is 6 * 3 + 2 = 20 wide, so the next button starts 22 further right.
        const int width = kGlyphSize * static_cast<int>(label.size()) + 2 * kPadding;
        buttons.push_back({does, label, tool, left, width});
        left += width + kGap;
    };
    for (const session::ToolButton &tool : session::tool_buttons()) {
        if (tool.on_strip) {
            // The list outlives this call and keeps this pointer, so the tool table must last as
            // long.
            add(StripButton::Does::tool, tool.label, &tool);
        }
    }
    add(StripButton::Does::typed_value, "set", nullptr);
    add(StripButton::Does::cycling, "cyc", nullptr);
    add(StripButton::Does::following, "\x1D", nullptr); // the code page's arrow left and right
    return buttons;
}

} // namespace

std::span<const StripButton> strip_buttons() {
    // Built on the first call; the returned span and pointers into it stay valid because the
    // vector never changes afterwards.
    static const std::vector<StripButton> buttons = laid_out();
    return buttons;
}

const StripButton *strip_button_at(int x, int text_scale) {
    const int s = std::max(1, text_scale);
    for (const StripButton &b : strip_buttons()) {
        // The right edge is exclusive: left 2 and width 20 at scale 2 take x from 4 to 43.
        if (x >= b.left * s && x < (b.left + b.width) * s) {
            return &b;
        }
    }
    return nullptr;
}

void draw_tool_strip(SDL_Surface &surface, const host_input::Rect &row, int text_scale,
                     bool cycling, bool following) {
    const int s = std::max(1, text_scale);
    const SDL_Rect whole{row.x, row.y, row.w, row.h};
    // Filling the whole row first clears the last drawing and leaves background in the gaps.
    SDL_FillRect(&surface, &whole, host_colour(surface, kStatusBackground));
    const Uint32 ink = host_colour(surface, kStatusText);
    for (const StripButton &b : strip_buttons()) {
        if ((b.left + b.width) * s > row.w) {
            break; // a window too narrow for them all shows those that fit
        }
        const bool lit = (cycling && b.does == StripButton::Does::cycling) ||
                         (following && b.does == StripButton::Does::following);
        const SDL_Rect face{row.x + b.left * s, row.y, b.width * s, row.h};
        SDL_FillRect(&surface, &face, host_colour(surface, lit ? kButtonLit : kButtonFace));
        draw_glyphs(surface, face.x + kPadding * s, row.y + kStatusMarginY * s, b.label, s, ink);
    }
}

} // namespace sdl_host
