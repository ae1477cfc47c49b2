// host/frame/shown.cpp — the picture a host shows, converted and scaled where it changed.
#include "host/frame/shown.h"

#include "host/frame/steady.h"
#include "pc/cursor.h"
#include "pc/machine.h"

#include <algorithm>

namespace frame {

// in_order reads order_, so order_ must stay declared ahead of steady_ in the class.
Shown::Shown(Order order) : order_(order), steady_(in_order(pc::kVgaDefaultPalette)) {}

Palette32 Shown::in_order(std::span<const uint8_t, pc::kDacBytes> colours) const {
    Palette32 palette = palette32(colours);
    if (order_ == Order::canvas) {
        for (uint32_t &c : palette) { // bytes red, green, blue, alpha in memory
            // Swaps red and blue and keeps alpha and green: 0xFF112233 becomes 0xFF332211, which a
            // little-endian machine stores as 11 22 33 FF.
            c = (c & 0xFF00FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16;
        }
    }
    return palette;
}

void Shown::take(const pc::Machine &machine, std::span<const uint8_t, pc::kDacBytes> colours) {
    const auto pixels = machine.video().pixels();
    std::copy(pixels.begin(), pixels.end(), taken_.begin());
    const pc::MouseDriver &mouse = machine.mouse();
    // The arrow goes into the copy, so display memory stays without it.
    if (machine.video().graphics() && mouse.visible()) {
        pc::compose_cursor(taken_, mouse.x() >> 1, mouse.y());
    }
    taken_palette_ = in_order(colours);
}

std::vector<Area> Shown::convert(int width, int height, bool whole, bool steady, uint8_t active) {
    const std::span<uint32_t, pc::kDisplayBytes> argb(argb_.data(), pc::kDisplayBytes);
    Changed changed = whole_screen();
    if (steady) {
        changed = convert_steady(taken_, taken_palette_, steady_, active, argb);
    } else if (whole) {
        frame::convert(taken_, taken_palette_, argb);
    } else {
        // Needs argb_ to hold shown_ through shown_palette_; the zeros they all start with agree.
        // A steady conversion leaves its own colours in argb_, so the first plain one after it
        // needs `whole`.
        changed = convert_changed(taken_, shown_, taken_palette_, shown_palette_, argb);
    }
    shown_ = taken_;
    shown_palette_ = taken_palette_;
    // A new size clears scaled_, so all of it must be scaled again even where no pixel changed.
    if (map_.width != width || map_.height != height) {
        map_ = scale_map(width, height);
        scaled_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        whole = true;
    }
    return scale_changed(argb, map_, whole ? whole_screen() : changed, scaled_);
}

} // namespace frame
