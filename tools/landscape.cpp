// tools/landscape.cpp — draws a 320x200 pixel-art landscape in the mode-13h default colours.
//
// `landscape OUT` writes a sunset over mountains, hills and a lake, as an indexed PNG whose
// palette is the VGA's default set (or, for an OUT ending in .raw, as a raw 64,000-byte
// screen). It is a picture to try the preview with: its sky, sun, water and grass use different
// entries of the palette, so each drag in the editor recolours one part of it.
#include "pc/dac.h"
#include "png/png_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kHorizon = 120;

class Canvas {
  public:
    Canvas() : pixels_(kWidth * kHeight, 0) {}
    void set(int x, int y, uint8_t index) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
            pixels_[static_cast<std::size_t>(y * kWidth + x)] = index;
        }
    }
    uint8_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * kWidth + x)]; }
    const std::vector<uint8_t> &pixels() const { return pixels_; }

  private:
    std::vector<uint8_t> pixels_;
};

// A 4x4 ordered dither: true when a pixel takes the second of two bands at `amount` (0..1).
bool dither(int x, int y, double amount) {
    static constexpr std::array<int, 16> kBayer = {0, 8,  2, 10, 12, 4, 14, 6,
                                                   3, 11, 1, 9,  15, 7, 13, 5};
    return amount * 16.0 > kBayer[static_cast<std::size_t>((y & 3) * 4 + (x & 3))] + 0.5;
}

// Bands from `bands[0]` at `top` to the last at `bottom`, dithered between neighbours.
void gradient(Canvas &c, int top, int bottom, const std::vector<uint8_t> &bands) {
    for (int y = top; y < bottom; ++y) {
        const double t = static_cast<double>(y - top) / (bottom - top) * (bands.size() - 1);
        const auto band = static_cast<std::size_t>(t);
        const std::size_t next = std::min(band + 1, bands.size() - 1);
        for (int x = 0; x < kWidth; ++x) {
            c.set(x, y, dither(x, y, t - static_cast<double>(band)) ? bands[next] : bands[band]);
        }
    }
}

double ridge(int x, double a, double b, double c) {
    return std::sin(x * a) * 9.0 + std::sin(x * b + 1.3) * 5.0 + std::sin(x * c + 0.4) * 2.5;
}

void draw(Canvas &c) {
    // The sky: deep blue at the top to a warm glow at the horizon.
    gradient(c, 0, kHorizon, {104, 128, 56, 80, 84, 88, 90, 91, 92});
    // A few stars in the dark part.
    for (int i = 0; i < 40; ++i) {
        const int x = (i * 97 + 13) % kWidth;
        const int y = (i * 37 + 5) % 40;
        c.set(x, y, i % 3 == 0 ? 31 : 29);
    }
    // The sun, with a rim.
    const int sx = 214, sy = 50, radius = 14;
    for (int y = sy - radius - 1; y <= sy + radius + 1; ++y) {
        for (int x = sx - radius - 1; x <= sx + radius + 1; ++x) {
            const double d = std::hypot(x - sx, y - sy);
            if (y < kHorizon && d <= radius + 0.5) {
                c.set(x, y, d > radius - 2.0 ? 43 : (d > radius - 6.0 ? 44 : 68));
            }
        }
    }
    // Far mountains with snow, then nearer hills.
    for (int x = 0; x < kWidth; ++x) {
        const int peak = 70 + static_cast<int>(ridge(x, 0.031, 0.083, 0.21) * 1.6);
        for (int y = peak; y < kHorizon; ++y) {
            const bool snow = y < peak + 5 && peak < 66;
            const bool shade = ((x + y) & 1) == 0 && y > peak + 12;
            c.set(x, y, snow ? 30 : (shade ? 130 : 132));
        }
        const int hill = 96 + static_cast<int>(ridge(x + 700, 0.017, 0.05, 0.13));
        for (int y = hill; y < kHorizon; ++y) {
            c.set(x, y, y < hill + 2 ? 144 : (dither(x, y, (y - hill) / 24.0) ? 192 : 120));
        }
    }
    // The lake: the sky's colours mirrored in darker water, the sun's streaks on it.
    gradient(c, kHorizon, 160, {54, 126, 125, 198, 176});
    for (int y = kHorizon + 1; y < 160; y += 3) {
        const int half = std::max(1, 18 - (y - kHorizon) / 2);
        for (int x = sx - half; x <= sx + half; ++x) {
            if (((x * 7 + y * 3) % 5) != 0) {
                c.set(x, y, y < kHorizon + 12 ? 44 : 43);
            }
        }
    }
    // The near shore: grass, dithered light to dark, and a row of pines.
    gradient(c, 160, kHeight, {142, 118, 120, 192});
    for (int x = 0; x < kWidth; ++x) {
        const int edge = 160 + static_cast<int>(std::sin(x * 0.09) * 2.0);
        for (int y = 158; y < edge; ++y) {
            c.set(x, y, 143);
        }
    }
    for (int tree = 0; tree < 9; ++tree) {
        const int tx = 12 + tree * 37 + (tree * 13) % 11;
        const int height = 22 + (tree * 7) % 12;
        const int base = 176 + (tree * 5) % 8;
        for (int y = 0; y < height; ++y) {
            const int half = (y * 7) / height;
            for (int x = -half; x <= half; ++x) {
                c.set(tx + x, base - height + y, x < 0 ? 216 : 192);
            }
        }
        for (int y = 0; y < 4; ++y) {
            c.set(tx, base + y, 186);
        }
    }
    // Flowers in the grass.
    for (int i = 0; i < 60; ++i) {
        const int x = (i * 53 + 7) % kWidth;
        const int y = 184 + (i * 29) % 15;
        c.set(x, y, i % 2 == 0 ? 40 : 36);
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: landscape OUT.png|OUT.raw\n");
        return 2;
    }
    Canvas canvas;
    draw(canvas);
    const std::string out = argv[1];
    if (out.size() > 4 && out.substr(out.size() - 4) == ".raw") {
        std::ofstream file(out, std::ios::binary);
        file.write(reinterpret_cast<const char *>(canvas.pixels().data()),
                   static_cast<std::streamsize>(canvas.pixels().size()));
        if (!file) {
            std::fprintf(stderr, "landscape: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    }
    png::IndexedImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.pixels = canvas.pixels();
    for (std::size_t i = 0; i < 256; ++i) {
        image.palette.push_back({png::vga_to_8bit(pc::kVgaDefaultPalette[3 * i]),
                                 png::vga_to_8bit(pc::kVgaDefaultPalette[3 * i + 1]),
                                 png::vga_to_8bit(pc::kVgaDefaultPalette[3 * i + 2])});
    }
    if (files::Outcome error = png::write_indexed(out, image); !error) {
        std::fprintf(stderr, "landscape: %s\n", error.why.c_str());
        return 1;
    }
    return 0;
}
