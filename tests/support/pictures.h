// tests/support/pictures.h — truecolour pictures made on the spot, for quantising tests and the
// bench: smooth gradients, a photo-like picture (soft shapes under fine noise), pictures of a
// known number of colours, and one with a transparent border.
#pragma once

#include "png/png_rgba.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace pictures {

inline png::RgbaImage blank(int width, int height) {
    png::RgbaImage image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    return image;
}

inline void set(png::RgbaImage &image, int x, int y, int r, int g, int b, int a = 255) {
    const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                     static_cast<std::size_t>(x)) *
                    4;
    uint8_t *p = image.rgba.data() + at;
    p[0] = static_cast<uint8_t>(r);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(b);
    p[3] = static_cast<uint8_t>(a);
}

// Red across, green down, blue along the diagonal: every 8-bit level of red and green.
inline png::RgbaImage gradients(int width = 320, int height = 200) {
    png::RgbaImage image = blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            set(image, x, y, x * 255 / (width - 1), y * 255 / (height - 1),
                (x + y) * 255 / (width + height - 2));
        }
    }
    return image;
}

// Soft overlapping shapes of many hues with fine grain over them, as a photograph has.
inline png::RgbaImage photo_like(int width = 320, int height = 200) {
    png::RgbaImage image = blank(width, height);
    std::mt19937 random(13); // a fixed seed: the same picture on every run
    const double sx = 320.0 / width, sy = 200.0 / height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = x * sx, v = y * sy;
            const double r =
                128 + 90 * std::sin(u / 23.0) * std::cos(v / 31.0) + 30 * std::sin((u + v) / 11.0);
            const double g = 110 + 80 * std::cos(u / 41.0 + v / 17.0) + 25 * std::sin(v / 7.0);
            const double b = 100 + 100 * std::sin(std::hypot(u - 160, v - 100) / 19.0);
            const auto grain = [&random] { return static_cast<int>(random() % 17) - 8; };
            const auto clamp = [](double c) {
                return c < 0 ? 0 : c > 255 ? 255 : static_cast<int>(c);
            };
            set(image, x, y, clamp(r + grain()), clamp(g + grain()), clamp(b + grain()));
        }
    }
    return image;
}

// `colours` distinct colours (at most 4096), each in an equal share of the columns.
inline png::RgbaImage of_colours(int colours, int width = 320, int height = 200) {
    png::RgbaImage image = blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int k = (y * width + x) * colours / (width * height);
            set(image, x, y, (k % 16) * 17, (k / 16 % 16) * 17, (k / 256) * 17 + (k % 3) * 5);
        }
    }
    return image;
}

// Gradients with a transparent border 10 pixels wide.
inline png::RgbaImage framed_in_transparency(int width = 320, int height = 200) {
    png::RgbaImage image = gradients(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x < 10 || y < 10 || x >= width - 10 || y >= height - 10) {
                set(image, x, y, 200, 100, 50, 0);
            }
        }
    }
    return image;
}

} // namespace pictures
