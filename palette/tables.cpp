// palette/tables.cpp — shades, blends, remaps and fades, entry by entry.
#include "palette/tables.h"

namespace palconv {

// Builds game lookup tables by mixing colours and replacing each mix with the closest palette
// entry that may be used. The shade, blend and remap builders each make one NearestSearch from the
// palette and the allowed flags, then ask it once per cell, so the colour conversion is not
// repeated. Cells go through entry_or_0, which turns a search without candidates into entry 0. The
// fade builder needs no search, because it mixes register bytes directly. Mixing and fading both
// round with round_half_up, whose divisor must be above zero.
AllowedEntries held_entries(const Palette &palette) {
    AllowedEntries allowed{};
    for (int i = 0; i < palette.count; ++i) {
        allowed[static_cast<std::size_t>(i)] = true;
    }
    return allowed;
}

namespace {

Rgb8 components(const Rgb &colour) {
    return {colour.r, colour.g, colour.b};
}

// No square root is taken: distances are only compared with each other, and squaring keeps their
// order.
double squared_distance(const Oklab &x, const Oklab &y) {
    const double dl = x.l - y.l;
    const double da = x.a - y.a;
    const double db = x.b - y.b;
    return dl * dl + da * da + db * db;
}

int squared_distance(const Rgb &x, const Rgb &y) {
    const int dr = x.r - y.r;
    const int dg = x.g - y.g;
    const int db = x.b - y.b;
    return dr * dr + dg * dg + db * db;
}

// The index into `candidates` of the one least distant from `colour`, the first of equals.
template <typename Colour>
std::size_t least_distant(const std::vector<Colour> &candidates, const Colour &colour) {
    // Needs at least one candidate, since element 0 is read before the loop; nearest() returns
    // early when there are none. The strict comparison below keeps the earlier of two equal
    // distances.
    std::size_t best = 0;
    auto best_distance = squared_distance(candidates[0], colour);
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        const auto distance = squared_distance(candidates[i], colour);
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

} // namespace

NearestSearch::NearestSearch(std::span<const Rgb, kMaxColours> colours,
                             const AllowedEntries &allowed, Metric metric)
    : metric_(metric) {
    // entries_ and the one colour list the metric fills grow together, so position k in both
    // describes the same entry. Walking upward puts lower entries first, which makes least_distant
    // settle ties on the lowest entry.
    for (int i = 0; i < kMaxColours; ++i) {
        if (!allowed[static_cast<std::size_t>(i)]) {
            continue;
        }
        const Rgb &colour = colours[static_cast<std::size_t>(i)];
        entries_.push_back(i);
        if (metric == Metric::rgb) {
            rgb_.push_back(colour);
        } else {
            oklab_.push_back(to_oklab_8bit(components(colour)));
        }
    }
}

int NearestSearch::nearest(const Rgb &colour) const {
    if (entries_.empty()) {
        return -1;
    }
    const std::size_t best = metric_ == Metric::rgb
                                 ? least_distant(rgb_, colour)
                                 : least_distant(oklab_, to_oklab_8bit(components(colour)));
    // The search gives a position among the allowed entries, not an entry number. With only
    // entries 4 and 9 allowed, position 1 means entry 9.
    return entries_[best];
}

namespace {

// The weights must add up to more than zero. Mixing 255 and 0 at 50 each gives 12750 / 100 =
// 127.5, which rounds up to 128.
uint8_t mix(int a, int weight_a, int b, int weight_b) {
    return static_cast<uint8_t>(round_half_up(a * weight_a + b * weight_b, weight_a + weight_b));
}

Rgb mixed(const Rgb &a, int weight_a, const Rgb &b, int weight_b) {
    return {mix(a.r, weight_a, b.r, weight_b), mix(a.g, weight_a, b.g, weight_b),
            mix(a.b, weight_a, b.b, weight_b)};
}

// Cast directly to a byte, -1 would become 255. Entry 0 is written instead, even though it is not
// an allowed entry in that case.
uint8_t entry_or_0(int nearest) {
    return static_cast<uint8_t>(nearest < 0 ? 0 : nearest);
}

std::vector<uint8_t> column_of(const Palette &palette, const NearestSearch &search, int levels,
                               const Rgb &toward, int entry) {
    std::vector<uint8_t> column(static_cast<std::size_t>(levels));
    // level stops at levels - 1, so `toward` is never fully reached. With 32 levels toward black,
    // a component of 200 becomes 200 * 24 / 32 = 150 at level 8, and 255 is still 8 at level 31.
    for (int level = 0; level < levels; ++level) {
        const Rgb colour =
            mixed(palette.colours[static_cast<std::size_t>(entry)], levels - level, toward, level);
        column[static_cast<std::size_t>(level)] = entry_or_0(search.nearest(colour));
    }
    return column;
}

} // namespace

std::vector<uint8_t> shade_column(const Palette &palette, const AllowedEntries &allowed, int levels,
                                  const Rgb &toward, int entry, Metric metric) {
    return column_of(palette, NearestSearch(palette.colours, allowed, metric), levels, toward,
                     entry);
}

std::vector<uint8_t> shade_table(const Palette &palette, const AllowedEntries &allowed, int levels,
                                 const Rgb &toward, Metric metric) {
    const NearestSearch search(palette.colours, allowed, metric);
    std::vector<uint8_t> table(static_cast<std::size_t>(levels) * kMaxColours);
    // Every one of the 256 entries gets a column, including those from palette.count on, so any
    // pixel byte can index the table.
    for (int i = 0; i < kMaxColours; ++i) {
        const std::vector<uint8_t> column = column_of(palette, search, levels, toward, i);
        for (int level = 0; level < levels; ++level) {
            // A column runs through the levels of one entry, while the table stores whole rows of
            // 256, so consecutive levels land 256 bytes apart.
            table[static_cast<std::size_t>(level * kMaxColours + i)] =
                column[static_cast<std::size_t>(level)];
        }
    }
    return table;
}

std::vector<uint8_t> blend_table(const Palette &palette, const AllowedEntries &allowed, int alpha,
                                 Metric metric) {
    const NearestSearch search(palette.colours, allowed, metric);
    std::vector<uint8_t> table(static_cast<std::size_t>(kMaxColours) * kMaxColours);
    for (int f = 0; f < kMaxColours; ++f) {
        for (int b = 0; b < kMaxColours; ++b) {
            // The weights add up to 100. At alpha 100 only f's colour counts, yet the cell may
            // differ from f if f is not allowed or a lower allowed entry has the same colour.
            const Rgb colour = mixed(palette.colours[static_cast<std::size_t>(f)], alpha,
                                     palette.colours[static_cast<std::size_t>(b)], 100 - alpha);
            table[static_cast<std::size_t>(f * kMaxColours + b)] =
                entry_or_0(search.nearest(colour));
        }
    }
    return table;
}

std::vector<uint8_t> remap_table(const Palette &from, const Palette &to,
                                 const AllowedEntries &allowed, Metric metric) {
    // `allowed` refers to entries of `to`; `from` only supplies the colours looked up.
    const NearestSearch search(to.colours, allowed, metric);
    std::vector<uint8_t> table(kMaxColours);
    for (int i = 0; i < kMaxColours; ++i) {
        table[static_cast<std::size_t>(i)] =
            entry_or_0(search.nearest(from.colours[static_cast<std::size_t>(i)]));
    }
    return table;
}

std::vector<uint8_t> fade_table(std::span<const uint8_t, 768> registers, int steps,
                                const std::array<uint8_t, 3> &toward) {
    std::vector<uint8_t> table(static_cast<std::size_t>(steps) * registers.size());
    // Dividing by steps - 1 makes the final step land exactly on `toward`, and is why steps must
    // be at least 2. With 16 steps toward 0, a register of 63 is 63 * 10 / 15 = 42 at step 5.
    const int last = steps - 1;
    for (int s = 0; s < steps; ++s) {
        for (std::size_t i = 0; i < registers.size(); ++i) {
            table[static_cast<std::size_t>(s) * registers.size() + i] = static_cast<uint8_t>(
                round_half_up(registers[i] * (last - s) + toward[i % 3] * s, last));
        }
    }
    return table;
}

} // namespace palconv
