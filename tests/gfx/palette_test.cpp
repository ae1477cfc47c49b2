// Tests of the colour registers: the burst write from register 0, the read back, and the
// one-register BIOS call with its signed remainders.
#include "gfx/palette.h"

#include "gfx_fixture.h"

#include <array>
#include <string>
#include <vector>

namespace {

class Palette : public gfxtest::GfxTest {};

TEST_F(Palette, SetPaletteFillsRegistersInOrderAndReadPaletteGivesThemBack) {
    std::array<int8_t, 768> pal{};
    for (std::size_t n = 0; n < pal.size(); ++n) {
        // The remainder keeps each value within 0 to 63, the 6 bits a register holds, so it can
        // come back unchanged. The first three bytes are 0, 37 and 10, so swapped colours would be
        // noticed.
        pal[n] = static_cast<int8_t>((n * 37 + n / 3) % 64);
    }
    set_palette(pal.data());
    const auto regs = pc::machine().dac().registers();
    for (std::size_t n = 0; n < pal.size(); ++n) {
        ASSERT_EQ(regs[n], pal[n]) << "byte " << n;
    }
    for (int i = 0; i < 256; ++i) {
        // The pattern has no -1, so a component that read_palette failed to store would fail the
        // comparison.
        int8_t r = -1, g = -1, b = -1;
        read_palette(static_cast<uint8_t>(i), &r, &g, &b);
        const std::size_t k = static_cast<std::size_t>(3 * i);
        EXPECT_EQ(r, pal[k]) << "register " << i;
        EXPECT_EQ(g, pal[k + 1]) << "register " << i;
        EXPECT_EQ(b, pal[k + 2]) << "register " << i;
    }
}

TEST_F(Palette, PaletteSetsOneRegisterFromSignedRemainders) {
    struct Case {
        int16_t c;
        int8_t r, g, b;
        const char *passed;       // the call as the BIOS gets it: register, DH, CH, CL
        uint8_t red, green, blue; // as the register holds them (the low 6 bits passed)
    };
    // Each component is passed as its C++ remainder by 64, which keeps the sign, and the register
    // then keeps the low 6 bits. So -65 leaves -1, passed as 255 and held as 63.
    const Case cases[] = {
        {5, 64, 65, 127, "set register 5 0 1 63", 0, 1, 63},
        {5, -1, -64, -65, "set register 5 255 0 255", 63, 0, 63}, // remainders -1, 0, -1
        {0, 10, 20, 30, "set register 0 10 20 30", 10, 20, 30},
        {255, -128, -63, 63, "set register 255 0 193 63", 0, 1, 63}, // -128 % 64 = 0; -63 is C1h
    };
    for (const auto &c : cases) {
        const auto before = pc::machine().dac().registers();
        // The old values are copied so that they stay as they were when palette changes the
        // registers.
        const std::vector<uint8_t> others(before.begin(), before.end());
        // The log runs only around the call under test, so it must hold exactly one line.
        pc::machine().call_log().start(pc::machine().video().pixels());
        palette(c.c, c.r, c.g, c.b);
        EXPECT_EQ(pc::machine().call_log().lines(), std::vector<std::string>{c.passed});
        pc::machine().call_log().stop();
        const auto regs = pc::machine().dac().registers();
        const std::size_t k = static_cast<std::size_t>(3 * c.c);
        EXPECT_EQ(regs[k], c.red) << "register " << c.c << " r " << int(c.r);
        EXPECT_EQ(regs[k + 1], c.green) << "register " << c.c << " g " << int(c.g);
        EXPECT_EQ(regs[k + 2], c.blue) << "register " << c.c << " b " << int(c.b);
        for (std::size_t n = 0; n < 768; ++n) {
            // Three bytes make a register, so n / 3 is its number; all but the one just set must
            // be unchanged.
            if (n / 3 != static_cast<std::size_t>(c.c)) {
                ASSERT_EQ(regs[n], others[n]) << "register " << n / 3 << " changed";
            }
        }
    }
}

} // namespace
