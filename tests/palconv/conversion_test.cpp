// tests/palconv/conversion_test.cpp — 6-bit and 8-bit components.
#include "palette/palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using palconv::to_6bit;
using palconv::to_8bit;

TEST(Conversion, SixToEightBitsRepeatsTheTopBitsBelow) {
    // v << 2 | v >> 4 for every 6-bit value, written out so a changed formula shows.
    const int expected[64] = {0,   4,   8,   12,  16,  20,  24,  28,  32,  36,  40,  44,  48,
                              52,  56,  60,  65,  69,  73,  77,  81,  85,  89,  93,  97,  101,
                              105, 109, 113, 117, 121, 125, 130, 134, 138, 142, 146, 150, 154,
                              158, 162, 166, 170, 174, 178, 182, 186, 190, 195, 199, 203, 207,
                              211, 215, 219, 223, 227, 231, 235, 239, 243, 247, 251, 255};
    for (int v = 0; v < 64; ++v) {
        EXPECT_EQ(to_8bit(static_cast<uint8_t>(v)), expected[v]) << "v = " << v;
        EXPECT_EQ(to_6bit(to_8bit(static_cast<uint8_t>(v))), v) << "round trip of v = " << v;
    }
}

TEST(Conversion, EightToSixBitsRoundsToTheNearest) {
    for (int v = 0; v < 256; ++v) {
        const int six = to_6bit(static_cast<uint8_t>(v));
        ASSERT_LE(six, 63) << "v = " << v;
        // No other 6-bit value is nearer to v once both are scaled to 0..255.
        const double error = std::abs(six * 255.0 / 63 - v);
        for (int other : {six - 1, six + 1}) {
            if (other >= 0 && other <= 63) {
                EXPECT_LE(error, std::abs(other * 255.0 / 63 - v)) << "v = " << v;
            }
        }
    }
    EXPECT_EQ(to_6bit(255), 63);
    EXPECT_EQ(to_6bit(2), 0);
    EXPECT_EQ(to_6bit(3), 1);
}

} // namespace
