// tests/palconv/quantise_side_by_side_test.cpp — hue13's two mappings of a picture, run side by
// side on two threads, give what they give one after the other, byte for byte.
#include "palette/quantise/quantise.h"
#include "palette/quantise/quantise_files.h"
#include "support/pictures.h"
#include "support/process_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// What one run gave, with the thread count it reached, so that a test can tell that the two ways
// really differed in how they ran.
struct Mapped {
    palconv::Quantised result;
    std::size_t most_threads = 0; // seen while the picture was mapped
};

// Takes the options by value: the caller's set stays as it was and serves both runs. It returns a
// value, so failures inside are EXPECTs and the caller still gets a result to compare.
Mapped quantised(const png::RgbaImage &picture, palconv::QuantiseOptions options,
                 bool side_by_side) {
    // Two threads in both runs, so the order of the mappings is the one thing that changes.
    options.threads = 2;
    options.side_by_side = side_by_side;
    Mapped run;
    EXPECT_EQ(palconv::quantise(picture, palconv::vga_default_registers(), options, run.result,
                                palconv::SixBit::least_error,
                                [&run](int) {
                                    // Sampled at each progress report, not continuously, so the
                                    // highest count seen is kept. Returning true lets the work go
                                    // on; false would stop it.
                                    run.most_threads =
                                        std::max(run.most_threads, support::threads_now());
                                    return true;
                                })
                  .why,
              "");
    return run;
}

TEST(QuantiseSideBySide, TheMappingsGiveTheSamePictureAndRegistersAsOneAfterTheOther) {
    struct Case {
        const char *what;
        png::RgbaImage picture;
        float dither;
        std::vector<palconv::EntryRange> keep;
    };
    // The kept ranges take 16 and 6 entries out of the 256, and the framed picture adds a
    // transparent entry, so both mappings are also compared where some entries are not free to
    // choose.
    const Case cases[] = {
        {"gradients, full dithering", pictures::gradients(200, 120), 1.0f, {}},
        {"photo-like, full dithering", pictures::photo_like(200, 120), 1.0f, {}},
        {"photo-like, half dithering", pictures::photo_like(200, 120), 0.5f, {}},
        {"gradients, entries kept", pictures::gradients(200, 120), 1.0f, {{0, 15}, {250, 255}}},
        {"transparent border", pictures::framed_in_transparency(200, 120), 1.0f, {}},
    };
    for (const Case &c : cases) {
        palconv::QuantiseOptions options;
        options.dither = c.dither;
        options.keep = c.keep;
        const Mapped beside = quantised(c.picture, options, true);
        const Mapped after = quantised(c.picture, options, false);
        // The library's two threads, and the remapping's own beside them.
        EXPECT_EQ(beside.most_threads, 3u) << c.what;
        // The side-by-side run came just before in the same process. Its extra thread has to have
        // ended by now, or this would read 3.
        EXPECT_EQ(after.most_threads, 2u) << c.what;
        EXPECT_TRUE(beside.result.pixels == after.result.pixels) << c.what;
        EXPECT_TRUE(beside.result.registers == after.result.registers) << c.what;
        // Both are -1 where the picture has no transparent pixel.
        EXPECT_EQ(beside.result.transparent, after.result.transparent) << c.what;
        EXPECT_EQ(beside.result.new_colours, after.result.new_colours) << c.what;
    }
}

} // namespace
