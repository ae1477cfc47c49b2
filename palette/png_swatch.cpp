// palette/png_swatch.cpp — reading a PNG's palette and writing a palette swatch.
#include "palette/png_swatch.h"

namespace palconv {

png::IndexedImage make_swatch(const Palette &palette) {
    png::IndexedImage image;
    image.width = kSwatchSide;
    image.height = kSwatchSide;
    image.pixels.resize(static_cast<std::size_t>(kSwatchSide * kSwatchSide));
    for (int y = 0; y < kSwatchSide; ++y) {
        for (int x = 0; x < kSwatchSide; ++x) {
            const int cell = y / kSwatchCell * 16 + x / kSwatchCell;
            image.pixels[static_cast<std::size_t>(y * kSwatchSide + x)] =
                static_cast<uint8_t>(cell);
        }
    }
    image.palette.assign(palette.colours.begin(), palette.colours.end());
    return image;
}

std::string read_png_palette(const std::filesystem::path &file, Palette &out) {
    png::IndexedImage image;
    if (std::string failed = png::read_indexed(file, image); !failed.empty()) {
        return failed;
    }
    return take_colours(image.palette, file.string(), out);
}

std::string write_png_swatch(const std::filesystem::path &file, const Palette &palette) {
    return png::write_indexed(file, make_swatch(palette));
}

} // namespace palconv
