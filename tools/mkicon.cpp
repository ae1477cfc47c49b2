// tools/mkicon.cpp — mkicon, which draws the project's icon larger for the web page's manifest.
//
//   mkicon SOURCE.png FACTOR OUT.png
//
// The icon is pixel art (the first 64 entries of the editor's own grid), so each of its pixels
// becomes FACTOR x FACTOR pixels of the same palette entry: an installed page's icon stays as
// crisp as the desktop's. Exit status: 0 done, 1 a file that could not be read or written, 2 a
// bad command line.
#include "png/png_file.h"

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    constexpr int kMaxFactor = 16;
    const std::string factor_text = argc == 4 ? argv[2] : "";
    int factor = 0;
    const auto [end, error] =
        std::from_chars(factor_text.data(), factor_text.data() + factor_text.size(), factor);
    if (argc != 4 || error != std::errc() || end != factor_text.data() + factor_text.size() ||
        factor < 1 || factor > kMaxFactor) {
        std::fprintf(stderr, "usage: mkicon SOURCE.png FACTOR(1..%d) OUT.png\n", kMaxFactor);
        return 2;
    }
    png::IndexedImage icon;
    if (const files::Outcome read = png::read_indexed(argv[1], icon); !read) {
        std::fprintf(stderr, "mkicon: %s\n", read.why.c_str());
        return 1;
    }
    png::IndexedImage large{icon.width * factor, icon.height * factor, {}, icon.palette};
    const auto w = static_cast<std::size_t>(large.width),
               h = static_cast<std::size_t>(large.height);
    const auto n = static_cast<std::size_t>(factor),
               source_w = static_cast<std::size_t>(icon.width);
    large.pixels.resize(w * h);
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            large.pixels[y * w + x] = icon.pixels[(y / n) * source_w + x / n];
        }
    }
    if (const files::Outcome written = png::write_indexed(argv[3], large); !written) {
        std::fprintf(stderr, "mkicon: %s\n", written.why.c_str());
        return 1;
    }
    return 0;
}
