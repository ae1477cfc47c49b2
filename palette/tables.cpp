// palette/tables.cpp — shades, blends, remaps and fades, entry by entry.
#include "palette/tables.h"

namespace palconv {

AllowedEntries held_entries(const Palette &palette) {
    AllowedEntries allowed{};
    for (int i = 0; i < palette.count; ++i) {
        allowed[static_cast<std::size_t>(i)] = true;
    }
    return allowed;
}

int nearest_entry(std::span<const Rgb, kMaxColours> colours, const AllowedEntries &allowed,
                  const Rgb &colour) {
    int best = -1;
    int best_distance = 0;
    for (int i = 0; i < kMaxColours; ++i) {
        if (!allowed[static_cast<std::size_t>(i)]) {
            continue;
        }
        const Rgb &c = colours[static_cast<std::size_t>(i)];
        const int dr = c.r - colour.r;
        const int dg = c.g - colour.g;
        const int db = c.b - colour.b;
        const int distance = dr * dr + dg * dg + db * db;
        if (best < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

namespace {

uint8_t mix(int a, int weight_a, int b, int weight_b) {
    return static_cast<uint8_t>(round_half_up(a * weight_a + b * weight_b, weight_a + weight_b));
}

Rgb mixed(const Rgb &a, int weight_a, const Rgb &b, int weight_b) {
    return {mix(a.r, weight_a, b.r, weight_b), mix(a.g, weight_a, b.g, weight_b),
            mix(a.b, weight_a, b.b, weight_b)};
}

uint8_t entry_or_0(int nearest) {
    return static_cast<uint8_t>(nearest < 0 ? 0 : nearest);
}

} // namespace

std::vector<uint8_t> shade_column(const Palette &palette, const AllowedEntries &allowed, int levels,
                                  const Rgb &toward, int entry) {
    std::vector<uint8_t> column(static_cast<std::size_t>(levels));
    for (int level = 0; level < levels; ++level) {
        const Rgb colour =
            mixed(palette.colours[static_cast<std::size_t>(entry)], levels - level, toward, level);
        column[static_cast<std::size_t>(level)] =
            entry_or_0(nearest_entry(palette.colours, allowed, colour));
    }
    return column;
}

std::vector<uint8_t> shade_table(const Palette &palette, const AllowedEntries &allowed, int levels,
                                 const Rgb &toward) {
    std::vector<uint8_t> table(static_cast<std::size_t>(levels) * kMaxColours);
    for (int i = 0; i < kMaxColours; ++i) {
        const std::vector<uint8_t> column = shade_column(palette, allowed, levels, toward, i);
        for (int level = 0; level < levels; ++level) {
            table[static_cast<std::size_t>(level * kMaxColours + i)] =
                column[static_cast<std::size_t>(level)];
        }
    }
    return table;
}

std::vector<uint8_t> blend_table(const Palette &palette, const AllowedEntries &allowed, int alpha) {
    std::vector<uint8_t> table(static_cast<std::size_t>(kMaxColours) * kMaxColours);
    for (int f = 0; f < kMaxColours; ++f) {
        for (int b = 0; b < kMaxColours; ++b) {
            const Rgb colour = mixed(palette.colours[static_cast<std::size_t>(f)], alpha,
                                     palette.colours[static_cast<std::size_t>(b)], 100 - alpha);
            table[static_cast<std::size_t>(f * kMaxColours + b)] =
                entry_or_0(nearest_entry(palette.colours, allowed, colour));
        }
    }
    return table;
}

std::vector<uint8_t> remap_table(const Palette &from, const Palette &to,
                                 const AllowedEntries &allowed) {
    std::vector<uint8_t> table(kMaxColours);
    for (int i = 0; i < kMaxColours; ++i) {
        table[static_cast<std::size_t>(i)] = entry_or_0(
            nearest_entry(to.colours, allowed, from.colours[static_cast<std::size_t>(i)]));
    }
    return table;
}

std::vector<uint8_t> fade_table(std::span<const uint8_t, 768> registers, int steps,
                                const std::array<uint8_t, 3> &toward) {
    std::vector<uint8_t> table(static_cast<std::size_t>(steps) * registers.size());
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
