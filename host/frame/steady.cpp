// host/frame/steady.cpp — steady screen colours: the editor's own screens in the VGA's defaults.
//
// Each row is converted whole and compared with what `out` held, which finds what changed for
// the window's areas without keeping the picture before: the 64,000 pixels cost about as much as
// one conversion of the whole screen (frame.cpp), a small part of a frame.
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
