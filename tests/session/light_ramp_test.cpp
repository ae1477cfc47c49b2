// tests/session/light_ramp_test.cpp — the active colour's light ramp: its shade column toward
// black, worked out by hand on a palette of black, white and grey, and its note.
#include "host/session/host_keys.h"
#include "host/session/light_ramp.h"
#include "support/vga_defaults.h"

#include <gtest/gtest.h>

namespace {

TEST(LightRamp, IsTheShadeTablesColumnTowardBlack) {
    // Entry 1 white (63 -> 255), entry 2 grey (32 -> 130), every other entry black.
    pc::Registers registers{};
    std::fill_n(registers.begin() + 3, 3, 63);
    std::fill_n(registers.begin() + 6, 3, 32);
    // Level l is 255 (32 - l) / 32, rounded half up: white down to 199 (level 7; white is nearer
    // from 193 on), grey down to 72 (level 23), and black from 64 (level 24) on, where black and
    // grey are as near at 65 and nearer below.
    std::vector<uint8_t> want(8, 1);
    want.resize(24, 2);
    want.resize(32, 0);
    const std::vector<uint8_t> ramp = session::light_ramp(registers, 1);
    EXPECT_EQ(ramp, want);
    EXPECT_EQ(session::light_ramp_note(1, ramp), "light ramp of 1: 1 2 0");
    const std::array<bool, 256> taken = session::ramp_entries(ramp);
    EXPECT_TRUE(taken[0] && taken[1] && taken[2]);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), true), 3);

    // Of the VGA's defaults, white (15) darkens through the greys 16..31 and never through a
    // colour.
    pc::Registers defaults{};
    std::copy(test::kVgaDefaults.begin(), test::kVgaDefaults.end(), defaults.begin());
    const std::vector<uint8_t> white = session::light_ramp(defaults, 15);
    EXPECT_EQ(white.front(), 15);
    for (const uint8_t e : white) {
        const bool grey =
            defaults[3 * e] == defaults[3 * e + 1] && defaults[3 * e + 1] == defaults[3 * e + 2];
        EXPECT_TRUE(grey) << int(e);
    }
}

TEST(LightRamp, IsCtrlF8) {
    EXPECT_EQ(session::host_key_for(session::Key::F8, session::Mods{.ctrl = true}),
              session::HostKey::LightRamp);
    EXPECT_EQ(session::host_key_named("light-ramp"), session::HostKey::LightRamp);
}

} // namespace
