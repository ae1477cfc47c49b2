// tests/dialog/choose_test.cpp — the button dialog: its layout, the hot keys, the mouse, and the
// screen, cursor and memory as it leaves them.
#include "dialog/dialog_fixture.h"
#include "dialog/dialogs.h"
#include "input/mouse.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using test::ButtonSpan;
using test::DialogTest;
using test::Picture;
using test::Rect;
using test::StepHost;

constexpr int kNotEnded = -1;

TEST_F(DialogTest, ChooseLaysOutItsBoxButtonsAndTitle) {
    struct Case {
        const char *name;
        std::function<uint8_t()> call;
        Rect box;
        std::vector<ButtonSpan> buttons;
        int title_x, title_y;
        std::string title;
    };
    const Case cases[] = {
        {"one button, the title sets the width",
         [] { return choose("Unable to open file.", 1, "Okay", 13); },
         {94, 88, 225, 111},
         {{{146, 101, 174, 109}, "Okay"}},
         100,
         91,
         "Unable to open file."},
        {"two buttons set the width",
         [] { return choose("Hello", 2, "Okay", 13, "Cancel", 27); },
         {121, 88, 198, 111},
         {{{125, 101, 153, 109}, "Okay"}, {{155, 101, 195, 109}, "Cancel"}},
         145,
         91,
         "Hello"},
    };
    for (const auto &c : cases) {
        SetUp();
        Picture want(before);
        want.dialog(c.box, c.buttons, c.title_x, c.title_y, c.title);

        test::Screen shown;
        StepHost host;
        host.then([&](pc::Machine &) { shown = test::screen_copy(); }).key(13);
        uint8_t result = 99;
        ASSERT_TRUE(run(host, [&] { result = c.call(); })) << c.name;
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_EQ(test::screen_differences(shown, want.pixels()), "") << c.name;
        EXPECT_EQ(test::screen_copy(), before) << c.name << ": the screen is put back";
        EXPECT_EQ(visibility(), 0) << c.name << ": the cursor is shown again, as on entry";
        EXPECT_EQ(live_blocks(), baseline_blocks) << c.name;
    }
}

// Keys are compared with the hot keys as bytes, in button order; a key that matches none is
// dropped and the box waits on.
TEST_F(DialogTest, ChooseAnswersHotKeysAsExactBytes) {
    struct Case {
        const char *name;
        std::function<uint8_t()> call;
        std::function<void(StepHost &)> keys;
        int want;
    };
    const auto okay = [] { return choose("Unable to open file.", 1, "Okay", 13); };
    const auto okay_cancel = [] { return choose("Hello", 2, "Okay", 13, "Cancel", 27); };
    const Case cases[] = {
        {"Enter chooses Okay", okay, [](StepHost &h) { h.key(13); }, 0},
        {"o, O and Esc do nothing", okay, [](StepHost &h) { h.type("oO\x1b"); }, kNotEnded},
        {"Esc chooses Cancel", okay_cancel, [](StepHost &h) { h.key(27); }, 1},
        {"the first of two equal hot keys wins",
         [] { return choose("Sure?", 2, "Yes", 'y', "Yep", 'y'); }, [](StepHost &h) { h.key('y'); },
         0},
        {"case matters", [] { return choose("Sure?", 2, "a", 'a', "A", 'A'); },
         [](StepHost &h) { h.key('A'); }, 1},
        {"a hot key of 0 answers any extended key",
         [] { return choose("Sure?", 2, "Okay", 13, "Any", 0); },
         [](StepHost &h) { h.extended(59); }, 1},
        {"the scan code of an extended key is compared in a pass of its own",
         [] { return choose("Sure?", 2, "Okay", 13, "Kay", 'K'); },
         [](StepHost &h) { h.extended(75); }, 1},
        {"only the low byte of the hot key argument counts",
         [] { return choose("Sure?", 2, "Okay", 13, "Quit", 0x100 + 'q'); },
         [](StepHost &h) { h.key('q'); }, 1},
        {"a key above 127 matches its own byte",
         [] { return choose("Sure?", 2, "Okay", 13, "High", 200); },
         [](StepHost &h) { h.key(200); }, 1},
    };
    for (const auto &c : cases) {
        SetUp();
        StepHost host;
        c.keys(host);
        uint8_t result = 99;
        const bool ended = run(host, [&] { result = c.call(); });
        if (c.want == kNotEnded) {
            EXPECT_FALSE(ended) << c.name;
            continue;
        }
        ASSERT_TRUE(ended) << c.name;
        EXPECT_EQ(result, c.want) << c.name;
        EXPECT_EQ(test::screen_copy(), before) << c.name;
        EXPECT_EQ(visibility(), 0) << c.name;
        EXPECT_EQ(live_blocks(), baseline_blocks) << c.name;
    }
}

// A press with any mouse button inside a rectangle, its edges included, chooses at once.
TEST_F(DialogTest, ChooseAnswersAPressInsideAButtonEdgesIncluded) {
    struct Case {
        int buttons, x, y;
        uint8_t bits;
        int want;
    };
    const Case cases[] = {
        {1, 146, 101, pc::kLeftButton, 0},         {1, 174, 109, pc::kLeftButton, 0},
        {1, 145, 105, pc::kLeftButton, kNotEnded}, {1, 175, 105, pc::kLeftButton, kNotEnded},
        {1, 160, 100, pc::kLeftButton, kNotEnded}, {1, 160, 110, pc::kLeftButton, kNotEnded},
        {1, 160, 105, pc::kRightButton, 0},        {2, 153, 105, pc::kLeftButton, 0},
        {2, 154, 105, pc::kLeftButton, kNotEnded}, {2, 155, 105, pc::kLeftButton, 1},
        {2, 195, 109, pc::kLeftButton, 1},
    };
    for (const auto &c : cases) {
        SetUp();
        StepHost host;
        // The box ends on the press; the release step is never reached.
        host.move(c.x, c.y).press(c.bits).release(c.bits);
        uint8_t result = 99;
        const bool ended = run(host, [&] {
            result = c.buttons == 1 ? choose("Unable to open file.", 1, "Okay", 13)
                                    : choose("Hello", 2, "Okay", 13, "Cancel", 27);
        });
        const std::string name = std::to_string(c.buttons) + " button(s) at (" +
                                 std::to_string(c.x) + ',' + std::to_string(c.y) + ')';
        if (c.want == kNotEnded) {
            EXPECT_FALSE(ended) << name;
            continue;
        }
        ASSERT_TRUE(ended) << name;
        EXPECT_EQ(result, c.want) << name;
        EXPECT_EQ(host.steps_left(), 1u) << name << ": no wait for the release";
        EXPECT_EQ(test::screen_copy(), before) << name;
        EXPECT_EQ(visibility(), 0) << name;
    }
}

// Enter (Okay's hot key) and a press on Cancel seen in the same pass: the mouse is asked last,
// so its choice is the one returned. The unmatched key first brings the next step into the
// keyboard test of a pass; the empty buffer afterwards shows that the Enter was read.
TEST_F(DialogTest, ChooseLetsThePressWinOverAKeyInTheSamePass) {
    StepHost host;
    host.move(175, 105).key('x').then([](pc::Machine &m) {
        m.keyboard().push({0, 13});
        m.mouse().set_buttons(pc::kLeftButton);
    });
    uint8_t result = 99;
    ASSERT_TRUE(run(host, [&] { result = choose("Hello", 2, "Okay", 13, "Cancel", 27); }));
    EXPECT_EQ(pc::machine().keyboard().waiting(), 0u) << "the Enter was read in the same pass";
    EXPECT_EQ(result, 1);
    EXPECT_EQ(test::screen_copy(), before);
}

TEST_F(DialogTest, ChooseWithoutMemoryShowsNothingAndReturnsAtOnce) {
    // Allocations in order: the button table, the label copies, the saved screen.
    for (uint64_t n = 1; n <= 4; ++n) {
        SetUp();
        pc::machine().heap().fail_nth(n);
        StepHost host;
        host.key(13);
        uint8_t result = 99;
        ASSERT_TRUE(run(host, [&] { result = choose("Hello", 2, "Okay", 13, "Cancel", 27); }))
            << "allocation " << n;
        EXPECT_EQ(result, 255) << "allocation " << n << ": no button was chosen";
        EXPECT_EQ(host.idles(), 0) << "allocation " << n << ": no input awaited";
        EXPECT_EQ(pc::machine().keyboard().waiting(), 0u) << "allocation " << n;
        EXPECT_EQ(test::screen_copy(), before) << "allocation " << n;
        EXPECT_EQ(visibility(), 0) << "allocation " << n;
        EXPECT_EQ(live_blocks(), baseline_blocks) << "allocation " << n;
    }
    // The fifth allocation is no longer the dialog's: it shows its box and waits.
    SetUp();
    pc::machine().heap().fail_nth(5);
    StepHost host;
    host.key(27);
    uint8_t result = 99;
    ASSERT_TRUE(run(host, [&] { result = choose("Hello", 2, "Okay", 13, "Cancel", 27); }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(live_blocks(), baseline_blocks);
}

} // namespace
