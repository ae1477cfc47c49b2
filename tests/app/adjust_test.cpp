// tests/app/adjust_test.cpp — dragging on a colour button changes one component.

#include "app_fixture.h"

#include "app/adjust.h"
#include "app/grid.h"

namespace {

using apptest::Editor;
using apptest::text_at;

// Runs the three drag loops against scripted mouse steps and checks what they leave in pal, in the
// colour registers, in the readout and in the mouse state. The fixture selects colour 85 and puts
// the pointer on the buttons; a test then sets that colour's start value, queues motion and a
// release, and runs one loop to its end. Where the order of effects matters, the machine's call
// log is started just before the run and read back after it.
struct Component {
    void (*loop)();
    // The component's offset within the three bytes of a colour in pal and in the registers.
    int place;
    int16_t readout_y;
    const char *name;
};
// Some tests pick a component by its index here, so the order must stay: kComponents[1] is checked
// at pal[3 * 85 + 1].
const Component kComponents[] = {
    {adjust_red, 0, 50, "red"}, {adjust_green, 1, 60, "green"}, {adjust_blue, 2, 70, "blue"}};

class Drag : public Editor {
  protected:
    void SetUp() override {
        Editor::SetUp();
        draw_palette();
        set_colour(60, 60); // cell 85
        showmouse(1);
        pc::machine().mouse().move_to(330, 25); // on the buttons, at (165, 25)
        // Empties the motion counters, so that a test starts with no motion pending.
        pc::machine().mouse().read_motion();
    }
    // Runs the loop of `c` with a button held, each vertical motion its own step, then the
    // release; true when the loop returned by itself.
    bool drag(const Component &c, const std::vector<int> &dys, int dx = 0) {
        // The button must be down before the loop starts, or its first button test would end it.
        // The release queued last is what lets it return.
        pc::machine().mouse().set_buttons(pc::kLeftButton);
        test::StepHost host;
        for (int dy : dys) {
            host.mickeys(dx, dy);
        }
        host.release();
        return host.run(c.loop);
    }
};

TEST_F(Drag, EveryFiveCountsMoveTheComponentByOneAndItStaysWithin0To63) {
    struct Case {
        uint8_t start;
        std::vector<int> dys;
        uint8_t end;
        const char *what;
    };
    // Counts collect until they reach 5 either way; then a fifth of them, rounded towards zero, is
    // applied and the rest dropped. So 7 gives +1, and the 2 left over do not join a following 3,
    // while 3 and 3 make 6 and give +1. Rounding towards zero shows in -12, which gives -2 and not
    // -3.
    const Case cases[] = {
        {30, {4}, 30, "4 counts in all: below the threshold"},
        {30, {2, 2}, 30, "4 counts in two passes"},
        {30, {7}, 31, "7 down: +1, the other 2 dropped"},
        {30, {7, 3}, 31, "the dropped 2 do not join the next 3"},
        {30, {9, 1}, 31, "nor does a dropped 4 join the next 1"},
        {30, {3, 3}, 31, "slow motion collects"},
        {30, {10}, 32, "a burst of 10 is a step of 2"},
        {30, {-12}, 28, "12 up: -2"},
        {30, {-4, -4}, 29, "-8 collected: -1"},
        {62, {15}, 63, "62 + 3 stops at 63"},
        {1, {-10}, 0, "1 - 2 stops at 0"},
        {63, {5, 50}, 63, "at 63 more downward motion keeps it there"},
        {0, {-30}, 0, "at 0 more upward motion keeps it there"},
    };
    for (const auto &comp : kComponents) {
        for (const auto &c : cases) {
            // The other two components have values of their own, so a loop that touched the wrong
            // one would be noticed.
            uint8_t entry[3] = {11, 22, 33};
            entry[comp.place] = c.start;
            apptest::set_register(85, entry[0], entry[1], entry[2]);
            ASSERT_TRUE(drag(comp, c.dys)) << comp.name << ": " << c.what;
            entry[comp.place] = c.end;
            const auto regs = apptest::registers();
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(pal[3 * 85 + k], entry[k]) << comp.name << ": " << c.what;
                EXPECT_EQ(regs[3 * 85 + k], entry[k]) << comp.name << ": " << c.what;
            }
            // The blank after the number belongs to what the loop draws: 31 is read back as three
            // cells, 0 as two.
            std::string shown = std::to_string(c.end) + ' ';
            EXPECT_EQ(text_at(200, comp.readout_y, static_cast<int>(shown.size())), shown)
                << comp.name << ": " << c.what;
        }
    }
}

TEST_F(Drag, HorizontalMotionDoesNothing) {
    apptest::set_register(85, 30, 30, 30);
    // 40 sideways in each of three steps would be far over the threshold if it counted.
    ASSERT_TRUE(drag(kComponents[0], {0, 0, 0}, 40));
    EXPECT_EQ(pal[3 * 85], 30);
    // Only the 4 + 4 downward counts apply: +1, whatever the -40 sideways.
    ASSERT_TRUE(drag(kComponents[0], {4, 4}, -40));
    EXPECT_EQ(pal[3 * 85], 31);
}

TEST_F(Drag, MotionBeforeThePressDoesNotCount) {
    apptest::set_register(85, 30, 30, 30);
    pc::machine().mouse().move_mickeys(0, 40); // 40 down, waiting in the counters: +8 if read
    // Makes sure that the 40 counts really are waiting; otherwise the test would pass without
    // showing anything.
    ASSERT_EQ(pc::machine().mouse().pending_motion().dy, 40);
    // The 2 counts alone stay below the threshold. Together with the waiting 40 they would raise
    // green by 8, to 38.
    ASSERT_TRUE(drag(kComponents[1], {2}));
    EXPECT_EQ(pal[3 * 85 + 1], 30);
    EXPECT_EQ(apptest::registers()[3 * 85 + 1], 30);
}

// The mouse calls of the log, as their descriptions.
std::vector<std::string> mouse_calls() {
    return apptest::described_calls(
        [](const pc::Call &call) { return call.service == pc::Service::kMouse; });
}

TEST_F(Drag, TheMotionCountersAreReadOnceAndDiscardedBeforeTheFirstButtonTest) {
    pc::machine().mouse().move_mickeys(0, 40);
    pc::machine().mouse().set_buttons(pc::kLeftButton);
    test::StepHost host;
    host.release();
    // Started after the setup, so the log holds only the calls of the loop itself.
    apptest::start_call_log();
    ASSERT_TRUE(host.run(adjust_red));
    const std::vector<std::string> calls = mouse_calls();
    // The pointer (x, then y), the cursor hidden, the counters read and dropped, then the loop:
    // the buttons, the counters, ... until the buttons are up; the pointer and the cursor back.
    ASSERT_GE(calls.size(), 6u);
    // y reads 45 and not 25 because the 40 waiting counts had already moved the pointer 20 down.
    // The counters give 0 40 once, before the loop, and 0 0 inside it.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 6),
              (std::vector<std::string>{"mouse status -> 330 45 1", "mouse status -> 330 45 1",
                                        "mouse hide", "mouse motion -> 0 40",
                                        "mouse status -> 330 45 1", "mouse motion -> 0 0"}));
    // The reading with no button ends the loop; the pointer is then set back while the cursor is
    // still hidden.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"mouse status -> 330 45 0", "mouse set position 330 45",
                                        "mouse show"}));
}

// The writes to the DAC's write index and data ports, in order, as (index, bytes) bursts.
struct Burst {
    int index;
    std::vector<uint8_t> bytes;
    bool operator==(const Burst &) const = default;
};
// A write to the index port opens a new burst and the data bytes after it join that burst. Data
// before the first index, and other ports, are left out.
std::vector<Burst> dac_writes() {
    std::vector<Burst> out;
    for (const pc::Call &call : pc::machine().call_log().calls()) {
        if (call.service != pc::Service::kPort) {
            continue;
        }
        if (call.function == pc::kDacWriteIndexPort) {
            out.push_back({call.arguments.at(0), {}});
        } else if (call.function == pc::kDacDataPort && !out.empty()) {
            out.back().bytes.push_back(static_cast<uint8_t>(call.arguments.at(0)));
        }
    }
    return out;
}

TEST_F(Drag, EachAppliedStepWritesTheWholePaletteOnceFromRegister0) {
    struct Case {
        uint8_t start;
        std::vector<int> dys;
        std::vector<uint8_t> after_each_write; // the component in each whole-palette write
        const char *what;
    };
    const Case cases[] = {
        {30, {4}, {}, "below the threshold: no write"},
        {30, {7}, {31}, "one step"},
        {30, {7, 3, 2}, {31, 32}, "3 and 2 collect into a second step"},
        {30, {5, 5, -10}, {31, 32, 30}, "one write per step, also for a step of 2"},
        {62, {5, 5, 5}, {63, 63, 63}, "at 63 every step still writes"},
        {30, {0, 0, 0}, {}, "passes without motion write nothing"},
    };
    for (const auto &c : cases) {
        apptest::set_register(85, c.start, 0, 0);
        pal[3 * 200] = 1; // written with every burst: all of pal goes out
        pc::machine().mouse().set_buttons(pc::kLeftButton);
        test::StepHost host;
        for (int dy : c.dys) {
            host.mickeys(0, dy);
        }
        host.release();
        apptest::start_call_log();
        ASSERT_TRUE(host.run(adjust_red)) << c.what;
        std::vector<Burst> want;
        // Taken after the run and so holding the final value of the component; the loop below puts
        // in the value that each write should have carried.
        std::vector<uint8_t> whole(pal, pal + 768);
        for (uint8_t value : c.after_each_write) {
            whole[3 * 85] = value;
            want.push_back({0, whole});
        }
        EXPECT_EQ(dac_writes(), want) << c.what;
        // Where no burst went out the register still has its old value, and pal takes it back, so
        // that the two agree again for the next case.
        pal[3 * 200] = apptest::registers()[3 * 200];
    }
}

TEST_F(Drag, TheCursorAndThePointerComeBackWhereTheDragBegan) {
    apptest::set_register(85, 30, 30, 30);
    ASSERT_EQ(pc::machine().mouse().visibility(), 0);
    // The right button keeps the loop going as the left one does in the other tests.
    pc::machine().mouse().set_buttons(pc::kRightButton);
    test::StepHost host;
    // Starts at a value other than the expected -1, so the check also fails if the step below does
    // not run.
    int visibility_during = 1;
    host.mickeys(300, 160).then(
        [&](pc::Machine &m) { visibility_during = m.mouse().visibility(); });
    host.mickeys(-50, 40).release(pc::kRightButton);
    ASSERT_TRUE(host.run(adjust_blue));
    EXPECT_EQ(visibility_during, -1) << "hidden for the whole drag";
    EXPECT_EQ(pc::machine().mouse().visibility(), 0);
    EXPECT_EQ(pc::machine().mouse().x(), 330);
    EXPECT_EQ(pc::machine().mouse().y(), 25);
    // 160 counts give +32, from 30 to 62; the next 40 give +8, which stops at 63.
    EXPECT_EQ(pal[3 * 85 + 2], 63);
}

TEST_F(Drag, AlreadyReleasedTheLoopDrawsNothingButPutsThePointerBack) {
    const auto before = apptest::screen();
    const auto regs = apptest::registers();
    const auto sets = pc::machine().mouse().position_set_generation();
    // Neither a button nor a step is set, so the first button test ends the loop.
    test::StepHost host;
    ASSERT_TRUE(host.run(adjust_green));
    EXPECT_EQ(apptest::screen(), before);
    EXPECT_EQ(apptest::registers(), regs);
    // The pointer did not move, so its position alone would not show that it was set; the count of
    // settings does.
    EXPECT_EQ(pc::machine().mouse().position_set_generation(), sets + 1);
    EXPECT_EQ(pc::machine().mouse().x(), 330);
    EXPECT_EQ(pc::machine().mouse().visibility(), 0);
}

TEST_F(Drag, AFallFromTwoDigitsToOneLeavesTheDigitAndABlank) {
    apptest::set_register(85, 10, 10, 10);
    // 5 up takes 10 to 9. Without the blank the old 0 would remain and the readout would say 90.
    ASSERT_TRUE(drag(kComponents[0], {-5}));
    EXPECT_EQ(text_at(200, 50, 3), "9  ");
}

TEST_F(Drag, EveryStepWritesAllRegistersAlsoWhenClamped) {
    apptest::set_register(85, 63, 0, 0);
    pal[3 * 200] = 1; // out of step with register 200 until the next write of all registers
    ASSERT_TRUE(drag(kComponents[0], {5}));
    // Red was at 63 and stays there, yet the changed entry 200 reaches its register: the write is
    // not skipped when the value does not change.
    EXPECT_EQ(apptest::registers()[3 * 200], 1);
    EXPECT_EQ(pal[3 * 85], 63);
}

} // namespace
