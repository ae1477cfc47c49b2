// tests/palconv/quantise_test.cpp — quantising for the VGA: what the result may hold, the kept
// entries, the error beside the library's own answer rounded to 6 bits, transparency, and the
// options refused.
#include "palette/quantise/quantise.h"
#include "palette/quantise/quantise_files.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <libimagequant.h>

#include <set>
#include <string>
#include <vector>

namespace {

using palconv::EntryRange;
using palconv::Quantised;
using palconv::QuantiseOptions;

// The name goes into failure messages, since the tests loop over the samples.
struct Sample {
    std::string name;
    png::RgbaImage picture;
};

// Every sample is 160x100, a size the tests below rely on. Two colours leave most entries unused,
// while 300 exceed the 256 entries, so some have to be merged.
std::vector<Sample> samples() {
    return {{"gradients", pictures::gradients(160, 100)},
            {"photo-like", pictures::photo_like(160, 100)},
            {"2 colours", pictures::of_colours(2, 160, 100)},
            {"300 colours", pictures::of_colours(300, 160, 100)}};
}

// A base whose entries 0..15 are one colour, so that kept entries of one colour are seen to
// stay apart, and the rest the VGA defaults.
pc::Registers base_with_a_repeated_colour() {
    // A register set holds three bytes an entry, so the first 48 bytes are entries 0 to 15. The
    // values 10, 20 and 30 are already 6-bit ones, within 0..63.
    pc::Registers base = palconv::vga_default_registers();
    for (std::size_t i = 0; i < 48; i += 3) {
        base[i] = 10;
        base[i + 1] = 20;
        base[i + 2] = 30;
    }
    return base;
}

// A named set of options, tried on each sample.
struct Setting {
    std::string name;
    QuantiseOptions options;
};

// Each setting stresses a different relation between the span that may be written (colours entries
// from at) and the entries kept.
std::vector<Setting> settings() {
    QuantiseOptions defaults;
    QuantiseOptions placed;
    placed.colours = 16;
    placed.at = 100;
    QuantiseOptions kept;
    // The ranges are out of order and one holds a single entry. They keep 16 + 6 + 1 = 23 entries,
    // leaving 233 of the 256 to choose.
    kept.keep = {{0, 15}, {250, 255}, {20, 20}};
    kept.dither = 0;
    QuantiseOptions kept_outside;
    kept_outside.colours = 40;
    kept_outside.at = 64;
    // The span is 64 to 103. Entries 70 to 72 lie inside it and leave 37 to choose; entries 0 to
    // 15 lie outside it, but pixels may still take them.
    kept_outside.keep = {{0, 15}, {70, 72}};
    kept_outside.dither = 0.5f;
    return {{"256 from 0", defaults},
            {"16 from 100", placed},
            {"kept inside, no dither", kept},
            {"kept inside and out", kept_outside}};
}

// Both ends of a range belong to it, so {20, 20} keeps entry 20. The test works this out from the
// options by itself, apart from the quantiser's own bookkeeping.
bool kept(const QuantiseOptions &options, int entry) {
    for (const EntryRange &range : options.keep) {
        if (entry >= range.first && entry <= range.last) {
            return true;
        }
    }
    return false;
}

TEST(Quantise, TheResultHoldsWhatTheOptionsAllowAndIsNoWorseThanTheLibraryRounded) {
    const pc::Registers base = base_with_a_repeated_colour();
    for (const Sample &sample : samples()) {
        for (const Setting &setting : settings()) {
            const std::string where = sample.name + ", " + setting.name;
            const QuantiseOptions &options = setting.options;
            Quantised q;
            ASSERT_EQ(palconv::quantise(sample.picture, base, options, q).why, "") << where;
            ASSERT_EQ(q.pixels.size(), static_cast<std::size_t>(160 * 100)) << where;

            // A VGA DAC register holds 6 bits, so 63 is the highest value, in kept entries as in
            // new ones.
            for (std::size_t i = 0; i < q.registers.size(); ++i) {
                ASSERT_LE(q.registers[i], 63) << where << ", byte " << i;
            }
            std::set<int> new_entries;
            for (const uint8_t p : q.pixels) {
                // The span is half open: 16 colours from entry 100 end at 115. A pixel may also
                // take a kept entry outside the span.
                const bool in_span = p >= options.at && p < options.at + options.colours;
                ASSERT_TRUE(in_span || kept(options, p))
                    << where << ": a pixel takes entry " << int{p};
                // A kept entry is not a new colour even inside the span, so it stays out of the
                // count checked below.
                if (!kept(options, p)) {
                    new_entries.insert(p);
                }
            }
            EXPECT_LE(static_cast<int>(new_entries.size()), options.colours) << where;
            for (int e = 0; e < 256; ++e) {
                const bool in_span = e >= options.at && e < options.at + options.colours;
                // Only an entry that is in the span and not kept may change. Entry 71 in the last
                // setting is in the span, but has to match the base still.
                if (kept(options, e) || !in_span) {
                    for (int c = 0; c < 3; ++c) {
                        const auto at = static_cast<std::size_t>(3 * e + c);
                        ASSERT_EQ(q.registers[at], base[at])
                            << where << ": entry " << e << " changed";
                    }
                }
            }
            // The result also has to make a valid indexed PNG image, so what is checked here can
            // be written out as it is.
            EXPECT_EQ(png::image_fault(palconv::indexed_image(q)).why, "") << where;

            // The same picture, base and options, with only the 6-bit method changed, so any
            // difference in error comes from that method.
            Quantised rounded;
            ASSERT_EQ(
                palconv::quantise(sample.picture, base, options, rounded, palconv::SixBit::round)
                    .why,
                "")
                << where;
            EXPECT_LE(palconv::shown_error(sample.picture, q.pixels, q.registers),
                      palconv::shown_error(sample.picture, rounded.pixels, rounded.registers))
                << where;
        }
    }
}

// The library as it stands, asked for 256 colours with its defaults: its palette rounded to 6 bits
// and its pixels as it mapped them, through the DAC.
double library_rounded_error(const png::RgbaImage &picture, float dither) {
    // A yardstick that goes around palconv::quantise and calls libimagequant directly. The image
    // refers to the picture's pixels without copying them, so the picture has to outlive it.
    liq_attr *attr = liq_attr_create();
    liq_image *image =
        liq_image_create_rgba(attr, picture.rgba.data(), picture.width, picture.height, 0);
    liq_result *result = nullptr;
    EXPECT_EQ(liq_image_quantize(image, attr, &result), LIQ_OK);
    // The level has to be set before the remapping below, which is the step that dithers.
    liq_set_dithering_level(result, dither);
    std::vector<uint8_t> pixels(picture.rgba.size() / 4);
    EXPECT_EQ(liq_write_remapped_image(result, image, pixels.data(), pixels.size()), LIQ_OK);
    // Read after the remapping, since the library may still adjust its palette while it maps. The
    // palette belongs to the result, so it is copied into the registers before the result is
    // destroyed.
    const liq_palette *palette = liq_get_palette(result);
    // Zeroed first: the library may return fewer than 256 entries, and the rest stay black. No
    // pixel points at them.
    pc::Registers registers{};
    for (unsigned i = 0; i < palette->count; ++i) {
        // The rounding comes after the pixels were mapped, so each pixel was chosen for the 8-bit
        // colour and not for the one the DAC shows.
        registers[3 * i] = palconv::to_6bit(palette->entries[i].r);
        registers[3 * i + 1] = palconv::to_6bit(palette->entries[i].g);
        registers[3 * i + 2] = palconv::to_6bit(palette->entries[i].b);
    }
    liq_result_destroy(result);
    liq_image_destroy(image);
    liq_attr_destroy(attr);
    return palconv::shown_error(picture, pixels, registers);
}

// With nothing kept and all 256 entries free, both sides have the same room, which makes the two
// errors comparable at either dithering level.
TEST(Quantise, ShowsNoMoreErrorThanTheLibrarysOwnAnswerRoundedToSixBits) {
    for (const Sample &sample : samples()) {
        for (const float dither : {0.0f, 1.0f}) {
            QuantiseOptions options;
            options.dither = dither;
            Quantised q;
            ASSERT_EQ(
                palconv::quantise(sample.picture, palconv::vga_default_registers(), options, q).why,
                "");
            EXPECT_LE(palconv::shown_error(sample.picture, q.pixels, q.registers),
                      library_rounded_error(sample.picture, dither))
                << sample.name << ", dither " << dither;
        }
    }
}

// Dithering is off so that only the choice of colours is measured. Equal errors pass, as a picture
// of few colours may leave nothing to gain.
TEST(Quantise, RoundingShowsLessErrorThanTheLibrarysOwnPosterisation) {
    const pc::Registers base = palconv::vga_default_registers();
    for (const Sample &sample : samples()) {
        QuantiseOptions options;
        options.dither = 0;
        Quantised ours, posterised;
        ASSERT_EQ(palconv::quantise(sample.picture, base, options, ours).why, "");
        ASSERT_EQ(
            palconv::quantise(sample.picture, base, options, posterised, palconv::SixBit::posterise)
                .why,
            "");
        EXPECT_LE(palconv::shown_error(sample.picture, ours.pixels, ours.registers),
                  palconv::shown_error(sample.picture, posterised.pixels, posterised.registers))
            << sample.name;
    }
}

TEST(Quantise, FewColoursComeOutAsExactlyAsTheDacCanShowThem) {
    // Each colour of these pictures becomes its own entry, so the only error left is the DAC's
    // rounding of each colour to 6 bits.
    for (const int colours : {2, 200}) {
        const png::RgbaImage picture = pictures::of_colours(colours, 160, 100);
        Quantised q;
        ASSERT_EQ(palconv::quantise(picture, palconv::vga_default_registers(), {}, q).why, "");
        double sum = 0;
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
            for (std::size_t c = 0; c < 3; ++c) {
                // What the DAC's round trip costs one channel: 250 becomes 62, which shows as 251,
                // a difference of -1 that adds 1 to the sum.
                const double d =
                    picture.rgba[i + c] - palconv::to_8bit(palconv::to_6bit(picture.rgba[i + c]));
                sum += d * d;
            }
        }
        // The root of the mean square over 3 channels of 16000 pixels, the same measure as
        // shown_error. The tolerance only allows for floating-point rounding.
        const double dac_only = std::sqrt(sum / (3.0 * 160 * 100));
        EXPECT_NEAR(palconv::shown_error(picture, q.pixels, q.registers), dac_only, 1e-9)
            << colours << " colours";
        // One entry for each colour: none merged, none split.
        EXPECT_EQ(q.new_colours, colours);
    }
}

// The span is 32 to 63, so the transparent entry has to come out of the 32 colours asked for and
// not from elsewhere in the palette.
TEST(Quantise, TransparentPixelsAllTakeOneBlackEntryOfTheSpan) {
    const png::RgbaImage picture = pictures::framed_in_transparency(80, 60);
    QuantiseOptions options;
    options.colours = 32;
    options.at = 32;
    Quantised q;
    ASSERT_EQ(palconv::quantise(picture, palconv::vga_default_registers(), options, q).why, "");
    ASSERT_GE(q.transparent, 32);
    ASSERT_LT(q.transparent, 64);
    const auto t = static_cast<std::size_t>(3 * q.transparent);
    // The register bytes are never negative, so a sum of 0 means that all three are 0.
    EXPECT_EQ(q.registers[t] + q.registers[t + 1] + q.registers[t + 2], 0);
    for (std::size_t i = 0; i < q.pixels.size(); ++i) {
        const bool clear = picture.rgba[4 * i + 3] == 0;
        // Checked both ways: each clear pixel takes the entry, and no opaque pixel does, not even
        // a black one.
        EXPECT_EQ(q.pixels[i] == q.transparent, clear) << "pixel " << i;
    }
    const std::vector<std::string> notes = palconv::quantise_notes("art.png", q);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "art.png: its transparent pixels take entry " +
                            std::to_string(q.transparent) + " (black)");
}

TEST(Quantise, EntryRangesAreReadAsAOrAToB) {
    struct Case {
        std::string text;
        bool ok;
        EntryRange range;
    };
    // A lone number is a range of one entry. Refused are reversed ends, an end past 255, a missing
    // end, a third number, and a leading space, so nothing is skipped or guessed.
    const Case cases[] = {
        {"0-15", true, {0, 15}}, {"7", true, {7, 7}},  {"255-255", true, {255, 255}},
        {"15-0", false, {}},     {"0-256", false, {}}, {"-1", false, {}},
        {"", false, {}},         {"a-b", false, {}},   {"1-2-3", false, {}},
        {"3-", false, {}},       {" 3", false, {}},
    };
    for (const Case &c : cases) {
        // 99 appears in none of the cases, so a parser that reported success without writing the
        // range would be caught.
        EntryRange range{99, 99};
        EXPECT_EQ(palconv::parse_entry_range(c.text, range), c.ok) << "'" << c.text << "'";
        if (c.ok) {
            EXPECT_EQ(range.first, c.range.first) << c.text;
            EXPECT_EQ(range.last, c.range.last) << c.text;
        }
    }
}

TEST(Quantise, OptionsThatCannotBeFollowedAreRefusedSayingWhy) {
    struct Case {
        int colours, at;
        std::vector<EntryRange> keep;
        float dither;
        std::string message;
    };
    // The first case would run to entry 299. In the third, the kept 0 to 31 cover the whole span 0
    // to 15. The last shows the minimum of two entries met by one to choose and one kept outside
    // the span; its empty message means accepted.
    const Case cases[] = {
        {200, 100, {}, 1, "200 colours from entry 100 do not fit in entries 0..255"},
        {0, 0, {}, 1, "0 colours from entry 0 do not fit in entries 0..255"},
        {16,
         0,
         {{0, 31}},
         1,
         "every entry from 0 to 15 is kept: no entry is left for the picture's colours"},
        {1,
         5,
         {},
         1,
         "the picture needs at least 2 entries (a colour to choose and one kept, or two to "
         "choose)"},
        {16, 0, {}, 1.5f, "the dithering level is 0..1"},
        {1, 5, {{0, 0}}, 1, ""}, // one to choose and one kept
    };
    for (const Case &c : cases) {
        QuantiseOptions options;
        options.colours = c.colours;
        options.at = c.at;
        options.keep = c.keep;
        options.dither = c.dither;
        EXPECT_EQ(palconv::options_fault(options).why, c.message) << c.colours << " at " << c.at;
        Quantised q;
        // The same message has to come from quantise itself, so a caller that skips options_fault
        // is refused in the same words. The accepted case has to quantise without fault too.
        EXPECT_EQ(palconv::quantise(pictures::gradients(16, 16), palconv::vga_default_registers(),
                                    options, q)
                      .why,
                  c.message);
    }
}

} // namespace
