// gfx/image.cpp — image blocks and picture files.
#include "gfx/image.h"

#include "gfx/graphics.h"
#include "gfx/pixels.h"
#include "pc/dos_file.h"

#include <cstdint>
#include <cstdio>

static inline bool onscreen(int x, int y) {
    return x >= 0 && x <= 319 && y >= 0 && y <= 199;
}

static inline uint8_t *screenpixel(int x, int y) {
    return vmem + pixeloffset(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void get(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t *picture) {
    sortcorners(&x1, &y1, &x2, &y2);
    picture[0] = static_cast<uint8_t>((x2 - x1 + 1) & 0xFF);
    picture[1] = static_cast<uint8_t>((y2 - y1 + 1) & 0xFF);
    // The whole area is stored, the part off the screen as 0, so that put at the same corner
    // gives every on-screen pixel back in its place.
    uint32_t n = 2;
    for (int y = y1; y <= y2; y++) {
        for (int x = x1; x <= x2; x++) {
            picture[n] = onscreen(x, y) ? *screenpixel(x, y) : uint8_t{0};
            n++;
        }
    }
}

// One pass over the block with one way of combining; the index moves on for every block pixel,
// drawn or not, so a block partly off the screen shows its visible pixels in their places.
template <typename Combine>
static void putpixels(int x1, int y1, const uint8_t *picture, Combine combine) {
    const int x2 = x1 + picture[0] - 1;
    const int y2 = y1 + picture[1] - 1;
    uint32_t n = 2;
    for (int y = y1; y <= y2; y++) {
        for (int x = x1; x <= x2; x++) {
            if (onscreen(x, y)) {
                uint8_t *p = screenpixel(x, y);
                *p = combine(*p, picture[n]);
            }
            n++;
        }
    }
}

void put(int16_t x1, int16_t y1, const uint8_t *picture, int8_t mode) {
    switch (mode) {
    case 0:
        putpixels(x1, y1, picture, [](uint8_t, uint8_t s) { return s; });
        break;
    case 1:
        putpixels(x1, y1, picture, [](uint8_t p, uint8_t s) { return uint8_t(p ^ s); });
        break;
    case 2:
        putpixels(x1, y1, picture, [](uint8_t p, uint8_t s) { return uint8_t(p | s); });
        break;
    case 3:
        putpixels(x1, y1, picture, [](uint8_t p, uint8_t s) { return uint8_t(p & s); });
        break;
    case 4:
        putpixels(x1, y1, picture, [](uint8_t p, uint8_t s) { return s != 0 ? s : p; });
        break;
    case 5:
        putpixels(x1, y1, picture, [](uint8_t p, uint8_t s) { return p == 0 ? s : p; });
        break;
    default:
        break; // 6 and the negative codes draw nothing
    }
}

void savepic(const uint8_t *image, int16_t arraysize, const char *filename) {
    FILE *fout = dos_fopen(filename, "wb");
    if (fout == nullptr) {
        return;
    }
    int32_t n = image[0] * image[1] + 2;
    if (arraysize < n) {
        n = arraysize;
    }
    if (n > 0) {
        std::fwrite(image, 1, static_cast<size_t>(n), fout);
    }
    std::fclose(fout);
}

void loadpic(uint8_t *image, int16_t arraysize, const char *filename) {
    FILE *fin = dos_fopen(filename, "rb");
    if (fin == nullptr) {
        return;
    }
    // A missing size byte reads as 255 (the end-of-file value kept in a byte).
    image[0] = static_cast<uint8_t>(std::fgetc(fin));
    image[1] = static_cast<uint8_t>(std::fgetc(fin));
    int32_t size = image[0] * image[1] + 2;
    if (size > arraysize) {
        size = arraysize;
    }
    if (size > 2) {
        // A file that ends early leaves the rest of the array as it was.
        const size_t got = std::fread(image + 2, 1, static_cast<size_t>(size - 2), fin);
        (void)got;
    }
    std::fclose(fin);
}
