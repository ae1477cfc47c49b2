// host/frame/steady.cpp — steady screen colours: the editor's own screens in the VGA's defaults.
//
// Each row is converted whole and compared with what `out` held, which finds what changed for
// the window's areas without keeping the picture before. Which pixels show the palette is
// session::shows_live; here every pixel goes through the steady palette and then only the grid's
// and the swatch's columns are asked, the grid's row once a row and each column's cell from a
// table of 320. bench_frame, a drag step on a screen of noise: 93-115 us with shows_live asked
// for every pixel, 50-63 us (now and then 80) this way, against the goal of 100 us (a tenth of
// the window's millisecond from an event to its frame).
#include "host/frame/steady.h"

#include "host/session/editor_screen.h"

#include <algorithm>
#include <array>

namespace frame {

const Palette32 &steady_palette() {
    static const Palette32 defaults = palette32(pc::kVgaDefaultPalette);
    return defaults;
}

namespace {

using namespace session::editor_screen;

// The grid column whose inside holds each screen column; -1 on a grid line or outside the grid.
const std::array<int8_t, pc::kScreenWidth> &grid_columns() {
    static const auto columns = [] {
        std::array<int8_t, pc::kScreenWidth> c{};
        for (int x = 0; x < pc::kScreenWidth; ++x) {
            c[static_cast<std::size_t>(x)] = static_cast<int8_t>(cell_along(x - kGridLeft));
        }
        return c;
    }();
    return columns;
}

// Row y of `pixels` as shown, into `row`: session::shows_live's rule, a row at a time. Every
// pixel goes through the steady palette first; then only the grid's and the swatch's columns are
// asked whether they show the palette itself.
void convert_row(const uint8_t *pixels, int y, const Palette32 &live, const Palette32 &steady,
                 uint8_t active, std::span<uint32_t, pc::kScreenWidth> row) {
    for (std::size_t x = 0; x < row.size(); ++x) {
        row[x] = steady[pixels[x]];
    }
    if (y >= kSwatchTop && y <= kSwatchBottom) {
        for (int x = kSwatchLeft; x <= kSwatchRight; ++x) {
            const auto at = static_cast<std::size_t>(x);
            if (pixels[at] == active) {
                row[at] = live[active];
            }
        }
    }
    const int grid_row = cell_along(y - kGridTop);
    if (grid_row < 0) {
        return;
    }
    const auto &columns = grid_columns();
    for (int x = kGridLeft; x < kGridLeft + kCell * kCells; ++x) {
        const auto at = static_cast<std::size_t>(x);
        if (columns[at] >= 0 && grid_row * kCells + columns[at] == pixels[at]) {
            row[at] = live[pixels[at]];
        }
    }
}

} // namespace

Changed convert_steady(std::span<const uint8_t, pc::kDisplayBytes> pixels, const Palette32 &live,
                       const Palette32 &steady, uint8_t active,
                       std::span<uint32_t, pc::kDisplayBytes> out) {
    Changed changed{};
    std::array<uint32_t, pc::kScreenWidth> row_now{};
    for (int y = 0; y < pc::kScreenHeight; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * pc::kScreenWidth;
        convert_row(pixels.data() + at, y, live, steady, active, row_now);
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
