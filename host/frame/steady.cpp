// host/frame/steady.cpp — steady screen colours: the editor's own screens in the VGA's defaults.
//
// Each row is converted whole and compared with what `out` held, which finds what changed for
// the window's areas without keeping the picture before: the 64,000 pixels cost about as much as
// one conversion of the whole screen (frame.cpp), a small part of a frame.
#include "host/frame/steady.h"

#include <algorithm>
#include <array>

namespace frame {
namespace {

// The grid and the swatch as the editor draws them: cells of 8 pixels from (20, 20), 16 a row,
// their insides 7 × 7 pixels from the corner plus one; the swatch from (280, 5) to (300, 25).
constexpr int kGridLeft = 20;
constexpr int kGridTop = 20;
constexpr int kCell = 8;
constexpr int kCells = 16;
constexpr int kSwatchLeft = 280, kSwatchTop = 5, kSwatchRight = 300, kSwatchBottom = 25;

// The cell, along one axis, whose inside holds the pixel `offset` pixels from the grid's edge; -1
// on a grid line or outside the grid.
int cell_along(int offset) {
    if (offset < 0 || offset >= kCell * kCells || offset % kCell == 0) {
        return -1;
    }
    return offset / kCell;
}

} // namespace

const Palette32 &steady_palette() {
    static const Palette32 defaults = palette32(pc::kVgaDefaultPalette);
    return defaults;
}

bool shows_live(int x, int y, uint8_t index, uint8_t active) {
    if (x >= kSwatchLeft && x <= kSwatchRight && y >= kSwatchTop && y <= kSwatchBottom) {
        return index == active;
    }
    const int column = cell_along(x - kGridLeft);
    const int row = cell_along(y - kGridTop);
    return column >= 0 && row >= 0 && index == row * kCells + column;
}

Changed convert_steady(std::span<const uint8_t, pc::kDisplayBytes> pixels, const Palette32 &live,
                       uint8_t active, std::span<uint32_t, pc::kDisplayBytes> out) {
    const Palette32 &steady = steady_palette();
    Changed changed{};
    std::array<uint32_t, pc::kScreenWidth> row_now{};
    for (int y = 0; y < pc::kScreenHeight; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * pc::kScreenWidth;
        for (int x = 0; x < pc::kScreenWidth; ++x) {
            const uint8_t index = pixels[at + static_cast<std::size_t>(x)];
            row_now[static_cast<std::size_t>(x)] =
                shows_live(x, y, index, active) ? live[index] : steady[index];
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
