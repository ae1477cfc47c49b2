// Tests of the person's input as it waits for the program and is handed to it step by step.
#include "host/input/input_queue.h"
#include "pc/machine.h"
#include "support/read_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using host_input::InputQueue;
using host_input::InputStep;
using Kind = InputStep::Kind;

class InputQueueTest : public ::testing::Test {
  protected:
    void SetUp() override { pc::machine().power_on(); }
    pc::Machine &m = pc::machine();
    host_input::Recorder recorder; // not open: records nothing
};

std::vector<Kind> kinds(const InputQueue &queue) {
    std::vector<Kind> out;
    for (const auto &s : queue.steps()) {
        out.push_back(s.kind);
    }
    return out;
}

TEST_F(InputQueueTest, MergesConsecutiveMotionsOnly) {
    InputQueue queue;
    queue.push(InputStep::move(1, 1));
    queue.push(InputStep::move(5, 6)); // replaces the move before it
    queue.push(InputStep::held(pc::kLeftButton));
    queue.push(InputStep::mickeys(3, -4));
    queue.push(InputStep::mickeys(2, 10)); // adds to the mickeys before them
    queue.push(InputStep::move(7, 8));
    queue.push(InputStep::mickeys(1, 1));
    queue.push(InputStep::held(0));
    queue.push(InputStep::held(pc::kRightButton)); // button changes are never merged
    EXPECT_EQ(kinds(queue), (std::vector<Kind>{Kind::Move, Kind::Buttons, Kind::Mickeys, Kind::Move,
                                               Kind::Mickeys, Kind::Buttons, Kind::Buttons}));
    EXPECT_EQ(queue.steps()[0].x, 5);
    EXPECT_EQ(queue.steps()[0].y, 6);
    EXPECT_EQ(queue.steps()[2].x, 5);
    EXPECT_EQ(queue.steps()[2].y, 6);
}

TEST_F(InputQueueTest, DeliversOneStepAtATimeAsTheScriptHostWould) {
    InputQueue queue;
    queue.push(InputStep::move(100, 50));
    queue.push(InputStep::held(pc::kLeftButton));
    queue.push(InputStep::mickeys(6, -4));
    queue.push(InputStep::typed({0x1E, 'a'}));

    ASSERT_TRUE(queue.deliver(m, recorder));
    EXPECT_EQ(m.mouse().x(), 200);
    EXPECT_EQ(m.mouse().y(), 50);
    const auto counted = m.mouse().read_motion(); // from (320, 100): -120 units, -50 rows
    EXPECT_EQ(counted.dx, -120);
    EXPECT_EQ(counted.dy, -100);
    EXPECT_EQ(m.mouse().buttons(), 0) << "one step per wait";

    ASSERT_TRUE(queue.deliver(m, recorder));
    EXPECT_EQ(m.mouse().buttons(), pc::kLeftButton);

    ASSERT_TRUE(queue.deliver(m, recorder));
    EXPECT_EQ(m.mouse().x(), 206);
    EXPECT_EQ(m.mouse().y(), 48);
    EXPECT_EQ(m.mouse().read_motion().dx, 6);

    EXPECT_FALSE(m.keyboard().char_ready());
    ASSERT_TRUE(queue.deliver(m, recorder));
    EXPECT_EQ(m.keyboard().read_char(), uint8_t{'a'});

    EXPECT_FALSE(queue.deliver(m, recorder));
}

TEST_F(InputQueueTest, SkipsStepsThatChangeNothingAndDeliversTheNextInstead) {
    InputQueue queue;
    // The pointer is at driver (320, 100), screen pixel (160, 100): a report of that pixel (a
    // warp's echo) changes nothing, nor does a button state the driver has already.
    queue.push(InputStep::move(160, 100));
    queue.push(InputStep::held(0));
    queue.push(InputStep::mickeys(0, 0));
    queue.push(InputStep::typed({0, 'x'}));
    ASSERT_TRUE(queue.deliver(m, recorder));
    EXPECT_TRUE(m.keyboard().char_ready());
    EXPECT_EQ(m.mouse().pending_motion().dx, 0);
    EXPECT_TRUE(queue.empty());
}

TEST_F(InputQueueTest, DropsTypematicRepeatsBeyondWhatTheBiosBufferHolds) {
    InputQueue queue;
    queue.push(InputStep::typed({0x48, 0}));
    for (int i = 0; i < 40; ++i) {
        queue.push(InputStep::typed({0x48, 0}, true));
    }
    EXPECT_EQ(queue.size(), pc::kKeyBufferSize);
    queue.push(InputStep::typed({0x1E, 'a'})); // a key pressed anew is never dropped
    EXPECT_EQ(queue.size(), pc::kKeyBufferSize + 1);
    while (queue.deliver(m, recorder)) {
        m.keyboard().read_char();
        m.keyboard().read_char();
    }
    // Once delivered, repeats are taken again.
    queue.push(InputStep::typed({0x48, 0}, true));
    EXPECT_EQ(queue.size(), 1u);
}

TEST_F(InputQueueTest, AWarpForgetsTheMovesMadeBeforeIt) {
    InputQueue queue;
    queue.push(InputStep::move(1, 1));
    queue.push(InputStep::held(pc::kLeftButton));
    queue.push(InputStep::move(2, 2));
    queue.drop_trailing_moves();
    EXPECT_EQ(kinds(queue), (std::vector<Kind>{Kind::Move, Kind::Buttons}));
}

TEST_F(InputQueueTest, RecordsWhatItDeliversAndNothingItSkips) {
    test::TempFolder folder;
    ASSERT_EQ(recorder.open(folder / "rec.txt").why, "");
    InputQueue queue;
    queue.push(InputStep::move(160, 100)); // where the pointer is: skipped
    queue.push(InputStep::held(pc::kLeftButton));
    queue.push(InputStep::mickeys(0, 12));
    queue.push(InputStep::held(0));
    queue.push(InputStep::typed({0x1C, 13}));
    while (queue.deliver(m, recorder)) {
    }
    ASSERT_EQ(recorder.close().why, ""); // the recording is put in place when it ends
    std::vector<std::string> lines = test::read_lines(folder / "rec.txt");
    ASSERT_FALSE(lines.empty());
    lines.erase(lines.begin()); // the heading comment
    EXPECT_EQ(lines, (std::vector<std::string>{"press left", "mickeys 0 12", "release left",
                                               "key enter"}));
}

} // namespace

// The pointer is held for a drag: the cursor hidden, a button delivered to the driver and still
// held on the device. Once held it stays so until the motion made in it has been delivered.
TEST_F(InputQueueTest, HoldsThePointerForADragUntilItsMotionIsDelivered) {
    struct Case {
        const char *what;
        bool cursor_shown;
        uint8_t delivered, device;
        bool mickeys_queued, held, holds;
    };
    const Case cases[] = {
        {"a drag begins", false, pc::kLeftButton, pc::kLeftButton, false, false, true},
        {"a drag goes on", false, pc::kLeftButton, pc::kLeftButton, true, true, true},
        {"the cursor is shown", true, pc::kLeftButton, pc::kLeftButton, false, false, false},
        {"the press not delivered yet", false, 0, pc::kLeftButton, false, false, false},
        {"released on the device", false, pc::kLeftButton, 0, false, true, false},
        {"released, its motion still queued", false, pc::kLeftButton, 0, true, true, true},
        {"motion queued, never held", true, 0, 0, true, false, false},
    };
    for (const Case &c : cases) {
        pc::machine().power_on(); // the cursor hidden, no button delivered
        InputQueue queue;
        if (c.cursor_shown) {
            m.mouse().show();
        }
        if (c.delivered != 0) {
            queue.push(InputStep::held(c.delivered));
            ASSERT_TRUE(queue.deliver(m, recorder)) << c.what;
        }
        if (c.mickeys_queued) {
            queue.push(InputStep::mickeys(4, 0));
        }
        EXPECT_EQ(queue.holds_pointer(m, c.device, c.held), c.holds) << c.what;
    }
}
