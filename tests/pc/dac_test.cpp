// Tests of the colour registers' port protocol.
#include "pc/dac.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using pc::Dac;
using pc::kDacDataPort;
using pc::kDacReadIndexPort;
using pc::kDacWriteIndexPort;

// The registers lie in one flat run, three bytes apiece in the order red, green, blue, so register
// 254 is read from bytes 762 to 764. The index must stay within 0 to 255.
std::array<uint8_t, 3> rgb(const Dac &dac, int index) {
    const auto r = dac.registers();
    return {r[3 * index], r[3 * index + 1], r[3 * index + 2]};
}

TEST(Dac, DataWritesMoveThroughComponentsAndOnToTheNextRegister) {
    Dac dac;
    // Starting at 254 lets one stream of ten bytes cover both the step to the next register and
    // the wrap: three bytes each for 254, 255 and 0, and one left over for register 1.
    dac.write_port(kDacWriteIndexPort, 254);
    for (uint8_t v : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        dac.write_port(kDacDataPort, v);
    }
    EXPECT_EQ(rgb(dac, 254), (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(rgb(dac, 255), (std::array<uint8_t, 3>{4, 5, 6}));
    EXPECT_EQ(rgb(dac, 0), (std::array<uint8_t, 3>{7, 8, 9})); // 255 wraps to 0
    // The tenth byte reaches only the red of register 1, so only that component is compared.
    EXPECT_EQ(rgb(dac, 1)[0], 10);
    // The port reads back the register the writes have reached, not the 254 that was written to
    // it.
    EXPECT_EQ(dac.read_port(kDacWriteIndexPort), 1);
}

TEST(Dac, DataWritesKeepTheLowSixBits) {
    struct Case {
        uint8_t written, stored;
    };
    // The stored value is the written one & 63, not one clamped to 63: 65 gives 1 and 0xC5 (binary
    // 11000101) gives 5, where clamping would give 63 for both.
    const Case cases[] = {{0, 0}, {63, 63}, {64, 0}, {65, 1}, {127, 63}, {0xC5, 5}, {255, 63}};
    for (const auto &c : cases) {
        // A new Dac for each case, so a value left by the case before cannot make this one pass.
        Dac dac;
        dac.write_port(kDacWriteIndexPort, 9);
        dac.write_port(kDacDataPort, c.written);
        // The cast makes a failure print a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(rgb(dac, 9)[0], c.stored) << int{c.written};
    }
}

TEST(Dac, ReadIndexIsIndependentOfWriteIndex) {
    Dac dac;
    dac.write_port(kDacWriteIndexPort, 10);
    dac.write_port(kDacDataPort, 11);
    // Both positions are now in register 10, the write position at green after one byte and the
    // read position at red.
    dac.write_port(kDacReadIndexPort, 10);
    // A read does not disturb the write position, and a write does not disturb the read position.
    EXPECT_EQ(dac.read_port(kDacDataPort), 11);
    // These two land in green and blue of register 10, which shows that the read in between did
    // not move the write position.
    dac.write_port(kDacDataPort, 12);
    dac.write_port(kDacDataPort, 13);
    EXPECT_EQ(dac.read_port(kDacDataPort), 12);
    EXPECT_EQ(dac.read_port(kDacDataPort), 13);
    dac.write_port(kDacDataPort, 20); // register 11 red
    EXPECT_EQ(rgb(dac, 11)[0], 20);
    EXPECT_EQ(rgb(dac, 10), (std::array<uint8_t, 3>{11, 12, 13}));
}

TEST(Dac, ReadsMoveThroughComponentsAndWrapAfterRegister255) {
    Dac dac;
    dac.set_register(255, 1, 2, 3);
    dac.set_register(0, 4, 5, 6);
    // Six reads from 255 must give all of register 255 and then all of register 0. The index is
    // set after the registers are filled, so the run starts at red of 255.
    dac.write_port(kDacReadIndexPort, 255);
    std::vector<uint8_t> got;
    for (int i = 0; i < 6; ++i) {
        got.push_back(dac.read_port(kDacDataPort));
    }
    EXPECT_EQ(got, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST(Dac, SettingAnIndexStartsAgainAtRed) {
    Dac dac;
    dac.write_port(kDacWriteIndexPort, 3);
    dac.write_port(kDacDataPort, 30);
    dac.write_port(kDacWriteIndexPort, 3); // half-written register: start over
    dac.write_port(kDacDataPort, 31);
    // Had the position been kept, 31 would have gone to green and the register would hold 30, 31,
    // 0.
    EXPECT_EQ(rgb(dac, 3), (std::array<uint8_t, 3>{31, 0, 0}));

    dac.write_port(kDacReadIndexPort, 3);
    (void)dac.read_port(kDacDataPort);
    // Without this second index write the next read would return green, which is 0, instead of the
    // red 31.
    dac.write_port(kDacReadIndexPort, 3);
    EXPECT_EQ(dac.read_port(kDacDataPort), 31);
}

TEST(Dac, IndexPortsReadBackStateAndWriteIndex) {
    Dac dac;
    dac.write_port(kDacReadIndexPort, 7);
    // Reading this port gives a state, not the 7 just written: 3 after the read index was set, 0
    // after the write index was set.
    EXPECT_EQ(dac.read_port(kDacReadIndexPort), 3);
    dac.write_port(kDacWriteIndexPort, 42);
    EXPECT_EQ(dac.read_port(kDacReadIndexPort), 0);
    EXPECT_EQ(dac.read_port(kDacWriteIndexPort), 42);
}

TEST(Dac, SetRegisterMasksEachComponent) {
    Dac dac;
    // Setting a register directly keeps the same low six bits as the data port: 64 becomes 0, 65
    // becomes 1 and 127 becomes 63.
    dac.set_register(5, 64, 65, 127);
    EXPECT_EQ(rgb(dac, 5), (std::array<uint8_t, 3>{0, 1, 63}));
    dac.set_register(6, 255, 0, 255); // what a remainder of -1 arrives as
    EXPECT_EQ(rgb(dac, 6), (std::array<uint8_t, 3>{63, 0, 63}));
}

TEST(Dac, GenerationMovesOnlyWhenAValueChanges) {
    // Each act runs on a Dac whose register 1 holds 10, 20, 30; moves tells whether the generation
    // must differ afterwards.
    struct Case {
        const char *what;
        void (*act)(Dac &);
        bool moves;
    };
    const Case cases[] = {
        {"same value through the port",
         [](Dac &d) {
             d.write_port(kDacWriteIndexPort, 1);
             d.write_port(kDacDataPort, 10);
         },
         false},
        {"same value after masking",
         [](Dac &d) {
             d.write_port(kDacWriteIndexPort, 1);
             // 74 & 63 is 10, the red already stored, so the comparison has to use the masked
             // value.
             d.write_port(kDacDataPort, 64 + 10);
         },
         false},
        {"new value through the port",
         [](Dac &d) {
             d.write_port(kDacWriteIndexPort, 1);
             d.write_port(kDacDataPort, 11);
         },
         true},
        {"index writes and reads",
         [](Dac &d) {
             d.write_port(kDacWriteIndexPort, 1);
             d.write_port(kDacReadIndexPort, 1);
             (void)d.read_port(kDacDataPort);
         },
         false},
        {"same register set", [](Dac &d) { d.set_register(1, 10, 20, 30); }, false},
        {"register set to new blue", [](Dac &d) { d.set_register(1, 10, 20, 31); }, true},
        {"same whole set loaded",
         [](Dac &d) {
             // The registers are copied out first, so load gets an array of its own with equal
             // contents.
             pc::Registers same{};
             std::copy(d.registers().begin(), d.registers().end(), same.begin());
             d.load(same);
         },
         false},
        {"default set loaded", [](Dac &d) { d.load(pc::kVgaDefaultPalette); }, true},
    };
    for (const auto &c : cases) {
        Dac dac;
        // This must come before the generation is noted, or the change made by the set-up would
        // count as the act's.
        dac.set_register(1, 10, 20, 30);
        const uint64_t before = dac.generation();
        c.act(dac);
        // Only a difference is asked for; how far the generation moves is left open.
        EXPECT_EQ(dac.generation() != before, c.moves) << c.what;
    }
}

} // namespace
