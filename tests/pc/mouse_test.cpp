// Tests of the mouse driver's state: reset, ranges, visibility and the mickey arithmetic.
#include "pc/mouse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using pc::MouseDriver;

struct Point {
    int x, y;
    bool operator==(const Point &) const = default;
};
Point where(const MouseDriver &m) {
    return {m.x(), m.y()};
}
// Looks at the counters through pending_motion(), which a const driver allows, rather than through
// read_motion(), which clears them.
Point counts(const MouseDriver &m) {
    return {m.pending_motion().dx, m.pending_motion().dy};
}

// Moves every piece of state away from its reset value first, so that each expectation after the
// reset can fail. The disable comes last, because a disabled driver ignores motion and reports no
// buttons.
TEST(Mouse, ResetCentresShowsNothingAndKeepsTheButtonsHeld) {
    MouseDriver m;
    m.set_x_range(100, 200);
    m.set_y_range(10, 20);
    m.move_mickeys(7, 9);
    m.show();
    m.set_buttons(pc::kRightButton);
    (void)m.disable();
    m.reset();
    EXPECT_EQ(where(m), (Point{320, 100}));
    EXPECT_EQ(m.min_x(), 0);
    EXPECT_EQ(m.max_x(), 639);
    EXPECT_EQ(m.min_y(), 0);
    EXPECT_EQ(m.max_y(), 199);
    EXPECT_EQ(m.visibility(), -1);
    EXPECT_FALSE(m.visible());
    EXPECT_EQ(counts(m), (Point{0, 0}));
    EXPECT_TRUE(m.enabled());
    EXPECT_EQ(m.buttons(), pc::kRightButton);
    // No remainder survives: one vertical mickey alone moves nothing.
    m.move_mickeys(0, 1);
    // A leftover mickey would make two with this one, and y would read 101.
    EXPECT_EQ(m.y(), 100);
}

TEST(Mouse, VisibilityCountsHidesAndNeverRisesAboveZero) {
    struct Case {
        const char *ops; // s = show, h = hide, starting from reset
        int visibility;
    };
    // Reset leaves the count at -1, and only 0 is visible. Traced for "shhs": 0, -1, -2, -1. In
    // "sss" the second and third show change nothing, so hides are owed one show each but extra
    // shows are not saved up: "sssh" ends at -1.
    const Case cases[] = {
        {"", -1},     {"s", 0},     {"ss", 0},  {"sh", -1},     {"shh", -2},
        {"shhs", -1}, {"shhss", 0}, {"sss", 0}, {"hhhsss", -1}, {"sssh", -1},
    };
    for (const auto &c : cases) {
        MouseDriver m;
        m.reset();
        for (const char *p = c.ops; *p != '\0'; ++p) {
            *p == 's' ? m.show() : m.hide();
        }
        EXPECT_EQ(m.visibility(), c.visibility) << c.ops;
        EXPECT_EQ(m.visible(), c.visibility == 0) << c.ops;
    }
}

TEST(Mouse, SetPositionClampsToTheRangeAndTellsTheHost) {
    struct Case {
        int x, y;
        Point at;
    };
    const Case cases[] = {
        {638, 199, {638, 199}}, {700, 250, {639, 199}},    {-5, -1, {0, 0}},
        {0, 0, {0, 0}},         {-32768, 32767, {0, 199}},
    };
    for (const auto &c : cases) {
        MouseDriver m;
        m.reset();
        // Read after the reset, so the test depends only on the step of one that set_position
        // adds, clamped or not.
        const uint64_t before = m.position_set_generation();
        m.set_position(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y));
        EXPECT_EQ(where(m), c.at) << c.x << ',' << c.y;
        EXPECT_EQ(m.position_set_generation(), before + 1);
        EXPECT_EQ(counts(m), (Point{0, 0})) << "a set position is no motion";
    }
}

TEST(Mouse, RangesTakeEitherOrderAndPullThePointerIn) {
    struct Case {
        int x1, x2, y1, y2;
        Point at;
    };
    // Narrowing a range moves the pointer only as far as the nearest end: for 400..500 and
    // 150..160 it goes from (320, 100) up to (400, 150).
    const Case cases[] = {
        {100, 200, 10, 20, {200, 20}}, // (320, 100) lies beyond both
        {200, 100, 20, 10, {200, 20}}, // same, either order
        {400, 500, 150, 160, {400, 150}}, {0, 639, 0, 199, {320, 100}},
        {320, 320, 100, 100, {320, 100}},
    };
    for (const auto &c : cases) {
        MouseDriver m;
        m.reset();
        m.set_x_range(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.x2));
        m.set_y_range(static_cast<int16_t>(c.y1), static_cast<int16_t>(c.y2));
        EXPECT_EQ(where(m), c.at) << c.x1 << ".." << c.x2 << ", " << c.y1 << ".." << c.y2;
        // No range in the table starts below 0, so this lands on both lower ends whichever order
        // they were given in.
        m.set_position(0, 0);
        EXPECT_EQ(where(m), (Point{std::min(c.x1, c.x2), std::min(c.y1, c.y2)}));
        // From the lower ends this asks for 2000 units across and 1000 rows down, past every upper
        // end in the table.
        m.move_mickeys(2000, 2000);
        EXPECT_EQ(where(m), (Point{std::max(c.x1, c.x2), std::max(c.y1, c.y2)}));
    }
}

TEST(Mouse, MickeysMoveTwoPerScreenPixelAndKeepRemainders) {
    struct Case {
        const char *what;
        std::vector<Point> moves;
        Point at, counted;
    };
    // Rows come from whole pairs of mickeys, rounded towards zero: three single mickeys up give
    // one row, 99, with one mickey still owed, not 98. The pointer stops at the edge and forgets
    // the overshoot, so -1000 and then 10 ends at x 10, while the counter holds -990.
    const Case cases[] = {
        {"x: one unit per mickey", {{1, 0}, {1, 0}}, {322, 100}, {2, 0}},
        {"y: one row per two mickeys", {{0, 2}, {0, 4}}, {320, 103}, {0, 6}},
        {"y: odd mickeys add up", {{0, 1}, {0, 1}, {0, 1}}, {320, 101}, {0, 3}},
        {"y: upward remainders too", {{0, -1}, {0, -1}, {0, -1}}, {320, 99}, {0, -3}},
        {"y: back and forth cancels", {{0, 1}, {0, -1}, {0, 1}}, {320, 100}, {0, 1}},
        {"clamped pointer, counters free", {{-1000, 500}}, {0, 199}, {-1000, 500}},
        {"back from the edge at once", {{-1000, 0}, {10, 0}}, {10, 100}, {-990, 0}},
    };
    for (const auto &c : cases) {
        MouseDriver m;
        m.reset();
        for (const auto &d : c.moves) {
            m.move_mickeys(d.x, d.y);
        }
        EXPECT_EQ(where(m), c.at) << c.what;
        EXPECT_EQ(counts(m), c.counted) << c.what;
    }
}

TEST(Mouse, MotionCountersWrapAtSixteenBitsAndReadClears) {
    MouseDriver m;
    m.reset();
    // One more step in each direction crosses the 16-bit limits: 32767 + 1 becomes -32768, and
    // -32768 - 1 becomes 32767.
    m.move_mickeys(32767, -32768);
    m.move_mickeys(1, -1);
    pc::MotionCounts read = m.read_motion();
    EXPECT_EQ(read.dx, -32768);
    EXPECT_EQ(read.dy, 32767);
    read = m.read_motion();
    EXPECT_EQ(read.dx, 0);
    EXPECT_EQ(read.dy, 0);
    m.move_mickeys(-3, -5);
    read = m.read_motion();
    EXPECT_EQ(read.dx, -3);
    EXPECT_EQ(read.dy, -5);
}

// The counts are the target minus the old position, with rows doubled: from (320, 100) to (0, 199)
// is -320 across and 99 * 2 = 198 down.
TEST(Mouse, MoveToCountsTheMickeysOfTheMotion) {
    struct Case {
        int x, y;
        Point at, counted;
    };
    const Case cases[] = {
        {330, 90, {330, 90}, {10, -20}}, // 1 per unit across, 2 per row down
        {0, 199, {0, 199}, {-320, 198}},
        {700, 250, {639, 199}, {380, 300}}, // counted to the target, pointer clamped
        {320, 100, {320, 100}, {0, 0}},
    };
    for (const auto &c : cases) {
        MouseDriver m;
        m.reset();
        m.move_to(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y));
        EXPECT_EQ(where(m), c.at) << c.x << ',' << c.y;
        EXPECT_EQ(counts(m), c.counted) << c.x << ',' << c.y;
    }
}

TEST(Mouse, MoveToDropsTheSubRowRemainder) {
    MouseDriver m;
    m.reset();
    m.move_mickeys(0, 1); // half a row pending
    m.move_to(320, 50);
    // With the earlier mickey still pending, this one would complete a pair and y would be 51.
    m.move_mickeys(0, 1);
    EXPECT_EQ(m.y(), 50);
}

TEST(Mouse, DisabledDriverIgnoresTheDevice) {
    MouseDriver m;
    m.reset();
    m.set_buttons(pc::kLeftButton | pc::kRightButton);
    EXPECT_EQ(m.buttons(), 3);
    EXPECT_EQ(m.disable(), 0x1F);
    EXPECT_FALSE(m.enabled());
    // The buttons are hidden, not forgotten: the reset at the end enables the driver again and the
    // same mask, 3, reappears.
    EXPECT_EQ(m.buttons(), 0);
    m.move_mickeys(10, 10);
    m.move_to(0, 0);
    EXPECT_EQ(where(m), (Point{320, 100}));
    EXPECT_EQ(counts(m), (Point{0, 0}));
    m.reset();
    EXPECT_EQ(m.buttons(), 3);
}

} // namespace
