// host/frame/frame.h — what the person sees: display memory through the DAC, with the cursor.
//
// The window shows the frame as 32-bit pixels (0xAARRGGBB). The DAC's 6-bit components go to
// 8 bits as a VGA drives its outputs (v << 2 | v >> 4), so 63 is full brightness.
#pragma once

#include "pc/dac.h"
#include "pc/video.h"

#include <array>
#include <cstdint>
#include <span>

namespace frame {

using Palette32 = std::array<uint32_t, 256>;

Palette32 palette32(std::span<const uint8_t, pc::kDacBytes> dac);

// out[i] = palette[pixels[i]] for the 64,000 pixels.
void convert(std::span<const uint8_t, pc::kDisplayBytes> pixels, const Palette32 &palette,
             std::span<uint32_t, pc::kDisplayBytes> out);

// The pixels [x, x + count) of one screen row; count 0: none.
struct Span {
    int x = 0;
    int count = 0;
    bool empty() const { return count == 0; }
    bool operator==(const Span &) const = default;
};

// What a conversion wrote: a span for each screen row, empty where the row is as it was.
using Changed = std::array<Span, pc::kScreenHeight>;

// Every pixel of the screen, as a conversion of all of it writes.
Changed whole_screen();

// Brings `out`, which holds the conversion of `previous_pixels` through `previous_palette`, to
// what convert(pixels, palette) would leave, converting in each row only from the first to the
// last pixel whose index changed or that shows an entry whose colour changed. Returns what it
// wrote.
Changed convert_changed(std::span<const uint8_t, pc::kDisplayBytes> pixels,
                        std::span<const uint8_t, pc::kDisplayBytes> previous_pixels,
                        const Palette32 &palette, const Palette32 &previous_palette,
                        std::span<uint32_t, pc::kDisplayBytes> out);

} // namespace frame
