// bench/draw_bench.cpp — the drawing primitives the editor leans on, beside memset.
//
// A box over the whole screen (mode 0, a fill; 1, the XOR of the text cursor; 5, the menu
// backgrounds) and a full line of text (53 glyphs of a 6x6 font, in the two modes the program
// draws text in), each beside a memset of the same bytes. box fills row by row, in runs of bytes;
// tests/gfx checks that it leaves the screen its column-by-column definition leaves.
#include "bench/figure.h"
#include "bench/gbench.h"
#include "gfx/font.h"
#include "gfx/graphics.h"
#include "support/test_font.h"

#include <cstring>
#include <random>
#include <string>

namespace {

constexpr std::size_t kScreen = 64000;
constexpr int kLineGlyphs = 53; // 318 of the 320 columns

// A screen with one pixel in eight set, about as much as text leaves on a background.
void sparse_screen() {
    std::mt19937 random(5);
    for (std::size_t i = 0; i < kScreen; ++i) {
        vmem[i] = (random() & 7) == 0 ? static_cast<uint8_t>(1 + random() % 255) : 0;
    }
}

template <void (*Box)(int16_t, int16_t, int16_t, int16_t, int16_t, int8_t), int Mode>
void BM_box(benchmark::State &state) {
    sparse_screen();
    // Mode 5 with colour 0 leaves the screen as it found it, so every pass meets the same mix
    // of blank and drawn pixels.
    const int16_t colour = Mode == 5 ? 0 : 9;
    for (auto _ : state) {
        Box(0, 0, 319, 199, colour, Mode);
        benchmark::ClobberMemory();
    }
}

void BM_memset_screen(benchmark::State &state) {
    for (auto _ : state) {
        std::memset(vmem, 9, kScreen);
        benchmark::ClobberMemory();
    }
}

std::string full_line() {
    std::string text;
    for (int i = 0; i < kLineGlyphs; ++i) {
        text += static_cast<char>('!' + i); // printable, none of them a control character
    }
    return text;
}

template <int Mode> void BM_drawtext(benchmark::State &state) {
    test::install_test_font(6, 6);
    const std::string text = full_line();
    sparse_screen();
    for (auto _ : state) {
        drawtext(0, 100, text.c_str(), 15, Mode);
        benchmark::ClobberMemory();
    }
    unload_font();
}

void BM_memset_line(benchmark::State &state) {
    for (auto _ : state) {
        for (int row = 100; row < 106; ++row) {
            std::memset(vmem + row * 320, 15, 6 * kLineGlyphs);
        }
        benchmark::ClobberMemory();
    }
}

#define HUE13_BENCH(...)                                                                           \
    BENCHMARK(__VA_ARGS__)->Repetitions(7)->ReportAggregatesOnly(true)->MinTime(0.05)
HUE13_BENCH(BM_box<box, 0>)->Name("box_mode0");
HUE13_BENCH(BM_box<box, 1>)->Name("box_mode1");
HUE13_BENCH(BM_box<box, 5>)->Name("box_mode5");
HUE13_BENCH(BM_memset_screen)->Name("memset_screen");
HUE13_BENCH(BM_drawtext<0>)->Name("drawtext_mode0");
HUE13_BENCH(BM_drawtext<4>)->Name("drawtext_mode4");
HUE13_BENCH(BM_memset_line)->Name("memset_line");

} // namespace

int main(int argc, char **argv) {
    const bench::Medians m = bench::run_benchmarks(argc, argv);
    const double screen = m.at("memset_screen");
    for (int mode : {0, 1, 5}) {
        const std::string n = std::to_string(mode);
        const double now = m.at("box_mode" + n);
        bench::figure("box_screen_mode" + n, now / 1000, "us",
                      "memset of 64,000 bytes: " + bench::num(screen / 1000) + " us, ratio " +
                          bench::num(now / screen) + "x");
    }
    const double line = m.at("memset_line");
    for (int mode : {0, 4}) {
        const std::string n = std::to_string(mode);
        const double now = m.at("drawtext_mode" + n);
        bench::figure("drawtext_line_mode" + n, now / 1000, "us",
                      "53 glyphs of 6x6; memset of the same 6 x 318 bytes: " +
                          bench::num(line / 1000) + " us, ratio " + bench::num(now / line) + "x");
    }
    return 0;
}
