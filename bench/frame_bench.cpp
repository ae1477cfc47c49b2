// bench/frame_bench.cpp — what the window pays to turn display memory into a texture.
//
// frame::convert looks every pixel up in the DAC's 32-bit table; the yardstick is a plain copy
// of the 256,000 bytes it writes, the least any conversion could cost. Two screens: noise of
// every colour (nothing to gain from flat areas: the worst case), and, with --screen=FILE (a
// script's `dump`), the editor's own screen.
#include "bench/figure.h"
#include "bench/gbench.h"
#include "host/frame/frame.h"
#include "pc/dac.h"

#include <array>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kOutBytes = pc::kDisplayBytes * sizeof(uint32_t);
using Screen = std::array<uint8_t, pc::kDisplayBytes>;

Screen noisy_screen() {
    Screen pixels{};
    std::mt19937 random(13);
    for (uint8_t &p : pixels) {
        p = static_cast<uint8_t>(random());
    }
    return pixels;
}

void convert_screen(benchmark::State &state, const Screen &pixels) {
    const frame::Palette32 palette = frame::palette32(pc::kVgaDefaultPalette);
    std::vector<uint32_t> out(pc::kDisplayBytes);
    for (auto _ : state) {
        frame::convert(pixels, palette, std::span<uint32_t, pc::kDisplayBytes>(out));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kOutBytes));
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

// The display memory at the start of a dump; false when the file is too short.
bool read_screen(const std::string &path, Screen &screen) {
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char *>(screen.data()), static_cast<std::streamsize>(screen.size()));
    return in.gcount() == static_cast<std::streamsize>(screen.size());
}

void convert_figure(const std::string &name, double convert, double copy, const std::string &what) {
    const double ratio = convert / copy;
    bench::figure(name, convert / 1000, "us",
                  what + "; memcpy of 256,000 bytes: " + bench::num(copy / 1000) + " us, ratio " +
                      bench::num(ratio) + "x",
                  "<= 2x the copy", ratio <= 2.0);
}

} // namespace

int main(int argc, char **argv) {
    static Screen noise = noisy_screen();
    static Screen editor{};
    bool have_editor = false;
    std::string editor_file;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--screen=", 0) == 0) {
            editor_file = arg.substr(9);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (!editor_file.empty()) {
        have_editor = read_screen(editor_file, editor);
    }

    const auto options = [](benchmark::internal::Benchmark *b) {
        b->Repetitions(7)->ReportAggregatesOnly(true)->MinTime(0.1);
    };
    options(benchmark::RegisterBenchmark("convert_noise", convert_screen, std::cref(noise)));
    if (have_editor) {
        options(benchmark::RegisterBenchmark("convert_editor", convert_screen, std::cref(editor)));
    }
    options(benchmark::RegisterBenchmark("palette32", BM_palette32));
    options(benchmark::RegisterBenchmark("memcpy", BM_memcpy));

    const bench::Medians m = bench::run_benchmarks(argc, argv);
    const double copy = m.at("memcpy");
    convert_figure("frame_convert", m.at("convert_noise"), copy,
                   "a screen of noise in every colour (the worst case)");
    if (have_editor) {
        convert_figure("frame_convert_editor", m.at("convert_editor"), copy,
                       "the editor's screen as it starts");
    } else {
        bench::skipped("frame_convert_editor", editor_file.empty()
                                                   ? "no --screen=FILE given"
                                                   : "cannot read a screen from " + editor_file);
    }
    bench::figure("frame_palette32", m.at("palette32") / 1000, "us",
                  "the DAC to the 32-bit table, once per presented frame");
    return 0;
}
