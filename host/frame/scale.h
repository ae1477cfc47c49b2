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

// Writes the output rows that show any of the screen rows `changed` of `argb` into `out`
// (map.width x map.height pixels, row after row) and returns them; other rows are left as they
// are.
Rows scale_rows(std::span<const uint32_t, pc::kDisplayBytes> argb, const ScaleMap &map,
                Rows changed, std::span<uint32_t> out);

} // namespace frame
