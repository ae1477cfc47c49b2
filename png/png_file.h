// png/png_file.h — 8-bit indexed PNG files, read and written through libpng.
//
// Screenshots and previews are written as indexed PNGs whose palette is the DAC scaled to 8 bits;
// the palette converter and the preview read indexed PNGs. Errors come back as text, never as a
// crash or a half-written file (files writes every file).
#pragma once

#include "files/outcome.h"
#include "files/read_file.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace png {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb &) const = default;
};

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height palette indices, row by row
    std::vector<Rgb> palette;    // 1..256 entries, 8-bit components
};

// The largest side read by default: an indexed image of kMaxSide x kMaxSide pixels that does not
// compress at all fits in the one bound of a file read whole (pc::kMaxFileBytes), with room to
// spare.
inline constexpr int kMaxSide = 4096;

// The deflate level of the pixels of every indexed PNG written, by libpng natively and by zlib on
// the page alike. At 4 zlib searches shorter chains than at its default 6 and loses nothing on
// dithered pixels: a 1920x1080 picture quantised with dithering, 2.07 MB of rows, deflates to
// 443 KB in 30 ms against 442 KB in 108 ms at 6 (a photo-like one 776 KB against 779 KB, 36
// against 94 ms); the editor's screen takes 46 bytes more.
inline constexpr int kDeflateLevel = 4;

// An empty string on success, else a message naming the file and the reason. Written carefully
// (files/careful_file.h).
files::Outcome write_indexed(const std::filesystem::path &file, const IndexedImage &image);
// Reads an 8-bit (or lower bit depth) palette PNG; a truecolour, grey or broken file is an error.
// Images larger than max_side in either direction are refused before their pixels are read.
files::Outcome read_indexed(const std::filesystem::path &file, IndexedImage &image,
                            int max_side = kMaxSide);

// The same for a PNG file held in memory (a file's bytes, standard input); `name` names it in
// messages.
files::Outcome decode_indexed(std::span<const uint8_t> bytes, const std::string &name,
                              IndexedImage &image, int max_side = kMaxSide);
// What keeps `image` from being written (no pixels, pixels that do not fill it, a palette of
// other than 1..256 entries, an index beyond the palette); empty when it can be.
files::Outcome image_fault(const IndexedImage &image);
// The bytes of a PNG file of `image`; an empty string on success, else the reason.
files::Outcome encode_indexed(const IndexedImage &image, std::vector<uint8_t> &bytes);

// 6-bit VGA component to 8 bits, as a VGA's DAC drives its output: v << 2 | v >> 4.
constexpr uint8_t vga_to_8bit(uint8_t v) {
    return static_cast<uint8_t>((v & 63) << 2 | (v & 63) >> 4);
}

// A VGA palette (768 six-bit components, red, green, blue per entry) as 256 PNG palette entries.
std::vector<Rgb> from_vga_palette(std::span<const uint8_t, 768> registers);

// A mode-13h screen (320 x 200 indices) with the DAC's colours, as `shot` and screenshots save it.
IndexedImage screen_image(std::span<const uint8_t, 64000> pixels,
                          std::span<const uint8_t, 768> registers);

} // namespace png
