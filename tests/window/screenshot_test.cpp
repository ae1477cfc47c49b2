// Tests of the screenshots Ctrl+F5 saves.
#include "host/frame/screenshot.h"
#include "pc/machine.h"
#include "png/png_file.h"
#include "tests/window/window_support.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The one byte is not a PNG: the numbering looks at names alone. The temporary stream closes at
// the end of the statement, so the file is complete on return.
void touch(const std::filesystem::path &file) {
    std::ofstream(file) << "x";
}

TEST(Screenshot, TakesTheNumberAfterTheHighestInTheFolder) {
    struct Case {
        std::vector<std::string> present;
        std::string next;
    };
    // In the fourth row no name counts: two digits, letters, another extension, another prefix and
    // upper case each rule a file out, so numbering starts at 0001. After 9999 no four-digit
    // number is left, and the expected name is empty.
    const Case cases[] = {
        {{}, "hue13-0001.png"},
        {{"hue13-0001.png"}, "hue13-0002.png"},
        {{"hue13-0001.png", "hue13-0007.png"}, "hue13-0008.png"}, // a gap is not filled
        {{"hue13-12.png", "hue13-abcd.png", "hue13-0005.txt", "other.png", "HUE13-0009.png"},
         "hue13-0001.png"},
        {{"hue13-9999.png"}, ""},
    };
    for (const auto &c : cases) {
        test::TempFolder folder;
        for (const auto &name : c.present) {
            touch(folder / name);
        }
        const auto next = frame::next_screenshot_name(folder.path());
        EXPECT_EQ(next.empty() ? std::string() : next.filename().string(), c.next)
            << c.present.size() << " files present";
    }
}

TEST(Screenshot, SavesDisplayMemoryThroughTheDacWithoutTheCursor) {
    pc::Machine &m = pc::machine();
    m.power_on();
    m.video().set_mode(pc::kMode13h, m.dac());
    // 251 does not divide the row width: row 1 starts with 320 % 251 = 69, so a shifted or
    // repeated row would not compare equal.
    for (std::size_t i = 0; i < pc::kDisplayBytes; ++i) {
        m.video().memory()[i] = static_cast<uint8_t>(i % 251);
    }
    // DAC components have 6 bits, and the file holds 8: v << 2 | v >> 4 turns 63 into 255, 32 into
    // 130 and 1 into 4, the colour expected below.
    m.dac().set_register(1, 63, 32, 1);
    m.mouse().show(); // visible, over the top-left corner: it is not in the file
    m.mouse().set_position(0, 0);

    test::TempFolder folder;
    touch(folder / "hue13-0002.png");
    std::filesystem::path saved;
    ASSERT_EQ(frame::save_screenshot(folder.path(), m, saved).why, "");
    EXPECT_EQ(saved.filename(), "hue13-0003.png");

    png::IndexedImage image;
    ASSERT_EQ(png::read_indexed(saved, image).why, "");
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 200);
    const auto pixels = m.video().pixels();
    // With both ends given, std::equal also fails on a different number of pixels.
    EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), pixels.begin(), pixels.end()));
    ASSERT_EQ(image.palette.size(), 256u);
    EXPECT_EQ(image.palette[1], (png::Rgb{255, 130, 4}));
    EXPECT_EQ(image.palette[15], (png::Rgb{255, 255, 255})); // the BIOS default white
}

} // namespace
