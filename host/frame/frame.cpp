#include "host/frame/frame.h"

#include "host/png/png_file.h"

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
    const uint8_t *src = pixels.data();
    uint32_t *dst = out.data();
    for (std::size_t i = 0; i < pc::kDisplayBytes; ++i) {
        dst[i] = palette[src[i]];
    }
}

} // namespace frame
