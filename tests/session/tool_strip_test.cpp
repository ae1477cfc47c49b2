// Tests of the tool strip: its buttons laid out at band scale 1 and scaled with the band, what a
// point of it is, which buttons a narrow row shows and which are lit.
#include "host/session/tool_strip.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using session::StripButton;

// A null button becomes "(none)", so a point that hits nothing can be compared and printed like a
// name instead of being dereferenced.
std::string_view name_at(int x, int scale) {
    const StripButton *button = session::strip_button_at(x, scale);
    return button != nullptr ? button->name : "(none)";
}

TEST(ToolStrip, LaysOutALabelAPixelEitherSideAndTwoBetweenButtons) {
    const auto buttons = session::strip_buttons();
    // Fatal on a mismatch, because the lines below index up to entry 16.
    ASSERT_EQ(buttons.size(), 17u) << "14 tools, the typed value, cycling and following";
    EXPECT_EQ(buttons.front().name, "swap");
    EXPECT_EQ(buttons.front().left, 2);
    EXPECT_EQ(buttons.front().width, 20); // three letters of 6, and 1 either side
    // The first button covers 2 to 21, as 2 + 20 = 22 is its end; two free pixels then put the
    // next one at 24.
    EXPECT_EQ(buttons[1].left, 24);
    EXPECT_EQ(buttons[13].name, "rotate -1");
    EXPECT_EQ(buttons[13].label, "<");
    EXPECT_EQ(buttons[13].left, 252);
    // One letter of 6 and a pixel either side.
    EXPECT_EQ(buttons[13].width, 8);
    EXPECT_EQ(buttons[14].name, "typed-value");
    EXPECT_EQ(buttons[15].name, "cycling");
    EXPECT_EQ(buttons[16].name, "follow");
    EXPECT_EQ(buttons[16].left + buttons[16].width, 314) << "the row's end at scale 1";
    for (const StripButton &b : buttons) {
        EXPECT_NE(b.name, "merge") << "merge has no room on the strip";
    }
}

TEST(ToolStrip, APointIsTheButtonUnderItAtTheBandsScaleAndNoneBetween) {
    struct Case {
        int x, scale;
        std::string_view name;
    };
    // Both edges of a button are tried: swap spans 2 up to but not including 22, so 21 hits and 22
    // misses. At scale 2 the same edge lies at 44, so 43 still hits. 600 at scale 2 and 900 at
    // scale 3 are both 300 at scale 1, inside cycling.
    const Case cases[] = {
        {1, 1, "(none)"},  {2, 1, "swap"},     {21, 1, "swap"},     {22, 1, "(none)"},
        {24, 1, "copy"},   {313, 1, "follow"}, {314, 1, "(none)"},  {43, 2, "swap"},
        {44, 2, "(none)"}, {48, 2, "copy"},    {600, 2, "cycling"}, {900, 3, "cycling"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(name_at(c.x, c.scale), c.name) << c.x << " at " << c.scale;
    }
    // The same x and scale are asked for on two rows, so the differing answers can come from the
    // row alone.
    host_input::BandPoint point;
    point.row = host_input::BandPoint::Row::strip;
    point.x = 600;
    point.scale = 2;
    EXPECT_EQ(session::strip_name_at(point), "cycling");
    point.row = host_input::BandPoint::Row::status;
    EXPECT_EQ(session::strip_name_at(point), "") << "the status line holds no button";
}

TEST(ToolStrip, ANarrowRowShowsTheButtonsThatFitAndOnlyTheSwitchesLight) {
    const auto buttons = session::strip_buttons();
    const StripButton &follow = buttons.back();
    // The last button ends at 314, so a row of 320 holds it and one of 313 is a pixel short. At
    // scale 2 the end is 628: a row of exactly that width still shows it, and 627 does not.
    EXPECT_TRUE(session::strip_shows(follow, 320, 1));
    EXPECT_FALSE(session::strip_shows(follow, 313, 1));
    EXPECT_TRUE(session::strip_shows(follow, 628, 2));
    EXPECT_FALSE(session::strip_shows(follow, 627, 2));
    const StripButton &cycling = buttons[15];
    // The first flag lights cycling and the second follow; each is tried with only the other's
    // flag set, and a tool's button stays unlit with both.
    EXPECT_TRUE(session::strip_lit(cycling, true, false));
    EXPECT_FALSE(session::strip_lit(cycling, false, true));
    EXPECT_TRUE(session::strip_lit(follow, false, true));
    EXPECT_FALSE(session::strip_lit(follow, true, false));
    EXPECT_FALSE(session::strip_lit(buttons.front(), true, true));
}

} // namespace
