// tests/fuzz/palette_fuzz.cpp — a palette file from anywhere: loaded as Load does, then a range
// of it dithered.
//
// The input's first byte is the active colour, its second the range marker, and the rest the
// palette file. Load's reading replaces pal from its start as far as the file reaches (at most
// 768 bytes) and leaves the rest; the colour registers then hold pal's low six bits. Dither
// changes only the entries strictly between the two ends, each component to a value between the
// ends' own, and writes the registers again. Save as over the same file then leaves exactly the
// palette in it.
#include "fuzz_support.h"

#include "app/dither.h"
#include "app/editor.h"
#include "app/grid.h"
#include "app/palfile.h"
#include "gfx/font.h"
#include "gfx/palette.h"
#include "support/test_font.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using Palette = pc::Registers;

Palette working() {
    Palette p;
    std::memcpy(p.data(), pal, p.size());
    return p;
}

void check_registers() {
    const auto registers = pc::machine().dac().registers();
    for (std::size_t i = 0; i < 768; ++i) {
        fuzz::require(registers[i] == (pal[i] & 63), "the registers hold pal");
    }
}

// A point inside the grid cell of colour i.
int16_t cell_x(uint8_t i) {
    return static_cast<int16_t>(minpalettex + 8 * (i % 16) + 4);
}
int16_t cell_y(uint8_t i) {
    return static_cast<int16_t>(minpalettey + 8 * (i / 16) + 4);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    test::install_test_font(6, 6); // the readout of set_colour needs a font
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 2) {
        return -1;
    }
    fuzz::power_on_in_mode_13h();
    // The editor's state as the main loop starts it.
    activecolour = 0;
    range_marker = 0;
    for (int n = 0; n < 256; ++n) {
        read_palette(static_cast<uint8_t>(n), reinterpret_cast<int8_t *>(&pal[3 * n]),
                     reinterpret_cast<int8_t *>(&pal[3 * n + 1]),
                     reinterpret_cast<int8_t *>(&pal[3 * n + 2]));
    }
    draw_palette();

    // Load.
    const std::size_t file_size = size - 2;
    const std::string file = fuzz::scratch().write("palette.pal", {data + 2, file_size});
    const Palette before_load = working();
    FILE *fptr = openpalette(file.c_str());
    fuzz::require(fptr != nullptr, "a palette file opens");
    const std::size_t items = std::fread(pal, 768, 1, fptr);
    (void)items;
    std::fclose(fptr);
    set_palette(reinterpret_cast<const int8_t *>(pal));
    for (std::size_t i = 0; i < 768; ++i) {
        const uint8_t expected = i < file_size ? data[2 + i] : before_load[i];
        fuzz::require(pal[i] == expected, "Load takes the file's bytes and keeps the rest");
    }
    check_registers();

    // The two ends, chosen on the grid.
    set_colour(cell_x(data[0]), cell_y(data[0]));
    set_range_marker(cell_x(data[1]), cell_y(data[1]));
    fuzz::require(activecolour == data[0] && range_marker == data[1], "the grid picks the ends");

    const Palette before = working();
    dither_colours();
    const int c1 = std::min(data[0], data[1]);
    const int c2 = std::max(data[0], data[1]);
    for (int n = 0; n < 256; ++n) {
        for (int k = 0; k < 3; ++k) {
            const uint8_t now = pal[3 * n + k];
            if (n <= c1 || n >= c2) {
                fuzz::require(now == before[3 * n + k], "Dither keeps the ends and beyond");
            } else {
                const uint8_t a = before[3 * c1 + k];
                const uint8_t b = before[3 * c2 + k];
                fuzz::require(now >= std::min(a, b) && now <= std::max(a, b),
                              "a blended value lies between the ends");
            }
        }
    }
    check_registers();

    // Save as, over the file just loaded: the file then holds the palette, all 768 bytes of it.
    fuzz::require(savepalette(file.c_str(), pal) == palsaved, "the palette is saved");
    const std::vector<uint8_t> saved = fuzz::scratch().read("palette.pal");
    fuzz::require(saved.size() == 768 && std::equal(saved.begin(), saved.end(), pal),
                  "the saved file is the palette");
    return 0;
}
