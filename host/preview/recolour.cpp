// host/preview/recolour.cpp — pictures through the colour registers.
#include "host/preview/recolour.h"

#include <algorithm>
#include <array>

namespace preview {

// Colours a picture's indices with the DAC. dac_palette converts the registers; recoloured pairs
// that palette with a copy of the pixels for a PNG, while recolour_argb expands each index into a
// 32-bit pixel.
std::vector<png::Rgb> dac_palette(std::span<const uint8_t, pc::kDacBytes> dac) {
    return png::from_vga_palette(dac);
}

png::IndexedImage recoloured(const Picture &picture, std::span<const uint8_t, pc::kDacBytes> dac) {
    png::IndexedImage image;
    image.width = picture.width;
    image.height = picture.height;
    image.pixels = picture.pixels;
    image.palette = dac_palette(dac);
    return image;
}

void recolour_argb(const Picture &picture, std::span<const uint8_t, pc::kDacBytes> dac,
                   std::span<uint32_t> out) {
    std::array<uint32_t, 256> colours{};
    const std::vector<png::Rgb> palette = dac_palette(dac);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Alpha is fixed at FF, so red 255, green 0, blue 128 becomes 0xFFFF0080.
        colours[i] = 0xFF000000u | static_cast<uint32_t>(palette[i].r) << 16 |
                     static_cast<uint32_t>(palette[i].g) << 8 | palette[i].b;
    }
    // The shorter side sets the count, so a longer out keeps its tail untouched.
    const std::size_t count = std::min(out.size(), picture.pixels.size());
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = colours[picture.pixels[i]];
    }
}

files::Outcome write_recoloured(const std::filesystem::path &file, const Picture &picture,
                                std::span<const uint8_t, pc::kDacBytes> dac) {
    return png::write_indexed(file, recoloured(picture, dac));
}

} // namespace preview
