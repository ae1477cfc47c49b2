// Tests of mode sets: display memory and the standard colour registers.
#include "pc/dac.h"
#include "pc/video.h"
#include "support/vga_defaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Sets modes on a Video with a Dac of its own, without a machine, and looks at display memory and
// the colour registers afterwards. Both are filled with other values first, so a mode set that did
// nothing would be noticed. The palette is compared with a separate table of defaults, byte by
// byte, after a few hand-picked entries.
TEST(Video, Mode13hClearsMemoryAndLoadsTheBiosPalette) {
    pc::Video video;
    pc::Dac dac;
    std::fill_n(video.memory(), pc::kDisplayBytes, uint8_t{0x5A});
    dac.set_register(1, 1, 1, 1);
    video.set_mode(pc::kMode13h, dac);

    EXPECT_EQ(video.mode(), pc::kMode13h);
    EXPECT_TRUE(video.graphics());
    EXPECT_TRUE(std::all_of(video.pixels().begin(), video.pixels().end(),
                            [](uint8_t p) { return p == 0; }));

    struct Entry {
        int index;
        std::array<uint8_t, 3> rgb;
    };
    const Entry entries[] = {
        {0, {0, 0, 0}},   {1, {0, 0, 42}},   {6, {42, 21, 0}},   {15, {63, 63, 63}},
        {16, {0, 0, 0}},  {17, {5, 5, 5}},   {31, {63, 63, 63}}, {32, {0, 0, 63}},
        {40, {63, 0, 0}}, {104, {0, 0, 28}}, {176, {0, 0, 16}},  {247, {11, 12, 16}},
        {248, {0, 0, 0}}, {255, {0, 0, 0}},
    };
    const auto regs = dac.registers();
    for (const auto &e : entries) {
        // A register's three components lie side by side, so entry 6 is bytes 18 to 20.
        const std::array<uint8_t, 3> got{regs[3 * e.index], regs[3 * e.index + 1],
                                         regs[3 * e.index + 2]};
        EXPECT_EQ(got, e.rgb) << "entry " << e.index;
    }
    for (int i = 248; i < 256; ++i) {
        // The OR of the three is 0 only when each of them is.
        EXPECT_EQ(regs[3 * i] | regs[3 * i + 1] | regs[3 * i + 2], 0) << "entry " << i;
    }
    for (std::size_t i = 0; i < 768; ++i) {
        ASSERT_EQ(regs[i], test::kVgaDefaults[i]) << "entry " << i / 3 << ", component " << i % 3;
    }
}

TEST(Video, ModeByteWithBit7KeepsDisplayMemory) {
    pc::Video video;
    pc::Dac dac;
    // Marks the first and the last byte, so clearing from either end would show.
    video.memory()[0] = 7;
    video.memory()[pc::kDisplayBytes - 1] = 9;
    video.set_mode(0x80 | pc::kMode13h, dac);
    EXPECT_EQ(video.mode(), 0x93);
    EXPECT_TRUE(video.graphics());
    EXPECT_EQ(video.pixels()[0], 7);
    EXPECT_EQ(video.pixels()[pc::kDisplayBytes - 1], 9);
    // Byte 5 is blue of register 1, which is 42 in the standard set.
    EXPECT_EQ(dac.registers()[5], 42); // the palette is loaded all the same

    // Without bit 7 the mode set clears memory again: the 7 kept above becomes 0.
    video.set_mode(pc::kTextMode, dac);
    EXPECT_FALSE(video.graphics());
    EXPECT_EQ(video.pixels()[0], 0);
}

} // namespace
