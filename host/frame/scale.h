// host/frame/scale.h — the converted frame scaled to the picture's size in the window.
//
// Columns are repeated (each pixel a whole number of times when the picture is a whole number of
// screens wide). Rows are scaled as if in two steps: first each row repeated a whole number of
// times, to the least whole multiple of 200 at least as high as the picture, and then that
// shrunk to the picture's height by a linear blend between neighbouring rows, sampled at the
// middle of each row. When the picture is a whole number of screens high the blend is nowhere
// used and every row is a plain copy, so solid areas keep their exact colours everywhere.
#pragma once

#include "host/frame/frame.h"

#include <cstdint>
#include <span>
#include <vector>

namespace frame {

// Where an output row comes from: (first * (256 - weight) + second * weight) / 256.
struct RowBlend {
    int first = 0;
    int second = 0;
    uint32_t weight = 0; // 0..256, the share of `second`
    bool operator==(const RowBlend &) const = default;
};

// The sampling for one output size, computed when the size changes.
struct ScaleMap {
    int width = 0;
    int height = 0;
    std::vector<int> columns;   // the screen column of each output column
    std::vector<RowBlend> rows; // the screen rows of each output row
};

ScaleMap scale_map(int width, int height);

// A rectangle of the scaled picture.
struct Area {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Area &) const = default;
};

// Writes the output pixels that show any screen pixel `changed` names into `out` (map.width x
// map.height pixels, row after row) and returns where: an area for each run of output rows that
// show a change, from its leftmost to its rightmost such pixel, all of it written. Other pixels
// are left as they are.
std::vector<Area> scale_changed(std::span<const uint32_t, pc::kDisplayBytes> argb,
                                const ScaleMap &map, const Changed &changed,
                                std::span<uint32_t> out);

} // namespace frame
