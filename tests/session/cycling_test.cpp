// Colour cycling: which way its view turns the marked range, how fast, and the keys that change
// the pace, as every host keeps them.
#include "host/session/colour_tool_keys.h"
#include "host/session/cycling.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using session::Cycling;

// Registers whose entry i is (i, i, i) but for entries 60..63: (1, 0, 0) .. (4, 0, 0).
std::array<uint8_t, 768> registers() {
    std::array<uint8_t, 768> r{};
    for (int i = 0; i < 256; ++i) {
        // The remainder by 64 keeps every channel within the DAC's 0..63, so the grey ramp starts
        // again every 64 entries: entry 63 is 63 and entry 64 is 0.
        const auto v = static_cast<uint8_t>(i % 64);
        r[3 * i] = r[3 * i + 1] = r[3 * i + 2] = v;
    }
    // These four get a red of their own, 1 to 4 from entry 60 up, so that each place in a turned
    // range can be told by its red alone.
    for (int i = 0; i < 4; ++i) {
        r[3 * (60 + i)] = static_cast<uint8_t>(1 + i);
        r[3 * (60 + i) + 1] = r[3 * (60 + i) + 2] = 0;
    }
    return r;
}

// The red of entries 59..64 in a view: the range 60..63 and one entry on each side.
std::vector<int> reds_around(const pc::Registers &view) {
    std::vector<int> reds;
    // One entry on each side is read as well, so a turn that spilled over an end of the range
    // would show as something other than 59 or 0 there.
    for (int i = 59; i <= 64; ++i) {
        reds.push_back(view[3 * i]);
    }
    return reds;
}

TEST(CyclingView, EachStepTurnsTheRangeOneEntryUpAndNothingOutsideIt) {
    // Each case turns the untouched registers by a total number of steps; active and marker are
    // the two ends of the range, in either order.
    struct Case {
        int steps;
        uint8_t active, marker;
        std::vector<int> reds; // entries 59..64
    };
    const Case cases[] = {
        {0, 60, 63, {59, 1, 2, 3, 4, 0}}, // 64 % 64 is 0
        {1, 60, 63, {59, 4, 1, 2, 3, 0}}, // entry 60 shows 63's colour: up by one
        {2, 60, 63, {59, 3, 4, 1, 2, 0}},
        {3, 60, 63, {59, 2, 3, 4, 1, 0}},
        {4, 60, 63, {59, 1, 2, 3, 4, 0}}, // round once
        {5, 60, 63, {59, 4, 1, 2, 3, 0}},
        {1, 63, 60, {59, 4, 1, 2, 3, 0}}, // the same whichever end is active
        {9, 61, 61, {59, 1, 2, 3, 4, 0}}, // a range of one entry stays
        {1, 61, 62, {59, 1, 3, 2, 4, 0}},
    };
    const std::array<uint8_t, 768> regs = registers();
    for (const Case &c : cases) {
        // After s steps over a range of n entries, place k shows what place (k - s) mod n held.
        // With n = 4 and s = 3, place 0 takes place 1's colour, so entry 60 shows red 2. Each view
        // is made from the same registers, so the cases do not add up.
        const pc::Registers view =
            session::cycled_view(regs, palconv::Ends{c.active, c.marker}, c.steps);
        // The ends are widened to int for the message, since a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(reds_around(view), c.reds)
            << c.steps << " steps of " << int{c.active} << ".." << int{c.marker};
        for (int i = 0; i < 256; ++i) {
            // Entries 59 and 64 were compared above with the expected reds. Here an assertion ends
            // the test at the first wrong entry instead of reporting up to 250 of them.
            if (i < 59 || i > 64) {
                ASSERT_EQ(view[3 * i], regs[3 * i]) << "entry " << i << " is outside the range";
            }
        }
    }
}

TEST(CyclingPace, StartsAtTenStepsASecondAndTheKeysMoveItOneAtATimeWithin1To60) {
    Cycling cycling;
    EXPECT_FALSE(cycling.on());
    EXPECT_EQ(cycling.rate(), 10);
    cycling.faster();
    EXPECT_EQ(cycling.rate(), 11);
    // Five presses from 11 give 6; the twenty that follow would lead to -14 if nothing held the
    // pace at 1.
    for (int i = 0; i < 5; ++i) {
        cycling.slower();
    }
    EXPECT_EQ(cycling.rate(), 6);
    for (int i = 0; i < 20; ++i) {
        cycling.slower();
    }
    EXPECT_EQ(cycling.rate(), 1) << "never slower than one step a second";
    for (int i = 0; i < 100; ++i) {
        cycling.faster();
    }
    EXPECT_EQ(cycling.rate(), 60) << "never faster than sixty";
    // One press down from the top shows at once: the presses beyond 60 were dropped, not stored up
    // to be undone first.
    cycling.slower();
    EXPECT_EQ(cycling.rate(), 59);
    // A pace from outside goes through the same limits as the keys: 0 and -3 become 1, 61 becomes
    // 60, and values within the limits stay as they are.
    for (const auto &[kept, rate] : {std::pair{25, 25}, std::pair{0, 1}, std::pair{-3, 1},
                                     std::pair{61, 60}, std::pair{1, 1}, std::pair{60, 60}}) {
        cycling.set_rate(kept);
        EXPECT_EQ(cycling.rate(), rate) << "a kept pace of " << kept;
    }
}

TEST(CyclingPace, TakesOneStepEachPeriodOfItsRateAndNoneWhileOff) {
    // The time is handed in with each call, so the test needs no sleeping and the moments are
    // exact.
    const Cycling::Clock::time_point t0{1000s};
    Cycling cycling;
    EXPECT_FALSE(cycling.advance(t0 + 10s)) << "off: no step";
    // A step asked for directly is ignored as well while cycling is off.
    cycling.step();
    EXPECT_EQ(cycling.steps(), 0);

    cycling.set(true, t0);
    EXPECT_EQ(cycling.steps(), 0);
    EXPECT_FALSE(cycling.advance(t0 + 99ms)) << "at ten a second the first is due at 100 ms";
    EXPECT_TRUE(cycling.advance(t0 + 100ms));
    EXPECT_EQ(cycling.steps(), 1);
    // Nine more periods of 100 ms have passed since the last call, and this one call takes them
    // all: 1 + 9 = 10.
    EXPECT_TRUE(cycling.advance(t0 + 1s));
    EXPECT_EQ(cycling.steps(), 10) << "every step due is taken, none twice";
    EXPECT_FALSE(cycling.advance(t0 + 1s));
    // step() counts one without looking at the time, for a host that keeps the pace itself.
    cycling.step(); // the page's timer
    EXPECT_EQ(cycling.steps(), 11);

    for (int i = 0; i < 9; ++i) {
        cycling.slower(); // one a second from the step after next
    }
    cycling.set(false, t0 + 1s);
    EXPECT_FALSE(cycling.on());
    EXPECT_EQ(cycling.steps(), 0) << "off: the registers' colours again";
    // Turning it on starts the count and the schedule afresh. At one step a second the first is
    // due at t0 + 3 s, so by t0 + 5 s three have been taken.
    cycling.set(true, t0 + 2s);
    EXPECT_FALSE(cycling.advance(t0 + 2s + 999ms));
    EXPECT_TRUE(cycling.advance(t0 + 5s));
    EXPECT_EQ(cycling.steps(), 3);
    for (int i = 0; i < 59; ++i) {
        cycling.faster();
    }
    // It is still on here, and setting it again with an earlier time restarts it: 60 steps, not 3
    // + 60. A sixtieth of a second is no whole number of nanoseconds, so a period rounded up would
    // push the sixtieth step past the full second.
    cycling.set(true, t0);
    EXPECT_TRUE(cycling.advance(t0 + 1s));
    EXPECT_EQ(cycling.steps(), 60);
}

TEST(CyclingPace, ItsKeysTurnItOnAndOffAndMakeItSlowerAndFaster) {
    using session::HostKey;
    const Cycling::Clock::time_point t0{50s};
    Cycling cycling;
    // The second argument tells whether there is a marked range to read. The result tells whether
    // the key belongs to cycling, not whether something changed.
    EXPECT_TRUE(cycling.press(HostKey::CycleFaster, true, t0));
    EXPECT_TRUE(cycling.press(HostKey::CycleFaster, true, t0));
    EXPECT_EQ(cycling.rate(), 12) << "Alt+] is faster";
    EXPECT_TRUE(cycling.press(HostKey::CycleSlower, true, t0));
    EXPECT_EQ(cycling.rate(), 11) << "Alt+[ is slower";
    EXPECT_FALSE(cycling.on()) << "the pace alone turns nothing on";

    EXPECT_TRUE(cycling.press(HostKey::Cycling, true, t0));
    EXPECT_TRUE(cycling.on());
    EXPECT_TRUE(cycling.advance(t0 + 1s));
    EXPECT_EQ(cycling.steps(), 11);
    EXPECT_TRUE(cycling.press(HostKey::Cycling, true, t0 + 1s));
    EXPECT_FALSE(cycling.on());
    EXPECT_EQ(cycling.steps(), 0);

    // The key still counts as cycling's when there is no range, so it is not passed on although
    // nothing starts.
    EXPECT_TRUE(cycling.press(HostKey::Cycling, false, t0));
    EXPECT_FALSE(cycling.on()) << "no marked range to read: it stays off";
    for (const HostKey other : {HostKey::Undo, HostKey::UsedEntries, HostKey::None}) {
        EXPECT_FALSE(cycling.press(other, true, t0));
    }
    EXPECT_EQ(cycling.rate(), 11);
    EXPECT_FALSE(cycling.on());
}

} // namespace
