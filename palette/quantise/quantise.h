// palette/quantise/quantise.h — a picture reduced to a mode-13h palette, chosen for the VGA's 6-bit
// DAC.
//
// libimagequant picks the colours; hue13 only decides what it is asked and how its answer is
// shown through the DAC. The result is the base palette (the registers as they are) with N entries
// from `at` on replaced by the picture's colours; entries named to keep (the editor's own, a
// game's fixed colours) stay byte for byte and go to the library as fixed colours, so the picture
// is mapped onto them and the new colours alike. Entries outside the span stay as the base holds
// them and no pixel uses them. Pixels with alpha below half are transparent: they all take one
// entry of the span, black in the registers.
//
// The DAC shows 6 bits a component, so a colour the library picks in 8 bits is not what the
// screen shows. Three ways were measured (bench/quantise_bench.cpp, `make bench`): the root mean
// square error per component, in 8-bit levels, of each opaque pixel against its entry as the DAC
// shows it (v << 2 | v >> 4), 256 colours, dithering off and full:
//
//   picture                      posterise 2 bits   8 bits, rounded   rounded, remapped
//   gradients 320x200, no dither       4.42              4.40              4.34
//   gradients 320x200, dither          5.67              5.53              5.55
//   photo-like 320x200, no dither      8.49              8.47              8.42
//   photo-like 320x200, dither         9.34              9.27              9.28
//   gradients 1920x1080, dither        5.95              5.72              5.78
//   photo-like 1920x1080, dither       9.57              9.48              9.45
//
// The library's own posterisation (2 bits) truncates, so it shows colours up to one 6-bit step
// off; quantising in 8 bits and rounding each colour to the nearest 6-bit value does better.
// Remapping the picture onto the rounded colours (the library's remapper, given the rounded
// palette as its only, fixed colours) does best without dithering, since each pixel then takes
// the colour that is shown rather than the one that was picked; with dithering it wins on some
// pictures and loses on others. So hue13 rounds, remaps, measures both mappings of every picture
// and keeps the one that shows less error: it is never worse than the library's own answer
// rounded to 6 bits, and in the bench below pngquant's and ImageMagick's results shown through a
// 6-bit DAC (photo-like 320x200: 9.27 against 9.32 and 11.4). With dithering below full the
// remapped picture wins on every bench picture (at 0.5: photo-like 1920x1080 9.01 against 9.04),
// at full on the photo-like 1920x1080 only (9.45 against 9.48), so both stay. The two mappings
// share the library's picture (its colours converted once, the map of where to dither made once,
// by the first), and once the first starts to dither the second dithers beside it on a thread of
// its own (handoff.h): each is a pass of error diffusion over the whole picture onto its own
// colours, which no thread can share. On small pictures the remapping still pays: at full
// dithering it shows less error on the photo-like picture at 64x40, 160x100, 200x120 and from
// 640x400 up, on gradients at 64x40, for 2 to 5 ms of a 60 ms quantise of 320x200. Tried on
// strips of a quarter of the rows first, to remap the whole only where it wins there, it
// foretold the whole wrongly (gradients 1920x1080: 5.79 against 5.83 on the strips, 5.78 against
// 5.72 whole), so it is not.
//
// Where the time goes (palconv quantise of 1920x1080 gradients on one thread, 550 ms of CPU):
// 84% in the library (its colour search 150 ms, its own mapping 175 ms, the remapping 145 ms),
// 6% the kernel, 6% zlib; hue13's own code under 2%.
//
// The library's time grows with the distinct colours it is given: a picture of more than the DAC
// can show at all (64^3) has its colours chosen from every second pixel of every second row, and
// the whole picture is mapped onto them (quantise.cpp gives the figures). Its threads are sized to
// the picture and the free cores and never spin (threads.h); `progress` hears how far it is.

#pragma once

#include "files/outcome.h"
#include "pc/dac.h"
#include "png/png_rgba.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace palconv {

struct EntryRange {
    int first = 0;
    int last = 0; // included
};

struct QuantiseOptions {
    int colours = 256;            // entries from `at` on that the picture's colours may take
    int at = 0;                   // the first of them
    std::vector<EntryRange> keep; // entries kept as the base holds them
    float dither = 1.0f;          // 0 (none) .. 1 (full), the library's dithering level
    int threads = 0;              // the library's threads; 0: hue13 chooses (threads.h)
    // Whether hue13's two mappings may run side by side (threads.h, handoff.h), or one after the
    // other: the same result either way, only later.
    bool side_by_side = true;
};

// Told how far the work is, 0 to 100 percent, now and then from the quantising thread; the
// quantiser stops (failing with "quantising was stopped") when it returns false.
using Progress = std::function<bool(int percent)>;

// How a colour the library picked in 8 bits becomes a register's 6 bits.
enum class SixBit {
    posterise,   // the library's own 2-bit posterisation, its palette taken as it is
    round,       // quantised in 8 bits, each colour rounded to the nearest 6-bit value
    remap,       // rounded, then the picture remapped onto the rounded colours
    least_error, // remap or round, whichever shows less error for this picture (hue13's way)
};

struct Quantised {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;       // entries, row by row
    pc::Registers registers{};         // the base with the picture's colours, 6-bit
    int transparent = -1;              // the entry transparent pixels take, -1 when there are none
    int new_colours = 0;               // entries of the span the picture's colours took
    int first_new = -1, last_new = -1; // the lowest and highest of them, -1 when none
};

// "A-B" or "A" (entries 0..255, A <= B) into `range`; false when it is neither.
bool parse_entry_range(std::string_view text, EntryRange &range);

// Why `options` cannot be followed (a span beyond entry 255, fewer than 2 colours to choose), or
// empty.
files::Outcome options_fault(const QuantiseOptions &options);

// Quantises `picture` onto `base`, telling `progress` (when given) how far it is.
files::Outcome quantise(const png::RgbaImage &picture, std::span<const uint8_t, pc::kDacBytes> base,
                        const QuantiseOptions &options, Quantised &out,
                        SixBit method = SixBit::least_error, const Progress &progress = {});

// The root mean square error per component, in 8-bit levels, of the opaque pixels of `picture`
// against their entries in `indexed` as the DAC shows them; 0 when no pixel is opaque.
double shown_error(const png::RgbaImage &picture, std::span<const uint8_t> pixels,
                   std::span<const uint8_t, pc::kDacBytes> registers);

} // namespace palconv
