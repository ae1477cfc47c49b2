// bench/frame_bench.cpp — what the window pays to turn display memory into a texture.
//
// frame::convert looks every pixel up in the DAC's 32-bit table; the yardstick is a plain copy
// of the 256,000 bytes it writes, the least any conversion could cost. convert8
// (candidate_frame.h) is measured beside it.
#include "bench/candidate_frame.h"
#include "bench/figure.h"
#include "bench/gbench.h"
#include "host/frame/frame.h"
#include "pc/dac.h"

#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kOutBytes = pc::kDisplayBytes * sizeof(uint32_t);

// A screen of every colour in no order, so no lookup pattern favours the table.
std::array<uint8_t, pc::kDisplayBytes> noisy_screen() {
    std::array<uint8_t, pc::kDisplayBytes> pixels{};
    std::mt19937 random(13);
    for (uint8_t &p : pixels) {
        p = static_cast<uint8_t>(random());
    }
    return pixels;
}

void BM_convert(benchmark::State &state) {
    const auto pixels = noisy_screen();
    const frame::Palette32 palette = frame::palette32(pc::kVgaDefaultPalette);
    std::vector<uint32_t> out(pc::kDisplayBytes);
    for (auto _ : state) {
        frame::convert(pixels, palette, std::span<uint32_t, pc::kDisplayBytes>(out));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kOutBytes));
}

void BM_convert8(benchmark::State &state) {
    const auto pixels = noisy_screen();
    const frame::Palette32 palette = frame::palette32(pc::kVgaDefaultPalette);
    std::vector<uint32_t> out(pc::kDisplayBytes);
    for (auto _ : state) {
        candidate::convert8(pixels, palette, std::span<uint32_t, pc::kDisplayBytes>(out));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kOutBytes));
}

// Both conversions of the same noisy screen through a palette of distinct values.
bool conversions_agree() {
    const auto pixels = noisy_screen();
    frame::Palette32 palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010305u);
    }
    std::vector<uint32_t> a(pc::kDisplayBytes), b(pc::kDisplayBytes, 1);
    frame::convert(pixels, palette, std::span<uint32_t, pc::kDisplayBytes>(a));
    candidate::convert8(pixels, palette, std::span<uint32_t, pc::kDisplayBytes>(b));
    return a == b;
}

void BM_palette32(benchmark::State &state) {
    for (auto _ : state) {
        frame::Palette32 palette = frame::palette32(pc::kVgaDefaultPalette);
        benchmark::DoNotOptimize(palette.data());
        benchmark::ClobberMemory();
    }
}

void BM_memcpy(benchmark::State &state) {
    std::vector<uint8_t> from(kOutBytes, 7), to(kOutBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kOutBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kOutBytes));
}

BENCHMARK(BM_convert)->Repetitions(7)->ReportAggregatesOnly(true)->MinTime(0.1);
BENCHMARK(BM_convert8)->Repetitions(7)->ReportAggregatesOnly(true)->MinTime(0.1);
BENCHMARK(BM_palette32)->Repetitions(7)->ReportAggregatesOnly(true)->MinTime(0.1);
BENCHMARK(BM_memcpy)->Repetitions(7)->ReportAggregatesOnly(true)->MinTime(0.1);

} // namespace

int main(int argc, char **argv) {
    const bool agree = conversions_agree();
    const bench::Medians m = bench::run_benchmarks(argc, argv);
    const double convert = m.at("BM_convert"), copy = m.at("BM_memcpy"),
                 eight = m.at("BM_convert8");
    const double ratio = convert / copy;
    bench::figure("frame_convert", convert / 1000, "us",
                  "memcpy of 256,000 bytes: " + bench::num(copy / 1000) + " us, ratio " +
                      bench::num(ratio) + "x; eight pixels a load: " + bench::num(eight / 1000) +
                      " us, ratio " + bench::num(eight / copy) + "x" +
                      (agree ? ", same output" : ", DIFFERENT output"),
                  "<= 2x the copy", ratio <= 2.0);
    bench::figure("frame_palette32", m.at("BM_palette32") / 1000, "us",
                  "once per presented frame, beside the conversion's " +
                      bench::num(convert / 1000) + " us");
    return 0;
}
