// tests/palconv/quantise_rules_test.cpp — two rules of quantising for the VGA that a measure of
// error alone does not hold: hue13's way keeps whichever of its two mappings shows less error
// (and without dithering that is the remapped one), and a pixel is transparent exactly when its
// alpha is below half, and opaque, as at full alpha, otherwise.
#include "palette/quantise/quantise.h"
#include "palette/quantise/quantise_files.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using palconv::Quantised;
using palconv::QuantiseOptions;
using palconv::SixBit;

double error_of(const png::RgbaImage &picture, const QuantiseOptions &options, SixBit method) {
    Quantised q;
    EXPECT_EQ(palconv::quantise(picture, palconv::vga_default_registers(), options, q, method).why,
              "");
    return palconv::shown_error(picture, q.pixels, q.registers);
}

TEST(QuantiseRules, HuesWayKeepsTheMappingThatShowsLessErrorAndRemapsWithoutDithering) {
    struct Case {
        const char *what;
        png::RgbaImage picture;
        float dither;
        bool remap_wins; // without dithering the remapped picture shows less error
    };
    const Case cases[] = {
        {"gradients, no dither", pictures::gradients(160, 100), 0.0f, true},
        {"photo-like, no dither", pictures::photo_like(160, 100), 0.0f, true},
        {"gradients, dither", pictures::gradients(160, 100), 1.0f, false},
        {"photo-like, dither", pictures::photo_like(160, 100), 1.0f, false},
    };
    for (const Case &c : cases) {
        QuantiseOptions options;
        options.dither = c.dither;
        const double rounded = error_of(c.picture, options, SixBit::round);
        const double remapped = error_of(c.picture, options, SixBit::remap);
        const double ours = error_of(c.picture, options, SixBit::least_error);
        EXPECT_DOUBLE_EQ(ours, std::min(rounded, remapped)) << c.what;
        if (c.remap_wins) {
            EXPECT_LT(remapped, rounded) << c.what << ": each pixel takes the colour shown";
            EXPECT_LT(ours, rounded) << c.what;
        }
    }
}

// A picture of 8 columns of alpha values, each column 4 pixels of one colour; every column's
// colour differs, so only its alpha decides where its pixels go.
png::RgbaImage alpha_columns(const std::vector<uint8_t> &alphas) {
    png::RgbaImage picture;
    picture.width = static_cast<int>(alphas.size());
    picture.height = 4;
    for (int y = 0; y < picture.height; ++y) {
        for (std::size_t x = 0; x < alphas.size(); ++x) {
            const auto v = static_cast<uint8_t>(40 + 25 * x);
            picture.rgba.insert(picture.rgba.end(),
                                {v, static_cast<uint8_t>(255 - v), 90, alphas[x]});
        }
    }
    return picture;
}

TEST(QuantiseRules, APixelIsTransparentExactlyWhenItsAlphaIsBelowHalf) {
    const std::vector<uint8_t> alphas = {0, 1, 100, 127, 128, 129, 254, 255};
    const std::vector<bool> clear = {true, true, true, true, false, false, false, false};
    const png::RgbaImage picture = alpha_columns(alphas);
    Quantised q;
    ASSERT_EQ(palconv::quantise(picture, palconv::vga_default_registers(), {}, q).why, "");
    ASSERT_GE(q.transparent, 0) << "some pixels are transparent";
    for (int y = 0; y < picture.height; ++y) {
        for (std::size_t x = 0; x < alphas.size(); ++x) {
            const uint8_t entry = q.pixels[static_cast<std::size_t>(y * picture.width) + x];
            EXPECT_EQ(entry == q.transparent, clear[x])
                << "alpha " << int{alphas[x]} << " at row " << y;
        }
    }
    // The opaque columns keep colours of their own: an alpha of 128 or more is all opaque.
    for (std::size_t x = 4; x < alphas.size(); ++x) {
        for (std::size_t other = x + 1; other < alphas.size(); ++other) {
            EXPECT_NE(q.pixels[x], q.pixels[other])
                << "alphas " << int{alphas[x]} << " and " << int{alphas[other]};
        }
    }
}

// A picture whose every pixel is opaque by that rule, though none at 255, is quantised as the same
// picture all at 255 is: the pixels the library is given are made all opaque first.
TEST(QuantiseRules, APictureOpaqueBelowFullAlphaIsQuantisedAsOneAtFullAlpha) {
    const png::RgbaImage full = pictures::photo_like(96, 60);
    for (const uint8_t alpha : {uint8_t{128}, uint8_t{200}, uint8_t{254}}) {
        png::RgbaImage partly = full;
        for (std::size_t i = 3; i < partly.rgba.size(); i += 4) {
            partly.rgba[i] = alpha;
        }
        Quantised from_full, from_partly;
        ASSERT_EQ(palconv::quantise(full, palconv::vga_default_registers(), {}, from_full).why, "");
        ASSERT_EQ(palconv::quantise(partly, palconv::vga_default_registers(), {}, from_partly).why,
                  "");
        EXPECT_EQ(from_partly.transparent, -1) << "alpha " << int{alpha};
        EXPECT_TRUE(from_partly.pixels == from_full.pixels) << "alpha " << int{alpha};
        EXPECT_TRUE(from_partly.registers == from_full.registers) << "alpha " << int{alpha};
    }
}

} // namespace
