// host/frame/steady.cpp — steady screen colours: the editor's own screens in the VGA's defaults.
//
// Each row is converted whole and compared with what `out` held, which finds what changed for
// the window's areas without keeping the picture before. bench_frame: a drag step on a screen of
// noise 84-88 us (the plain conversion of the whole screen 28 us), inside the goal of 100 us, a
// tenth of the window's millisecond from an event to its frame; a table of each pixel's area in
// place of the geometry saved 5%, which was not worth its 128 KB.
#include "host/frame/steady.h"

#include "host/session/editor_screen.h"

#include <algorithm>
#include <array>

namespace frame {

const Palette32 &steady_palette() {
    static const Palette32 defaults = palette32(pc::kVgaDefaultPalette);
    return defaults;
}

Changed convert_steady(std::span<const uint8_t, pc::kDisplayBytes> pixels, const Palette32 &live,
                       const Palette32 &steady, uint8_t active,
                       std::span<uint32_t, pc::kDisplayBytes> out) {
    Changed changed{};
    std::array<uint32_t, pc::kScreenWidth> row_now{};
    for (int y = 0; y < pc::kScreenHeight; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * pc::kScreenWidth;
        for (int x = 0; x < pc::kScreenWidth; ++x) {
            const uint8_t index = pixels[at + static_cast<std::size_t>(x)];
            row_now[static_cast<std::size_t>(x)] =
                session::shows_live(x, y, index, active) ? live[index] : steady[index];
        }
        const auto shown = out.begin() + static_cast<std::ptrdiff_t>(at);
        const auto first = std::mismatch(row_now.begin(), row_now.end(), shown).first;
        if (first == row_now.end()) {
            continue;
        }
        const auto last = std::mismatch(row_now.rbegin(), row_now.rend(),
                                        std::make_reverse_iterator(shown + pc::kScreenWidth))
                              .first.base();
        std::copy(first, last, shown + (first - row_now.begin()));
        changed[static_cast<std::size_t>(y)] = {static_cast<int>(first - row_now.begin()),
                                                static_cast<int>(last - first)};
    }
    return changed;
}

} // namespace frame
