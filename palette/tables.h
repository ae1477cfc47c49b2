// palette/tables.h — the lookup tables a mode-13h game is built on, made from its palette.
//
// A game that draws in 256 colours darkens, blends and converts by table: a pixel's entry and a
// level (or a second entry) index a table that gives the entry to draw. Each table here is the
// plain definition, entry by entry:
//
// - shades, N levels toward T: row l, entry i is the entry nearest to entry i's colour c moved
//   toward T by l/N, per component round((c·(N−l) + T·l) / N). Row 0 is the palette itself;
//   toward black the rows are the light levels of distance fog and darkness.
// - blend at P percent: table[f·256 + b] is the entry nearest to round((c_f·P + c_b·(100−P))
//   / 100), f the colour drawn, b the one under it (translucency).
// - remap: for each entry of one palette the nearest entry of another.
// - fade, K steps toward T: K palettes of 768 6-bit register bytes; step s holds
//   round((v·(K−1−s) + T·s) / (K−1)) for each register value v, T in 6 bits: step 0 is the
//   palette, the last all T (a DAC fade, no nearest entry involved).
//
// "Nearest" is by a metric, among the entries allowed (a game leaves out the entries it
// reserves), ties to the lowest entry: by default the least squared distance between 8-bit RGB
// colours; by OKLab the least squared Euclidean distance between the same 8-bit colours in
// OKLab (palette/colour_spaces.h), which weighs differences as people see them (a dark grey
// is nearer a mid grey than black there). "Round" is half up. The colours are 8-bit: a list
// format's own values, a 6-bit file's v << 2 | v >> 4.
#pragma once

#include "palette/colour_spaces.h"
#include "palette/palette.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace palconv {

// Which entries a nearest entry may be.
using AllowedEntries = std::array<bool, kMaxColours>;

// The entries `palette` holds (0 .. count − 1), less none.
AllowedEntries held_entries(const Palette &palette);

// How "nearest" measures the distance between two colours.
enum class Metric { rgb, oklab };

// The allowed entries of one palette, ready for the many searches of a table: their colours as
// the metric measures them, worked out once (in OKLab, 256 conversions in place of one for each
// entry of each search).
class NearestSearch {
  public:
    NearestSearch(std::span<const Rgb, kMaxColours> colours, const AllowedEntries &allowed,
                  Metric metric);

    // The allowed entry whose colour is nearest to `colour`; -1 when none is allowed.
    [[nodiscard]] int nearest(const Rgb &colour) const;

  private:
    Metric metric_;
    std::vector<int> entries_; // the allowed entries, lowest first
    std::vector<Rgb> rgb_;     // their colours, for Metric::rgb
    std::vector<Oklab> oklab_; // in OKLab, for Metric::oklab
};

// round(a / n), half up, for a >= 0 and n > 0.
constexpr int round_half_up(int a, int n) {
    return (2 * a + n) / (2 * n);
}

inline constexpr int kDefaultLevels = 32;
inline constexpr int kDefaultAlpha = 50;
inline constexpr int kDefaultSteps = 16;

// `levels` × 256 bytes, row by row (1 <= levels <= 256).
std::vector<uint8_t> shade_table(const Palette &palette, const AllowedEntries &allowed, int levels,
                                 const Rgb &toward, Metric metric = Metric::rgb);
// Column `entry` of the shade table alone: the entry each level draws entry `entry` in.
std::vector<uint8_t> shade_column(const Palette &palette, const AllowedEntries &allowed, int levels,
                                  const Rgb &toward, int entry, Metric metric = Metric::rgb);
// 65,536 bytes, table[f * 256 + b] (0 <= alpha <= 100).
std::vector<uint8_t> blend_table(const Palette &palette, const AllowedEntries &allowed, int alpha,
                                 Metric metric = Metric::rgb);
// 256 bytes: for each entry of `from`, the nearest allowed entry of `to`.
std::vector<uint8_t> remap_table(const Palette &from, const Palette &to,
                                 const AllowedEntries &allowed, Metric metric = Metric::rgb);
// `steps` × 768 bytes (2 <= steps <= 256) from the 768 register bytes `registers`, toward the
// 6-bit colour `toward` (each component 0..63).
std::vector<uint8_t> fade_table(std::span<const uint8_t, 768> registers, int steps,
                                const std::array<uint8_t, 3> &toward);

} // namespace palconv
