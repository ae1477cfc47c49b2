// palette/png_swatch.cpp — reading a PNG's palette and writing a palette swatch.
#include "palette/png_swatch.h"

#include "png/png_chunks.h"

namespace palconv {

png::IndexedImage make_swatch(const Palette &palette) {
    const std::span<const Rgb> colours = palette.written();
    const int count = static_cast<int>(colours.size());
    png::IndexedImage image;
    image.width = kSwatchSide;
    // Rounds up to whole rows of cells: 20 colours give (20 + 15) / 16 = 2 rows, 32 pixels high.
    image.height = (count + 15) / 16 * kSwatchCell;
    image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The pixel at x 35, y 20 lies in row 1, column 2, so in cell 1 * 16 + 2 = 18.
            const int cell = y / kSwatchCell * 16 + x / kSwatchCell;
            // Cells without a colour fall back to entry 0, so no pixel names an entry past a
            // shortened palette.
            image.pixels[static_cast<std::size_t>(y * image.width + x)] =
                static_cast<uint8_t>(cell < count ? cell : 0);
        }
    }
    image.palette.assign(colours.begin(), colours.end());
    return image;
}

files::Outcome decode_png(std::span<const uint8_t> bytes, const std::string &file, Palette &out) {
    png::IndexedImage image;
    // An Outcome tests true on success, so `!failed` is the branch where decoding went wrong.
    if (files::Outcome failed = png::decode_indexed(bytes, file, image); !failed) {
        return failed.why;
    }
    return take_colours(image.palette, file, out);
}

std::vector<uint8_t> encode_png(const Palette &palette) {
    std::vector<uint8_t> bytes;
    // A swatch is always a valid image, so encoding it cannot fail.
    (void)png::encode_indexed(make_swatch(palette), bytes);
    return bytes;
}

bool is_swatch(const png::IndexedImage &image) {
    // The height may be any whole number of cell rows up to 16, because make_swatch leaves out
    // rows that just_used palettes do not need.
    if (image.width != kSwatchSide || image.height <= 0 || image.height > kSwatchSide ||
        image.height % kSwatchCell != 0) {
        return false;
    }
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int cell = y / kSwatchCell * 16 + x / kSwatchCell;
            const uint8_t index = image.pixels[static_cast<std::size_t>(y * image.width + x)];
            // Index 0 is accepted in any cell, as the number of colours the swatch was made from
            // is not known here.
            if (index != cell && index != 0) {
                return false;
            }
            // Compares each pixel with the top left one of its cell. A cell 5 painted partly with
            // 5 and partly with 0 passes the test above but fails here.
            const uint8_t corner = image.pixels[static_cast<std::size_t>(
                y / kSwatchCell * kSwatchCell * image.width + x / kSwatchCell * kSwatchCell)];
            if (index != corner) {
                return false;
            }
        }
    }
    return true;
}

std::vector<uint8_t> encode_png_over(const Palette &palette, std::span<const uint8_t> replaced) {
    png::IndexedImage image;
    if (!png::decode_indexed(replaced, "replaced", image) || is_swatch(image)) {
        return {};
    }
    std::vector<uint8_t> out;
    // Only the `count` used entries are handed over, whatever just_used says, unlike make_swatch,
    // which follows written().
    if (!png::replace_palette(replaced, palette.used(), out)) {
        return {};
    }
    return out;
}

} // namespace palconv
