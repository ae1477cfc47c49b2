// bench/table_bench.cpp — how long palconv takes to make a 256 x 256 blend table.
//
// The palette is the VGA's mode-13h defaults, every entry allowed, half and half (the costliest
// case has no shortcut: every one of the 65,536 colours is searched for among 256 entries).
// Beside it in the same run: the same 65,536 nearest-entry searches one by one through one
// NearestSearch, a 32-level shade table (8,192 searches), and the blend table by OKLab
// (--metric oklab: each of the 65,536 colours converted, then 256 distances in doubles against
// the candidates' OKLab, converted once). Goal: both blend tables under 50 ms; the plain
// definition meets it (15.6 ms against 14.7 ms for the searches alone, by OKLab 19.0 ms, on a
// shared 15-core machine), so it stays plain.
#include "bench/figure.h"
#include "bench/gbench.h"
#include "palette/tables.h"
#include "pc/dac.h"

#include <vector>

namespace {

#define HUE13_BENCH(...)                                                                           \
    BENCHMARK(__VA_ARGS__)->Repetitions(7)->ReportAggregatesOnly(true)->MinTime(0.05)

palconv::Palette vga_defaults() {
    palconv::Palette palette;
    for (std::size_t i = 0; i < palconv::kMaxColours; ++i) {
        palette.colours[i] = {palconv::to_8bit(pc::kVgaDefaultPalette[3 * i]),
                              palconv::to_8bit(pc::kVgaDefaultPalette[3 * i + 1]),
                              palconv::to_8bit(pc::kVgaDefaultPalette[3 * i + 2])};
    }
    return palette;
}

const palconv::Palette kPalette = vga_defaults();
const palconv::AllowedEntries kAll = palconv::held_entries(kPalette);

void BM_blend(benchmark::State &state) {
    for (auto _ : state) {
        std::vector<uint8_t> table = palconv::blend_table(kPalette, kAll, 50);
        benchmark::DoNotOptimize(table.data());
    }
}
HUE13_BENCH(BM_blend)->Name("blend");

void BM_blend_oklab(benchmark::State &state) {
    for (auto _ : state) {
        std::vector<uint8_t> table =
            palconv::blend_table(kPalette, kAll, 50, palconv::Metric::oklab);
        benchmark::DoNotOptimize(table.data());
    }
}
HUE13_BENCH(BM_blend_oklab)->Name("blend_oklab");

void BM_searches(benchmark::State &state) {
    std::vector<palconv::Rgb> colours;
    for (const palconv::Rgb &f : kPalette.colours) {
        for (const palconv::Rgb &b : kPalette.colours) {
            colours.push_back({static_cast<uint8_t>((f.r + b.r + 1) / 2),
                               static_cast<uint8_t>((f.g + b.g + 1) / 2),
                               static_cast<uint8_t>((f.b + b.b + 1) / 2)});
        }
    }
    const palconv::NearestSearch search(kPalette.colours, kAll, palconv::Metric::rgb);
    for (auto _ : state) {
        int sum = 0;
        for (const palconv::Rgb &c : colours) {
            sum += search.nearest(c);
        }
        benchmark::DoNotOptimize(sum);
    }
}
HUE13_BENCH(BM_searches)->Name("searches");

void BM_shades(benchmark::State &state) {
    for (auto _ : state) {
        std::vector<uint8_t> table = palconv::shade_table(kPalette, kAll, 32, {0, 0, 0});
        benchmark::DoNotOptimize(table.data());
    }
}
HUE13_BENCH(BM_shades)->Name("shades");

} // namespace

int main(int argc, char **argv) {
    const bench::Medians m = bench::run_benchmarks(argc, argv);
    const double blend = m.at("blend") / 1e6;
    const double blend_oklab = m.at("blend_oklab") / 1e6;
    const double searches = m.at("searches") / 1e6;
    const double shades = m.at("shades") / 1e6;
    bench::figure("table_blend_256x256", blend, "ms",
                  "the VGA defaults at 50%; the same 65,536 nearest-entry searches one by one: " +
                      bench::num(searches) + " ms, ratio " + bench::num(blend / searches) +
                      "x; a 32-level shade table: " + bench::num(shades) + " ms",
                  "under 50 ms", blend < 50);
    bench::figure("table_blend_oklab_256x256", blend_oklab, "ms",
                  "the same table, nearest by --metric oklab: " + bench::num(blend_oklab / blend) +
                      "x the RGB one",
                  "under 50 ms", blend_oklab < 50);
    return 0;
}
