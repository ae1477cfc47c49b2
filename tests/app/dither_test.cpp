// tests/app/dither_test.cpp — the blend between the active colour and the range marker.

#include "app_fixture.h"

#include "app/dither.h"
#include "app/grid.h"

#include <vector>

namespace {

using apptest::Editor;

// Puts the two ends into pal (red, green and blue alike) and selects them through the grid.
void ends(uint8_t active, uint8_t active_value, uint8_t marker, uint8_t marker_value) {
    for (int k = 0; k < 3; ++k) {
        pal[3 * active + k] = active_value;
        pal[3 * marker + k] = marker_value;
    }
    set_range_marker(static_cast<int16_t>(21 + 8 * (marker % 16)),
                     static_cast<int16_t>(21 + 8 * (marker / 16)));
    set_colour(static_cast<int16_t>(21 + 8 * (active % 16)),
               static_cast<int16_t>(21 + 8 * (active / 16)));
}

std::vector<int> inner(int lo, int hi, int k = 0) {
    std::vector<int> v;
    for (int n = lo + 1; n < hi; ++n) {
        v.push_back(pal[3 * n + k]);
    }
    return v;
}

TEST_F(Editor, DitherFillsTheInnerEntriesAsSinglePrecisionAccumulationTruncated) {
    struct Case {
        uint8_t lo, lo_value, hi, hi_value;
        std::vector<int> want;
        const char *what;
    };
    const Case cases[] = {
        {10, 0, 20, 63, {6, 12, 18, 25, 31, 37, 44, 50, 56}, "0 to 63 over 10"},
        {10, 63, 20, 0, {56, 50, 44, 37, 31, 25, 18, 12, 6}, "63 to 0 over 10"},
        {30, 10, 34, 20, {12, 15, 17}, "10 to 20 over 4"},
        {40, 0, 42, 1, {0}, "0 to 1 over 2: 0.5 truncated"},
        {50, 5, 57, 6, {5, 5, 5, 5, 5, 5}, "5 to 6 over 7"},
        {60, 0, 72, 2, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}, "0 to 2 over 12"},
        {100,
         0,
         124,
         2,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         "0 to 2 over 24"},
        {130, 17, 140, 17, std::vector<int>(9, 17), "equal ends"},
    };
    draw_palette();
    for (bool active_is_low : {true, false}) {
        for (const auto &c : cases) {
            std::memcpy(pal, pc::machine().dac().registers().data(), 768);
            if (active_is_low) {
                ends(c.lo, c.lo_value, c.hi, c.hi_value);
            } else {
                ends(c.hi, c.hi_value, c.lo, c.lo_value);
            }
            dither_colours();
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(inner(c.lo, c.hi, k), c.want)
                    << c.what << (active_is_low ? "" : " (swapped)");
            }
            EXPECT_EQ(pal[3 * c.lo], c.lo_value) << c.what;
            EXPECT_EQ(pal[3 * c.hi], c.hi_value) << c.what;
            const auto regs = apptest::registers();
            EXPECT_TRUE(std::equal(regs.begin(), regs.end(), pal))
                << c.what << ": registers written";
        }
    }
}

TEST_F(Editor, DitherIsSinglePrecisionOnPurpose) {
    // 0 to 2 over 12 entries: the single-precision sum of six increments of 1/6 is exactly 1.0,
    // so the sixth inner entry gets 1 (in double precision the sum stays just below 1: 0).
    // 0 to 2 over 24: the sum of twelve increments of 1/12 stays just below 1 in single
    // precision as well, so the twelfth inner entry gets 0 and the thirteenth 1.
    struct Case {
        uint8_t lo, hi, last_zero, first_one;
    };
    const Case cases[] = {{60, 72, 65, 66}, {100, 124, 112, 113}};
    draw_palette();
    for (const auto &c : cases) {
        ends(c.hi, 2, c.lo, 0);
        dither_colours();
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(pal[3 * c.last_zero + k], 0) << "entry " << int(c.last_zero);
            EXPECT_EQ(pal[3 * c.first_one + k], 1) << "entry " << int(c.first_one);
        }
    }
}

TEST_F(Editor, DitherOfAdjacentEndsOnlyWritesTheRegisters) {
    draw_palette();
    ends(8, 10, 9, 50);
    pal[3 * 200] = 33; // out of step with register 200 until all registers are written
    std::vector<uint8_t> before(pal, pal + 768);
    dither_colours();
    EXPECT_EQ(std::vector<uint8_t>(pal, pal + 768), before);
    EXPECT_EQ(apptest::registers()[3 * 200], 33);
}

TEST_F(Editor, DitherOfOneEntryWithItselfWritesNothing) {
    draw_palette();
    set_colour(100, 100);
    set_range_marker(100, 100);
    pal[3 * 200] = 33;
    std::vector<uint8_t> before(pal, pal + 768);
    const auto regs = apptest::registers();
    const auto generation = pc::machine().dac().generation();
    dither_colours();
    EXPECT_EQ(std::vector<uint8_t>(pal, pal + 768), before);
    EXPECT_EQ(apptest::registers(), regs);
    EXPECT_EQ(pc::machine().dac().generation(), generation);
}

} // namespace
