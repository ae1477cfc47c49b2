// Tests of the interval timer: divisor programming and the tick count it drives.
#include "pc/timer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

void program(pc::Timer &t, uint16_t divisor) {
    t.write_port(0x43, 0x34);
    t.write_port(0x40, static_cast<uint8_t>(divisor & 0xFF));
    t.write_port(0x40, static_cast<uint8_t>(divisor >> 8));
}

TEST(Timer, CommandThenLowAndHighByteFormTheDivisor) {
    pc::Timer t;
    program(t, 62798);
    EXPECT_EQ(t.command(), 0x34);
    EXPECT_EQ(t.divisor(), 0xF54E);
    // A command in the middle of a pair starts the pair again at the low byte.
    t.write_port(0x40, 0xA9);
    t.write_port(0x43, 0x34);
    t.write_port(0x40, 0xA9);
    t.write_port(0x40, 0x04);
    EXPECT_EQ(t.divisor(), 1193);
    t.reset();
    EXPECT_EQ(t.divisor(), 0);
    EXPECT_EQ(t.command(), 0);
    EXPECT_EQ(t.ticks(), 0u);
}

TEST(Timer, TicksAtTheProgrammedRateWithRemaindersKept) {
    struct Case {
        uint16_t divisor;
        uint64_t step_us;
        int steps;
        uint32_t ticks;
    };
    const Case cases[] = {
        {0, 1'000'000, 1, 18}, // 18.2 Hz
        {0, 1'000'000, 10, 182},
        {0, 10'000, 100, 18},         // small steps lose nothing
        {0, 3'600'000'000, 1, 65543}, // an hour
        {0, 1'000'000, 3600, 65543},
        {1193, 1'000, 1000, 1000}, // about 1000 Hz
        {1193, 1, 1'000'000, 1000},
        {2, 1, 1, 0},
        {2, 2, 1, 1}, // 596590 Hz: a tick every 1.68 us
    };
    for (const auto &c : cases) {
        pc::Timer t;
        program(t, c.divisor);
        for (int i = 0; i < c.steps; ++i) {
            t.advance_us(c.step_us);
        }
        EXPECT_EQ(t.ticks(), c.ticks) << c.divisor << ": " << c.steps << " x " << c.step_us;
    }
}

} // namespace
