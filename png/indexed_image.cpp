// png/indexed_image.cpp — what the PNG files share whichever encoder writes them: checking
// an image, writing and reading its file carefully, and the screen as an image.
#include "png/png_file.h"

#include "files/careful_file.h"
#include "files/read_file.h"

namespace png {

// Moves indexed images between memory and disk, and builds one from VGA screen memory. Writing
// encodes the whole image in memory first, so a refused image never reaches the file; reading
// loads the whole file under a size limit and then decodes it. The validity test here is the one
// the libpng encoder runs before writing, and a screen image always passes it.
files::Outcome write_indexed(const std::filesystem::path &file, const IndexedImage &image) {
    std::vector<uint8_t> bytes;
    if (files::Outcome wrong = encode_indexed(image, bytes); !wrong) {
        return file.string() + ": " + wrong.why;
    }
    return files::write_file(file, bytes);
}

files::Outcome read_indexed(const std::filesystem::path &file, IndexedImage &image, int max_side) {
    const files::FileRead read = files::read_file(file, pc::kMaxFileBytes, files::Limit::refuse);
    if (!read.error.empty()) {
        return file.string() + ": " + read.error;
    }
    return decode_indexed(read.bytes, file.string(), image, max_side);
}

files::Outcome image_fault(const IndexedImage &image) {
    if (image.width <= 0 || image.height <= 0) {
        return "the image has no pixels";
    }
    // Widening before the multiplication keeps the product out of int, where a large width times
    // height could overflow; the sign test above makes the casts exact.
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    if (image.pixels.size() != width * height) {
        return "the pixels do not fill the image";
    }
    if (image.palette.empty() || image.palette.size() > 256) {
        return "a palette needs 1 to 256 entries";
    }
    for (uint8_t index : image.pixels) {
        if (index >= image.palette.size()) {
            return "pixel index " + std::to_string(index) + " is beyond the palette";
        }
    }
    return {};
}

std::vector<Rgb> from_vga_palette(std::span<const uint8_t, 768> registers) {
    std::vector<Rgb> palette(256);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Registers are six-bit triples, so entry 2 takes bytes 6, 7 and 8; a component of 32
        // becomes 130 and 63 becomes 255.
        palette[i] = {vga_to_8bit(registers[3 * i]), vga_to_8bit(registers[3 * i + 1]),
                      vga_to_8bit(registers[3 * i + 2])};
    }
    return palette;
}

IndexedImage screen_image(std::span<const uint8_t, 64000> pixels,
                          std::span<const uint8_t, 768> registers) {
    IndexedImage image;
    image.width = 320;
    image.height = 200;
    image.pixels.assign(pixels.begin(), pixels.end());
    image.palette = from_vga_palette(registers);
    return image;
}

} // namespace png
