// host/frame/scale.cpp — the converted frame scaled to the picture's size in the window.
//
// A row is blended once at screen width (320 pixels) and then widened through the column map, so
// the blend costs the same at every scale; a row equal in its sampling to the one just written is
// copied from it. At 640x480 the whole picture takes 140 us; widening with stores unrolled for
// each whole scale made that 100 us, which a window event's millisecond does not notice. SDL's
// own scaling (nearest or linear, of the whole picture) would keep neither the rows' heights nor
// the columns crisp.
//
// Only the pixels showing what changed are scaled, an area for each run of output rows, and only
// those areas go to the display. A click on the grid changes two cells and a line of text, a
// drag step a swatch, a cell and a number, but whole rows from the first change to the last were
// 110-230 of the 480 rows at --scale 2. Areas instead of that band, bench_process window-latency
// on one Xvfb, alternating runs: median 390-398 us against 523-526, the host's share (event to
// upload) 221-235 us against 324-326, SDL and the X server's share 158-161 us against 193-203.
#include "host/frame/scale.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <utility>

namespace frame {
namespace {

constexpr int kWidth = pc::kScreenWidth;
constexpr int kHeight = pc::kScreenHeight;

// Red and blue, then alpha and green, each as two 16-bit lanes, so one multiply weighs two.
inline uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 256 - weight;
    const uint32_t rb =
        ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight + 0x00800080u) >> 8 & 0x00FF00FFu;
    const uint32_t ag =
        (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight + 0x00800080u) &
        0xFF00FF00u;
    return rb | ag;
}

} // namespace

ScaleMap scale_map(int width, int height) {
    ScaleMap map;
    if (width <= 0 || height <= 0) {
        return map;
    }
    map.width = width;
    map.height = height;
    map.columns.resize(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        // The screen column under the middle of the output column.
        map.columns[static_cast<std::size_t>(x)] =
            static_cast<int>((2LL * x + 1) * kWidth / (2LL * width));
    }
    const int repeat = (height + kHeight - 1) / kHeight; // the whole-number step
    const long long scaled = 1LL * repeat * kHeight;
    map.rows.resize(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The middle of output row y, in rows of the whole-number step, less half a row:
        // (2y + 1) * scaled / (2 height) - 1/2, as a fraction over 2 height.
        const long long den = 2LL * height;
        const long long num = (2LL * y + 1) * scaled - height;
        long long lower = num >= 0 ? num / den : -1;
        long long frac = num - lower * den;
        if (lower < 0) {
            lower = 0; // above the first row's middle: the first row alone
            frac = 0;
        }
        long long upper = lower + 1;
        if (upper >= scaled) {
            upper = scaled - 1;
            frac = 0;
        }
        RowBlend &row = map.rows[static_cast<std::size_t>(y)];
        row.first = static_cast<int>(lower / repeat);
        row.second = static_cast<int>(upper / repeat);
        row.weight = static_cast<uint32_t>((frac * 256 + den / 2) / den);
        if (row.weight == 256) {
            row.first = row.second; // rounded up to the second row alone
        }
        if (row.first == row.second || row.weight == 0) {
            row.second = row.first;
            row.weight = 0;
        }
    }
    return map;
}

std::vector<Area> scale_changed(std::span<const uint32_t, pc::kDisplayBytes> argb,
                                const ScaleMap &map, const Changed &changed,
                                std::span<uint32_t> out) {
    std::vector<Area> areas;
    const auto width = static_cast<std::size_t>(map.width);
    if (map.height <= 0 || out.size() < width * static_cast<std::size_t>(map.height)) {
        return areas;
    }
    // The output columns [first, second) that show each screen row's change: the map is in
    // screen order.
    std::array<std::pair<int, int>, kHeight> shown{};
    for (std::size_t row = 0; row < shown.size(); ++row) {
        const Span s = changed[row];
        if (!s.empty()) {
            const auto lo = std::lower_bound(map.columns.begin(), map.columns.end(), s.x);
            const auto hi = std::lower_bound(lo, map.columns.end(), s.x + s.count);
            shown[row] = {static_cast<int>(lo - map.columns.begin()),
                          static_cast<int>(hi - map.columns.begin())};
        }
    }
    for (int y = 0; y < map.height; ++y) {
        const RowBlend &r = map.rows[static_cast<std::size_t>(y)];
        auto [lo, hi] = shown[static_cast<std::size_t>(r.first)];
        if (const auto [lo2, hi2] = shown[static_cast<std::size_t>(r.second)]; lo2 < hi2) {
            std::tie(lo, hi) =
                lo < hi ? std::pair{std::min(lo, lo2), std::max(hi, hi2)} : std::pair{lo2, hi2};
        }
        if (lo >= hi) {
            continue;
        }
        if (!areas.empty() && areas.back().y + areas.back().h == y) {
            Area &a = areas.back();
            const int right = std::max(a.x + a.w, hi);
            a.x = std::min(a.x, lo);
            a.w = right - a.x;
            ++a.h;
        } else {
            areas.push_back({lo, y, hi - lo, 1});
        }
    }

    std::array<uint32_t, kWidth> line{};
    for (const Area &a : areas) {
        const int first = map.columns[static_cast<std::size_t>(a.x)];
        const int last = map.columns[static_cast<std::size_t>(a.x + a.w - 1)];
        const auto bytes = static_cast<std::size_t>(a.w) * sizeof(uint32_t);
        const RowBlend *previous = nullptr;
        for (int y = a.y; y < a.y + a.h; ++y) {
            const RowBlend &r = map.rows[static_cast<std::size_t>(y)];
            uint32_t *dst = out.data() + static_cast<std::size_t>(y) * width;
            if (previous != nullptr && *previous == r) {
                std::memcpy(dst + a.x, dst - width + a.x, bytes);
                continue;
            }
            previous = &r;
            const uint32_t *src = argb.data() + static_cast<std::size_t>(r.first) * kWidth;
            if (r.weight != 0) {
                const uint32_t *other = argb.data() + static_cast<std::size_t>(r.second) * kWidth;
                for (int x = first; x <= last; ++x) {
                    line[static_cast<std::size_t>(x)] = blend(src[x], other[x], r.weight);
                }
                src = line.data();
            }
            for (int x = a.x; x < a.x + a.w; ++x) {
                dst[x] = src[map.columns[static_cast<std::size_t>(x)]];
            }
        }
    }
    return areas;
}

} // namespace frame
