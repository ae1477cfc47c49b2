// host/frame/frame.cpp — display memory through the DAC to 32-bit pixels.
//
// One table look-up a pixel, and only where it is needed: in each row from the first to the last
// pixel whose index changed or that shows an entry whose colour changed. bench_frame, on the
// editor's screen: a drag step 2.9 us, a grid click 2.7 us (a copy of the 256,000 bytes: 2.4 us);
// the whole screen 19 us. On a screen of noise, where a recoloured entry is in every row, a drag
// step takes 45 us against 24 us converting whole rows: the search for a row's first and last
// such pixel costs more there than it saves, but the window then sends less (scale.cpp). Eight
// pixels at a time with SSE2 stores made the whole screen 10-13 us and a click 1.5 us, which a
// window event's millisecond does not notice, so the plain loop is kept.
#include "host/frame/frame.h"

#include "png/png_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace frame {

Palette32 palette32(std::span<const uint8_t, pc::kDacBytes> dac) {
    Palette32 out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const uint32_t r = png::vga_to_8bit(dac[3 * i]);
        const uint32_t g = png::vga_to_8bit(dac[3 * i + 1]);
        const uint32_t b = png::vga_to_8bit(dac[3 * i + 2]);
        out[i] = 0xFF000000u | r << 16 | g << 8 | b;
    }
    return out;
}

void convert(std::span<const uint8_t, pc::kDisplayBytes> pixels, const Palette32 &palette,
             std::span<uint32_t, pc::kDisplayBytes> out) {
    std::transform(pixels.begin(), pixels.end(), out.begin(),
                   [&](uint8_t index) { return palette[index]; });
}

Changed whole_screen() {
    Changed all{};
    all.fill({0, pc::kScreenWidth});
    return all;
}

Changed convert_changed(std::span<const uint8_t, pc::kDisplayBytes> pixels,
                        std::span<const uint8_t, pc::kDisplayBytes> previous_pixels,
                        const Palette32 &palette, const Palette32 &previous_palette,
                        std::span<uint32_t, pc::kDisplayBytes> out) {
    // The entries whose colour changed: a few are looked for with memchr, which reads a row
    // sixteen bytes at a time; more are marked in a table that every pixel is looked up in.
    constexpr std::size_t kRow = pc::kScreenWidth;
    constexpr std::size_t kFew = 4;
    std::array<bool, 256> recoloured{};
    std::vector<uint8_t> few;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        recoloured[i] = palette[i] != previous_palette[i];
        if (recoloured[i]) {
            few.push_back(static_cast<uint8_t>(i));
        }
    }
    const auto shows_recoloured = [&](std::span<const uint8_t> row) {
        if (few.size() <= kFew) {
            return std::any_of(few.begin(), few.end(), [&](uint8_t entry) {
                return std::memchr(row.data(), entry, row.size()) != nullptr;
            });
        }
        return std::any_of(row.begin(), row.end(), [&](uint8_t p) { return recoloured[p]; });
    };
    Changed changed{};
    for (std::size_t row = 0; row < changed.size(); ++row) {
        const std::size_t at = row * kRow;
        const uint8_t *now = pixels.data() + at;
        const uint8_t *before = previous_pixels.data() + at;
        if (std::memcmp(now, before, kRow) == 0 && !shows_recoloured({now, kRow})) {
            continue;
        }
        // A row that gets here has at least one such pixel.
        const auto differs = [&](std::size_t x) {
            return now[x] != before[x] || recoloured[now[x]];
        };
        std::size_t first = 0, last = kRow - 1;
        while (!differs(first)) {
            ++first;
        }
        while (!differs(last)) {
            --last;
        }
        std::transform(now + first, now + last + 1,
                       out.begin() + static_cast<std::ptrdiff_t>(at + first),
                       [&](uint8_t index) { return palette[index]; });
        changed[row] = {static_cast<int>(first), static_cast<int>(last - first + 1)};
    }
    return changed;
}

} // namespace frame
