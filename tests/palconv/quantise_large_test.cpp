// tests/palconv/quantise_large_test.cpp — a picture large enough for the library's low-memory
// way (more than 2048x2048 pixels) is quantised whole. Under `make check` it is also the case
// that shows libimagequant 2.17.0's own leak there, which tests/hardening/lsan.supp names.
#include "palette/quantise/quantise.h"
#include "palette/quantise/quantise_files.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(QuantiseLarge, APictureForTheLibrarysLowMemoryWayIsQuantisedWhole) {
    constexpr int kSide = 2100;
    const png::RgbaImage picture = pictures::photo_like(kSide, kSide);
    palconv::QuantiseOptions options;
    options.at = 16;
    options.colours = 64;
    palconv::Quantised quantised;
    const files::Outcome done =
        palconv::quantise(picture, palconv::vga_default_registers(), options, quantised);
    ASSERT_TRUE(done) << done.why;
    EXPECT_EQ(quantised.width, kSide);
    EXPECT_EQ(quantised.height, kSide);
    ASSERT_EQ(quantised.pixels.size(), std::size_t{kSide} * kSide);
    EXPECT_TRUE(std::all_of(quantised.pixels.begin(), quantised.pixels.end(), [](uint8_t entry) {
        return entry >= 16 && entry < 80;
    })) << "every pixel in the span it was given";
    EXPECT_GT(quantised.new_colours, 32);
}

} // namespace
