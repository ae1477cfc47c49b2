// Tests of the preview's picture as a host shows it (made again only when something it shows
// changed) and of what the preview says of a pixel.
#include "host/preview/eyedropper.h"
#include "host/preview/shown_picture.h"
#include "pc/dac.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Each step changes at most one of the things the picture depends on, then checks the answer of
// update: true when the pixels were made again, false when the earlier ones still stand. The steps
// build on each other, so their order matters.
TEST(ShownPicture, IsMadeAgainOnlyWhenItsColoursItsPixelsOrItsSizeChanged) {
    preview::Picture picture{2, 1, {5, 7}};
    pc::Dac dac;
    dac.load(pc::kVgaDefaultPalette);
    dac.set_register(5, 63, 0, 0);
    preview::ShownPicture shown;
    ASSERT_TRUE(shown.update(picture, 0, dac.registers()));
    // Default entry 7 is 42, 42, 42, and 42 << 2 | 42 >> 4 is 170, hence 0xAA.
    EXPECT_EQ(shown.pixels(), (std::vector<uint32_t>{0xFFFF0000u, 0xFFAAAAAAu}));
    EXPECT_FALSE(shown.update(picture, 0, dac.registers())) << "nothing changed";
    dac.set_register(7, 42, 42, 42); // the value it has
    EXPECT_FALSE(shown.update(picture, 0, dac.registers()));

    dac.set_register(7, 0, 0, 63);
    ASSERT_TRUE(shown.update(picture, 0, dac.registers())) << "a colour";
    EXPECT_EQ(shown.pixels(), (std::vector<uint32_t>{0xFFFF0000u, 0xFF0000FFu}));
    // The pixels and the number passed with them change together here, so this step does not tell
    // which of the two update compares.
    picture.pixels = {7, 5};
    ASSERT_TRUE(shown.update(picture, 1, dac.registers())) << "the pixels, moved by a tool";
    EXPECT_EQ(shown.pixels(), (std::vector<uint32_t>{0xFF0000FFu, 0xFFFF0000u}));
    EXPECT_TRUE(shown.update(preview::Picture{1, 2, {7, 5}}, 1, dac.registers())) << "a size";
    EXPECT_FALSE(shown.update(preview::Picture{1, 2, {7, 5}}, 1, dac.registers()));
    // After forget, the same arguments that just gave false give true again.
    shown.forget();
    EXPECT_TRUE(shown.update(preview::Picture{1, 2, {7, 5}}, 1, dac.registers()));

    preview::ShownPicture canvas(preview::ShownPicture::Order::canvas);
    ASSERT_TRUE(canvas.update(picture, 0, dac.registers()));
    // Red, green, blue, alpha in memory: blue is 0xFF0000FF read as a little-endian word.
    EXPECT_EQ(canvas.pixels(), (std::vector<uint32_t>{0xFFFF0000u, 0xFF0000FFu}));
}

TEST(Eyedropper, TheEntryUnderAPointOfThePictureAsShownAndHowManyPixelsUseIt) {
    // A 320x200 screen shown 4:3 (320x240), entry = its row.
    preview::Picture screen{320, 200, std::vector<uint8_t>(64000)};
    // Rows stop at 199, so each row number fits a byte and an answer names the row it came from.
    for (int y = 0; y < 200; ++y) {
        std::fill_n(screen.pixels.begin() + y * 320, 320, static_cast<uint8_t>(y));
    }
    EXPECT_EQ(preview::entry_at(screen, 0, 0, 320, 240), std::optional<uint8_t>(0));
    // 240 shown rows cover 200 picture rows: 120 * 200 / 240 is row 100, and 239 gives 199 after
    // rounding down.
    EXPECT_EQ(preview::entry_at(screen, 319, 120, 320, 240), std::optional<uint8_t>(100));
    EXPECT_EQ(preview::entry_at(screen, 5, 239, 320, 240), std::optional<uint8_t>(199));
    EXPECT_EQ(preview::entry_at(screen, 5, 240, 320, 240), std::nullopt) << "below it";
    EXPECT_EQ(preview::entry_at(screen, 320, 5, 320, 240), std::nullopt) << "right of it";
    EXPECT_EQ(preview::entry_at(screen, -1, 5, 320, 240), std::nullopt);
    EXPECT_EQ(preview::entry_at(preview::Picture{}, 0, 0, 1, 1), std::nullopt) << "none";

    // The counts are indexed by entry, and an entry no pixel uses counts 0.
    const preview::Uses uses = preview::uses_of(preview::Picture{3, 1, {9, 4, 9}});
    EXPECT_EQ(uses[9], 2u);
    EXPECT_EQ(uses[4], 1u);
    EXPECT_EQ(uses[0], 0u);
    EXPECT_EQ(preview::entry_words(9, 2), "entry 9, 2 pixels");
    EXPECT_EQ(preview::entry_words(4, 1), "entry 4, 1 pixel");
    // Parts are joined by " - ", and no entry under the pointer adds no part.
    EXPECT_EQ(preview::preview_title("a.png", "", std::nullopt, uses), "hue13 preview - a.png");
    EXPECT_EQ(preview::preview_title("a.png", "quantising 42%", std::nullopt, uses),
              "hue13 preview - a.png - quantising 42%");
    EXPECT_EQ(preview::preview_title("a.png", "quantising 42%", 9, uses),
              "hue13 preview - a.png - quantising 42% - entry 9, 2 pixels");
}

} // namespace
