// tests/palconv/colour_tools_test.cpp — the colour tools against values worked out by hand, and
// the colour spaces against published conversions.
#include "palette/colour_tools.h"
#include "palette/tool_table.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using palconv::Ends;
using palconv::Rgb6;

// Every entry (1, 2, 3) but those given, so a change outside the range shows.
constexpr Rgb6 kBackground{1, 2, 3};

pc::Registers entries_with(const std::map<int, Rgb6> &given) {
    pc::Registers e{};
    for (int i = 0; i < palconv::kEntries; ++i) {
        palconv::set_entry(e, i, given.contains(i) ? given.at(i) : kBackground);
    }
    return e;
}

std::string show(const Rgb6 &c) {
    return std::to_string(c[0]) + ' ' + std::to_string(c[1]) + ' ' + std::to_string(c[2]);
}

struct Case {
    std::string line; // the tool as a script line names it
    Ends ends;
    std::map<int, Rgb6> before;
    std::map<int, Rgb6> after; // entries not named here keep what they had
};

constexpr Rgb6 R{63, 0, 0}, G{0, 63, 0}, B{0, 0, 63}, K{0, 0, 0}, W{63, 63, 63};

TEST(ColourTools, EachToolGivesTheValuesWorkedOutByHand) {
    const std::vector<Case> cases = {
        // set: the active colour, 8-bit hex rounded to 6 bits as a loaded file is
        {"set #FF8000", {10, 20}, {}, {{10, {63, 32, 0}}}},
        {"set #0a0B0c", {10, 20}, {}, {{10, {2, 3, 3}}}},
        {"set 1 2 63", {7, 3}, {}, {{7, {1, 2, 63}}}},
        {"swap", {10, 20}, {{10, R}, {20, G}}, {{10, G}, {20, R}}},
        {"swap", {10, 10}, {{10, R}}, {{10, R}}},
        {"copy", {20, 10}, {{10, R}, {20, G}}, {{10, G}, {20, G}}},
        // move: the range 10..11 to 13, the entries it passes close up behind it
        {"move-range 13",
         {11, 10},
         {{10, R}, {11, G}, {12, B}, {13, W}, {14, K}},
         {{10, B}, {11, W}, {12, K}, {13, R}, {14, G}}},
        {"move-range 8",
         {10, 11},
         {{8, B}, {9, W}, {10, R}, {11, G}},
         {{8, R}, {9, G}, {10, B}, {11, W}}},
        // a start too high for the range is moved down until it fits
        {"move-range 255",
         {10, 11},
         {{10, R}, {11, G}},
         {{254, R}, {255, G}, {10, kBackground}, {11, kBackground}}},
        {"copy-range 11", {10, 11}, {{10, R}, {11, G}, {12, B}}, {{10, R}, {11, R}, {12, G}}},
        // a copy that would run past entry 255 lands as high as it fits: 253..255
        {"copy-range 255", {12, 10}, {{10, R}, {11, G}, {12, B}}, {{253, R}, {254, G}, {255, B}}},
        {"copy-range 254", {0, 255}, {{0, R}, {255, B}}, {{0, R}, {255, B}}},
        {"copy-range 9", {10, 12}, {{10, R}, {11, G}, {12, B}}, {{9, R}, {10, G}, {11, B}}},
        // merge moves pixels only: every colour stays in its entry
        {"merge", {10, 12}, {{10, R}, {11, R}, {12, G}}, {{10, R}, {11, R}, {12, G}}},
        {"reverse", {12, 10}, {{10, R}, {11, G}, {12, B}}, {{10, B}, {11, G}, {12, R}}},
        {"reverse", {5, 5}, {{5, R}}, {{5, R}}},
        // by hue: greys first, darkest first, then round the circle from red
        {"sort hue",
         {10, 14},
         {{10, B}, {11, W}, {12, G}, {13, {63, 0, 10}}, {14, K}},
         {{10, K}, {11, W}, {12, G}, {13, B}, {14, {63, 0, 10}}}},
        // OKLab L: blue 0.452, red 0.628, green 0.866
        {"sort lightness", {12, 10}, {{10, G}, {11, R}, {12, B}}, {{10, B}, {11, R}, {12, G}}},
        // luminance: blue 0.072, red 0.213, green 0.715; equal keys keep their order
        {"sort luminance",
         {10, 13},
         {{10, G}, {11, {63, 0, 0}}, {12, B}, {13, {63, 0, 0}}},
         {{10, B}, {11, R}, {12, R}, {13, G}}},
        // HSV the shorter way round: red to blue passes magenta (hue 320, 280)
        {"ramp hsv",
         {13, 10},
         {{10, R}, {13, B}},
         {{10, R}, {11, {63, 0, 42}}, {12, {42, 0, 63}}, {13, B}}},
        // hue 340 to hue 20 wraps through 0, pure red in the middle
        {"ramp hsv", {10, 12}, {{10, {63, 0, 21}}, {12, {63, 21, 0}}}, {{11, R}}},
        // black takes the other end's hue and saturation: black to red is dark reds
        {"ramp hsv", {10, 13}, {{10, K}, {13, R}}, {{11, {21, 0, 0}}, {12, {42, 0, 0}}}},
        // OKLab L 0.5 is light 0.125, sRGB 0.389: 24 in 6 bits, where Dither's mean gives 31
        {"ramp oklab", {10, 12}, {{10, K}, {12, W}}, {{11, {24, 24, 24}}}},
        {"ramp oklab",
         {14, 10},
         {{10, K}, {14, W}},
         {{11, {8, 8, 8}}, {12, {24, 24, 24}}, {13, {43, 43, 43}}}},
        {"ramp oklab", {10, 13}, {{10, R}, {13, B}}, {{11, {44, 20, 32}}, {12, {25, 19, 48}}}},
        // ends next to each other, or one: nothing between to fill
        {"ramp hsv", {10, 11}, {{10, R}, {11, B}}, {{10, R}, {11, B}}},
        {"ramp oklab", {10, 10}, {{10, R}}, {{10, R}}},
        {"negative", {11, 10}, {{10, {0, 10, 63}}, {11, W}}, {{10, {63, 53, 0}}, {11, K}}},
        // middling values: the light's luminance, not the encoded values', orders them. Green
        // 32 is 0.222 of green's light, 0.159 in all; magenta (63, 0, 63) 0.285. On the encoded
        // values green 32 would be 0.363, after it.
        {"sort luminance",
         {10, 11},
         {{10, {63, 0, 63}}, {11, {0, 32, 0}}},
         {{10, {0, 32, 0}}, {11, {63, 0, 63}}}},
        // luminance 0.159 is sRGB 0.435: 27 in 6 bits (23 on the encoded values)
        {"grey", {10, 10}, {{10, {0, 32, 0}}}, {{10, {27, 27, 27}}}},
        // the grey of each one's luminance: 0.2126, 0.7152, 0.0722 through the sRGB curve
        {"grey",
         {10, 13},
         {{10, R}, {11, G}, {12, B}, {13, W}},
         {{10, {31, 31, 31}}, {11, {54, 54, 54}}, {12, {19, 19, 19}}, {13, W}}},
        {"lighter",
         {10, 11},
         {{10, {0, 62, 63}}, {11, {5, 5, 5}}},
         {{10, {1, 63, 63}}, {11, {6, 6, 6}}}},
        {"darker",
         {11, 10},
         {{10, {0, 1, 63}}, {11, {5, 5, 5}}},
         {{10, {0, 0, 62}}, {11, {4, 4, 4}}}},
        // one step of cycling: each colour to the next entry, the highest round to the lowest
        {"rotate 1", {12, 10}, {{10, R}, {11, G}, {12, B}}, {{10, B}, {11, R}, {12, G}}},
        {"rotate -1", {10, 12}, {{10, R}, {11, G}, {12, B}}, {{10, G}, {11, B}, {12, R}}},
        {"rotate 1", {0, 255}, {{0, R}, {255, B}}, {{0, B}, {1, R}, {255, kBackground}}},
    };
    for (const Case &c : cases) {
        std::string error;
        const std::optional<palconv::ToolCall> call = palconv::parse_tool(c.line, error);
        ASSERT_TRUE(call && call->tool != nullptr) << c.line << ": " << error;
        // The line a host records for the call reads back to the same call.
        const std::string recorded = palconv::tool_line(*call);
        const std::optional<palconv::ToolCall> again = palconv::parse_tool(recorded, error);
        ASSERT_TRUE(again && again->tool == call->tool) << recorded;
        EXPECT_EQ(palconv::tool_line(*again), recorded);
        pc::Registers e = entries_with(c.before);
        palconv::apply(*call, e, c.ends);
        pc::Registers want = entries_with(c.before);
        for (const auto &[index, colour] : c.after) {
            palconv::set_entry(want, index, colour);
        }
        for (int i = 0; i < palconv::kEntries; ++i) {
            EXPECT_EQ(show(palconv::entry(e, i)), show(palconv::entry(want, i)))
                << c.line << " with active " << int{c.ends.active} << ", marker "
                << int{c.ends.marker} << ": entry " << i;
        }
    }
}

// A picture of six pixels in entries 10..14 and 3 (outside every range below): after each tool
// that moves colours between entries, the pixels moved as the tool says show the colours they
// showed before, in the indices written out here.
TEST(ColourTools, ReorderingToolsSayWhereEachColourWent) {
    struct Moving {
        std::string line;
        Ends ends;
        std::map<int, Rgb6> before;
        std::vector<int> pixels_after; // the picture {10, 11, 12, 13, 14, 3} after the tool
    };
    const std::vector<int> pixels = {10, 11, 12, 13, 14, 3};
    const Rgb6 P{63, 0, 10};
    const std::vector<Moving> cases = {
        {"swap", {10, 13}, {{10, R}, {13, W}}, {13, 11, 12, 10, 14, 3}},
        {"swap", {13, 10}, {{10, R}, {13, W}}, {13, 11, 12, 10, 14, 3}},
        {"swap", {12, 12}, {{12, R}}, {10, 11, 12, 13, 14, 3}},
        {"reverse", {12, 10}, {{10, R}, {11, G}, {12, B}}, {12, 11, 10, 13, 14, 3}},
        {"reverse",
         {10, 14},
         {{10, R}, {11, G}, {12, B}, {13, W}, {14, K}},
         {14, 13, 12, 11, 10, 3}},
        // the range 10..11 to 13: 12..14 close up behind it
        {"move-range 13",
         {11, 10},
         {{10, R}, {11, G}, {12, B}, {13, W}, {14, K}},
         {13, 14, 10, 11, 12, 3}},
        // the range 13..14 down to 11: 11..12 make room
        {"move-range 11",
         {13, 14},
         {{10, R}, {11, G}, {12, B}, {13, W}, {14, K}},
         {10, 13, 14, 11, 12, 3}},
        // moved as far as it fits below 256: 12..14 to 253..255, 15..255 close up from 12 on
        {"move-range 255", {12, 14}, {{12, B}, {13, W}, {14, K}}, {10, 11, 253, 254, 255, 3}},
        {"sort hue",
         {10, 14},
         {{10, B}, {11, W}, {12, G}, {13, P}, {14, K}},
         {13, 11, 12, 14, 10, 3}},
        {"sort luminance",
         {14, 10},
         {{10, W}, {11, G}, {12, R}, {13, B}, {14, K}},
         {14, 13, 12, 11, 10, 3}},
        // merge: each later twin in the range gives its pixels to the first; 3 holds the
        // background, as 15 does, but lies outside the range
        {"merge", {10, 14}, {{10, R}, {11, G}, {12, R}, {13, W}, {14, G}}, {10, 11, 10, 13, 11, 3}},
        {"merge", {14, 12}, {{10, R}, {11, G}, {12, R}, {13, W}, {14, R}}, {10, 11, 12, 13, 12, 3}},
    };
    for (const Moving &c : cases) {
        std::string error;
        const std::optional<palconv::ToolCall> call = palconv::parse_tool(c.line, error);
        ASSERT_TRUE(call && call->tool != nullptr) << c.line << ": " << error;
        const pc::Registers before = entries_with(c.before);
        pc::Registers after = before;
        const std::optional<palconv::EntryMap> moved = palconv::apply(*call, after, c.ends);
        ASSERT_TRUE(moved) << c.line << " says nothing of where the colours went";
        for (std::size_t p = 0; p < pixels.size(); ++p) {
            const int now = (*moved)[static_cast<std::size_t>(pixels[p])];
            EXPECT_EQ(now, c.pixels_after[p]) << c.line << ": pixel " << p;
            EXPECT_EQ(show(palconv::entry(after, now)), show(palconv::entry(before, pixels[p])))
                << c.line << ": pixel " << p << " changed colour";
        }
    }
}

// Colour cycling turns the colours round under the pixels; copies and colour changes leave every
// colour in its entry: none of them moves a pixel.
TEST(ColourTools, CyclingCopiesAndColourChangesMoveNoPixel) {
    for (const std::string line :
         {"rotate 1", "rotate -1", "copy", "copy-range 12", "negative", "grey", "lighter", "darker",
          "ramp hsv", "ramp oklab", "set 1 2 3"}) {
        std::string error;
        const std::optional<palconv::ToolCall> call = palconv::parse_tool(line, error);
        ASSERT_TRUE(call && call->tool != nullptr) << line;
        pc::Registers e = entries_with({{10, R}, {11, G}, {12, B}});
        EXPECT_FALSE(palconv::apply(*call, e, {10, 12})) << line;
    }
}

// Two moves one after the other: where an entry is once both have moved it.
TEST(ColourTools, MapsFollowOneAnother) {
    palconv::EntryMap first = palconv::unmoved();
    palconv::EntryMap then = palconv::unmoved();
    first[1] = 2, first[2] = 1; // swap 1 and 2
    then[2] = 3, then[3] = 2;   // then 2 and 3
    const palconv::EntryMap both = palconv::followed_by(first, then);
    EXPECT_EQ(both[1], 3);
    EXPECT_EQ(both[2], 1);
    EXPECT_EQ(both[3], 2);
    EXPECT_EQ(both[4], 4);
}

TEST(ColourTools, RefusesArgumentsAToolDoesNotTake) {
    struct Refused {
        std::string line;
        std::string error; // empty: the word names no tool
    };
    const Refused cases[] = {
        {"set", "set needs #RRGGBB or R G B (0..63)"},
        {"set #12345", "set needs #RRGGBB or R G B (0..63)"},
        {"set #12345G", "set needs #RRGGBB or R G B (0..63)"},
        {"set 64 0 0", "set needs #RRGGBB or R G B (0..63)"},
        {"set 1 2", "set needs #RRGGBB or R G B (0..63)"},
        {"set 1,2,3", "set needs #RRGGBB or R G B (0..63)"},
        {"set 1 2 3 4", "set needs #RRGGBB or R G B (0..63)"},
        {"set -1 2 3", "set needs #RRGGBB or R G B (0..63)"},
        {"swap now", "swap takes no argument"},
        {"sort", "sort needs hue|lightness|luminance"},
        {"sort Hue", "sort needs hue|lightness|luminance"},
        {"ramp rgb", "ramp needs hsv|oklab"},
        {"rotate 2", "rotate needs 1|-1"},
        {"move-range 256", "move-range needs an entry 0..255"},
        {"copy-range", "copy-range needs an entry 0..255"},
        {"merge 3", "merge takes no argument"},
        {"swapped", ""},
        {"", ""},
    };
    for (const Refused &c : cases) {
        std::string error;
        const std::optional<palconv::ToolCall> call = palconv::parse_tool(c.line, error);
        EXPECT_EQ(error, c.error) << c.line;
        EXPECT_TRUE(!call || call->tool == nullptr) << c.line;
        EXPECT_EQ(call.has_value(), !c.error.empty()) << c.line;
    }
}

TEST(ColourTools, TakesTypedColoursWithBlanksAround) {
    struct Case {
        const char *typed;
        std::optional<Rgb6> colour;
    };
    const Case cases[] = {
        {"  10 20  30 ", Rgb6{10, 20, 30}},
        {"#ffffff", Rgb6{63, 63, 63}},
        {" #000000", Rgb6{0, 0, 0}},
        {"\t#102030\t", Rgb6{4, 8, 12}},
        {"10\t20\t30", Rgb6{10, 20, 30}}, // tabs split a script line's words too
        {"\t1 \t 2\t3 \t", Rgb6{1, 2, 3}},
        {"102030", std::nullopt},
        {"10\r20\r30", std::nullopt}, // no script blank
        {"10 20", std::nullopt},
        {"10 20 30 40", std::nullopt},
        {"10 20 64", std::nullopt},
        {"# 102030", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(palconv::parse_colour(c.typed), c.colour) << c.typed;
    }
}

// Published sRGB → HSV values, and back.
TEST(ColourSpaces, HsvMatchesPublishedValues) {
    struct Known {
        palconv::RgbUnit rgb;
        double hue, saturation, value;
    };
    const Known cases[] = {
        {{1, 0, 0}, 0, 1, 1},
        {{1, 1, 0}, 60, 1, 1},
        {{0, 1, 0}, 120, 1, 1},
        {{0, 1, 1}, 180, 1, 1},
        {{0, 0, 1}, 240, 1, 1},
        {{1, 0, 1}, 300, 1, 1},
        {{0.5, 0.5, 0}, 60, 1, 0.5},
        {{0.5, 0, 0.5}, 300, 1, 0.5},
        {{0.75, 0.75, 0.75}, 0, 0, 0.75},
        {{0.75, 0.25, 0.75}, 300, 2.0 / 3, 0.75},
        {{0, 0, 0}, 0, 0, 0},
        {{1, 0.5, 0}, 30, 1, 1},
        {{0.25, 0.5, 1}, 220, 0.75, 1},
    };
    for (const Known &c : cases) {
        const palconv::Hsv hsv = palconv::to_hsv(c.rgb);
        EXPECT_NEAR(hsv.hue, c.hue, 1e-9) << c.rgb[0] << ',' << c.rgb[1] << ',' << c.rgb[2];
        EXPECT_NEAR(hsv.saturation, c.saturation, 1e-9);
        EXPECT_NEAR(hsv.value, c.value, 1e-9);
        const palconv::RgbUnit back = palconv::from_hsv(hsv);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(back[i], c.rgb[i], 1e-9) << c.hue << " component " << i;
        }
    }
}

// The OKLab of the sRGB primaries and white as published with the space.
TEST(ColourSpaces, OklabMatchesPublishedValues) {
    struct Known {
        Rgb6 colour;
        double l, a, b;
    };
    const Known cases[] = {
        {{63, 0, 0}, 0.62796, 0.22486, 0.12585},
        {{0, 63, 0}, 0.86644, -0.23389, 0.17950},
        {{0, 0, 63}, 0.45201, -0.03246, -0.31153},
        {{63, 63, 63}, 1.0, 0.0, 0.0},
        {{0, 0, 0}, 0.0, 0.0, 0.0},
    };
    for (const Known &c : cases) {
        const palconv::Oklab lab = palconv::to_oklab(c.colour);
        EXPECT_NEAR(lab.l, c.l, 1e-4) << show(c.colour);
        EXPECT_NEAR(lab.a, c.a, 1e-4) << show(c.colour);
        EXPECT_NEAR(lab.b, c.b, 1e-4) << show(c.colour);
        const palconv::RgbUnit light = palconv::oklab_to_light(lab);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(palconv::light_to_srgb(light[i]) * 63, c.colour[i], 1e-4) << show(c.colour);
        }
    }
}

// Every 6-bit value comes back from OKLab and from HSV as it went in.
TEST(ColourSpaces, EveryGreyAndPrimaryLevelSurvivesTheRoundTrip) {
    for (int v = 0; v < 64; ++v) {
        for (const Rgb6 c : {Rgb6{uint8_t(v), uint8_t(v), uint8_t(v)}, Rgb6{uint8_t(v), 0, 0},
                             Rgb6{0, uint8_t(v), 63}}) {
            const palconv::RgbUnit light = palconv::oklab_to_light(palconv::to_oklab(c));
            EXPECT_EQ(palconv::unit_to_6bit({palconv::light_to_srgb(light[0]),
                                             palconv::light_to_srgb(light[1]),
                                             palconv::light_to_srgb(light[2])}),
                      c)
                << show(c);
            EXPECT_EQ(palconv::unit_to_6bit(palconv::from_hsv(palconv::to_hsv(c))), c) << show(c);
        }
    }
}

} // namespace
