// bench/frame_bench.cpp — what the window pays to turn display memory into its 32-bit pixels.
//
// frame::convert looks every pixel up in the DAC's 32-bit table; the yardstick is a plain copy
// of the 256,000 bytes it writes, the least any conversion could cost. Two screens: noise of
// every colour (nothing to gain from flat areas: the worst case), and, with --screen=FILE (a
// script's `dump`), the editor's own screen. frame::convert_changed is what the window pays a
// frame: the conversion of what changed since the frame before, for the editor's two usual
// changes: a drag step (one DAC entry, 1, given a new colour) and a click on the grid (a block
// of 10 x 10 pixels redrawn). Each iteration is one such change, back and forth. frame::
// convert_steady is what a frame costs with steady screen colours (host/frame/steady.h): every
// pixel converted through one of two tables and compared with what was shown, for a drag step.
//
// The goal is the conversion's share of what a person waits for: a tenth of the window's
// millisecond from an input event to its frame presented. The copy stays beside it as the
// yardstick; a goal of twice the copy was one that no table look-up a pixel meets once a copy of
// 256,000 bytes stays in the cache (2.4-3.7 us on the machines here), SSE2 stores included.
#include "bench/figure.h"
#include "bench/gbench.h"
#include "host/frame/frame.h"
#include "host/frame/steady.h"
#include "pc/dac.h"

#include <array>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kGoalUs = 100;
const std::string kGoal = "<= 100 us, a tenth of the window's event to present";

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

// Two frames and their colours; the benchmark goes from one to the other and back.
struct Change {
    Screen before{}, after{};
    frame::Palette32 palette_before{}, palette_after{};
};

// One DAC entry changed colour, as at a step of a drag on a colour bar.
Change drag_step(const Screen &screen) {
    Change c{screen, screen, frame::palette32(pc::kVgaDefaultPalette), {}};
    c.palette_after = c.palette_before;
    c.palette_after[1] ^= 0x00300000u;
    return c;
}

// About a hundred pixels redrawn, as a click on a grid cell moves its frame.
Change grid_click(const Screen &screen) {
    Change c{screen, screen, frame::palette32(pc::kVgaDefaultPalette), {}};
    c.palette_after = c.palette_before;
    for (int y = 64; y < 74; ++y) {
        for (int x = 64; x < 74; ++x) {
            uint8_t &p = c.after[static_cast<std::size_t>(y * pc::kScreenWidth + x)];
            p = static_cast<uint8_t>(p + 1);
        }
    }
    return c;
}

void convert_changed(benchmark::State &state, const Change &change) {
    std::vector<uint32_t> out(pc::kDisplayBytes);
    const std::span<uint32_t, pc::kDisplayBytes> argb(out);
    frame::convert(change.before, change.palette_before, argb);
    bool back = false;
    for (auto _ : state) {
        if (back) {
            frame::convert_changed(change.before, change.after, change.palette_before,
                                   change.palette_after, argb);
        } else {
            frame::convert_changed(change.after, change.before, change.palette_after,
                                   change.palette_before, argb);
        }
        back = !back;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

// A drag step with steady screen colours: each frame converts the whole screen through the live
// and the steady tables and keeps only what differs from the frame shown.
void convert_steady(benchmark::State &state, const Change &change) {
    std::vector<uint32_t> out(pc::kDisplayBytes);
    const std::span<uint32_t, pc::kDisplayBytes> argb(out);
    frame::convert_steady(change.before, change.palette_before, frame::steady_palette(), 0, argb);
    bool back = false;
    for (auto _ : state) {
        frame::convert_steady(change.before, back ? change.palette_before : change.palette_after,
                              frame::steady_palette(), 0, argb);
        back = !back;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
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
                  kGoal, convert / 1000 <= kGoalUs);
}

// A frame's conversion of what changed, beside the full conversion of the same screen.
void changed_figure(const std::string &name, double changed, double full, double copy,
                    const std::string &what) {
    const double ratio = changed / copy;
    bench::figure(
        name, changed / 1000, "us",
        what + ", converting what changed; the whole screen converted: " + bench::num(full / 1000) +
            " us; memcpy of 256,000 bytes: " + bench::num(copy / 1000) + " us, ratio " +
            bench::num(ratio) + "x",
        kGoal, changed / 1000 <= kGoalUs);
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
    static const Change noise_drag = drag_step(noise), noise_click = grid_click(noise);
    static Change editor_drag, editor_click;
    options(benchmark::RegisterBenchmark("convert_noise", convert_screen, std::cref(noise)));
    options(benchmark::RegisterBenchmark("drag_noise", convert_changed, std::cref(noise_drag)));
    options(benchmark::RegisterBenchmark("click_noise", convert_changed, std::cref(noise_click)));
    options(benchmark::RegisterBenchmark("steady_noise", convert_steady, std::cref(noise_drag)));
    if (have_editor) {
        editor_drag = drag_step(editor);
        editor_click = grid_click(editor);
        options(benchmark::RegisterBenchmark("convert_editor", convert_screen, std::cref(editor)));
        options(
            benchmark::RegisterBenchmark("drag_editor", convert_changed, std::cref(editor_drag)));
        options(
            benchmark::RegisterBenchmark("click_editor", convert_changed, std::cref(editor_click)));
    }
    options(benchmark::RegisterBenchmark("palette32", BM_palette32));
    options(benchmark::RegisterBenchmark("memcpy", BM_memcpy));

    const bench::Medians m = bench::run_benchmarks(argc, argv);
    const double copy = m.at("memcpy");
    convert_figure("frame_convert", m.at("convert_noise"), copy,
                   "a screen of noise in every colour (the worst case)");
    changed_figure("frame_drag_step", m.at("drag_noise"), m.at("convert_noise"), copy,
                   "a drag step (one DAC entry changed) on the screen of noise");
    changed_figure("frame_grid_click", m.at("click_noise"), m.at("convert_noise"), copy,
                   "a grid click (100 pixels changed) on the screen of noise");
    changed_figure("frame_drag_step_steady", m.at("steady_noise"), m.at("convert_noise"), copy,
                   "a drag step on the screen of noise with steady screen colours");
    if (have_editor) {
        convert_figure("frame_convert_editor", m.at("convert_editor"), copy,
                       "the editor's screen as it starts");
        changed_figure("frame_drag_step_editor", m.at("drag_editor"), m.at("convert_editor"), copy,
                       "a drag step (one DAC entry changed) on the editor's screen");
        changed_figure("frame_grid_click_editor", m.at("click_editor"), m.at("convert_editor"),
                       copy, "a grid click (100 pixels changed) on the editor's screen");
    } else {
        bench::skipped("frame_convert_editor", editor_file.empty()
                                                   ? "no --screen=FILE given"
                                                   : "cannot read a screen from " + editor_file);
    }
    bench::figure("frame_palette32", m.at("palette32") / 1000, "us",
                  "the DAC to the 32-bit table, once per presented frame");
    return 0;
}
