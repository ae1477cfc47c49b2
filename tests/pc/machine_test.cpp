// Tests of the machine as hosts drive it: polling, power-on and running a program.
#include "pc/machine.h"
#include "pc/services.h"
#include "recording_host.h"
#include "support/step_host.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using test::MachineTest;
using test::RecordingHost;

// INT 33h function 3 in a loop, as a program waiting for a click does.
void wait_for_button() {
    // Leaves only when a button bit shows in bx, or when an exception comes out of int86. Each
    // turn makes one mouse call, and so one poll.
    for (;;) {
        REGS r;
        r.ax = 3;
        int86(0x33, r);
        if (r.bx != 0) {
            return;
        }
    }
}

TEST_F(MachineTest, PollHandsTheWaitingProgramToTheHost) {
    RecordingHost host;
    int polls_at_idle = 0;
    // Notes how many polls had passed when the machine went idle, then presses the button. The
    // total is still the same after the loop, so the call that went idle is also the one that
    // returns the button.
    host.idle_action = [&](pc::Machine &mm) {
        polls_at_idle = host.polls;
        mm.mouse().set_buttons(pc::kLeftButton);
    };
    m().attach(&host);
    wait_for_button();
    EXPECT_EQ(host.idles, 1);
    EXPECT_EQ(polls_at_idle, pc::kIdlePolls);
    EXPECT_EQ(host.polls, pc::kIdlePolls);
    EXPECT_EQ(m().idle().polls_in_run(), 0); // the host's input starts a new run
}

TEST_F(MachineTest, PollWithoutAHostEndsAWaitingProgram) {
    // One poll fewer than a full run must pass quietly; the next one completes the run. With no
    // host attached nobody can supply input, so the program is ended by an exception.
    for (int i = 1; i < pc::kIdlePolls; ++i) {
        m().poll(pc::kPollPointer);
    }
    EXPECT_THROW(m().poll(pc::kPollPointer), pc::ProgramEnd);
}

TEST_F(MachineTest, RunProgramEndedByTheHostReleasesTheHeapAndRestoresTheMode) {
    void *before = mem_alloc(8); // a block held outside the program is released too
    (void)before;
    RecordingHost host;
    bool reached = false;
    const bool ended_by_itself = pc::run_program(host, [&] {
        REGS r;
        r.ax = 0x0013;
        int86(0x10, r);
        display_memory()[100] = 5;
        (void)mem_alloc(100);
        (void)mem_strdup("left behind");
        EXPECT_EQ(m().host(), &host);
        reached = true;
        // No idle_action is set, so nothing ever presses a button. Control does not come back from
        // this call, and run_program reports the ending as false.
        wait_for_button();
        ADD_FAILURE() << "the host ends the wait";
    });
    EXPECT_TRUE(reached);
    EXPECT_FALSE(ended_by_itself);
    // This includes the block taken before the run, so that pointer must not be used or freed from
    // here on.
    EXPECT_EQ(m().heap().live_blocks(), 0u);
    EXPECT_EQ(m().video().mode(), pc::kTextMode);
    EXPECT_EQ(m().video().pixels()[100], 0);
    EXPECT_EQ(host.mode_sets, 2); // the program's mode set, then the one restoring text mode
    EXPECT_EQ(host.mode_at_last_set, pc::kTextMode);
    EXPECT_EQ(m().host(), nullptr);
}

TEST_F(MachineTest, RunProgramThatEndsByItselfKeepsItsState) {
    // run_program puts its own host in place for the run only and then brings back the one
    // attached before, here outer.
    RecordingHost outer, inner;
    m().attach(&outer);
    const bool ended_by_itself = pc::run_program(inner, [&] {
        EXPECT_EQ(m().host(), &inner);
        REGS r;
        r.ax = 0x0013;
        int86(0x10, r);
        (void)mem_alloc(4);
    });
    EXPECT_TRUE(ended_by_itself);
    EXPECT_EQ(m().host(), &outer);
    // A normal return cleans nothing up: the graphics mode and the 4-byte block both remain,
    // unlike after an ending by the host.
    EXPECT_EQ(m().video().mode(), pc::kMode13h);
    EXPECT_EQ(m().heap().live_blocks(), 1u);
}

TEST_F(MachineTest, OtherExceptionsPassThroughWithTheHostDetached) {
    RecordingHost host;
    (void)mem_alloc(4);
    // An exception that is not the program's ending is passed on to the caller. The host is still
    // detached, as it may not outlive the call, but the heap keeps its block.
    EXPECT_THROW(pc::run_program(host, [] { throw std::runtime_error("bug"); }),
                 std::runtime_error);
    EXPECT_EQ(m().host(), nullptr);
    EXPECT_EQ(m().heap().live_blocks(), 1u);
}

TEST_F(MachineTest, StepHostFeedsAWaitingKeyboardLoop) {
    test::StepHost host;
    // The extended key is read as two bytes and 'q' as one, which makes the three bytes the loop
    // below waits for.
    host.extended(0x4B).key('q');
    std::vector<int> got;
    const bool ended_by_itself = host.run([&] {
        while (got.size() < 3) {
            REGS r;
            // DOS function 0Bh asks whether a character is waiting and answers in AL, hence the
            // mask. Only then does function 08h read it, so the loop keeps polling instead of
            // blocking in a read.
            r.ax = 0x0B00;
            int86(0x21, r);
            if ((r.ax & 0xFF) != 0) {
                r.ax = 0x0800;
                int86(0x21, r);
                got.push_back(r.ax & 0xFF);
            }
        }
    });
    EXPECT_TRUE(ended_by_itself);
    EXPECT_EQ(got, (std::vector<int>{0, 0x4B, 'q'}));
    EXPECT_EQ(host.steps_left(), 0u);
    EXPECT_FALSE(host.ran_out());
}

TEST_F(MachineTest, PowerOnResetsTheDevicesButNotTheHostOrLiveBlocks) {
    RecordingHost host;
    m().attach(&host);
    REGS r;
    // Each device is first moved away from its power-on state, since a reset that did nothing
    // would otherwise go unnoticed.
    r.ax = 0x0013;
    int86(0x10, r);
    display_memory()[0] = 1;
    m().mouse().show();
    m().mouse().set_buttons(pc::kLeftButton);
    m().keyboard().push({0, 'a'});
    // Ten seconds is about 182 ticks at 18.2 a second, so the tick word has something to be reset
    // from.
    m().timer().advance_us(10'000'000);
    m().console() = "hello";
    m().heap().fail_from(1);
    EXPECT_EQ(mem_alloc(1), nullptr);
    // Disarmed before the next allocation, because held must be a real block that lives through
    // the reset.
    m().heap().fail_from(0);
    void *held = mem_alloc(1);
    m().idle().set_enabled(false);

    m().power_on();
    EXPECT_EQ(m().host(), &host);
    EXPECT_EQ(m().video().mode(), pc::kTextMode);
    EXPECT_EQ(m().video().pixels()[0], 0);
    EXPECT_EQ(m().dac().registers()[5], 42);
    EXPECT_EQ(m().mouse().visibility(), -1);
    EXPECT_EQ(m().mouse().buttons(), 0);
    EXPECT_FALSE(m().keyboard().char_ready());
    EXPECT_EQ(bios_tick_word(), 0);
    EXPECT_TRUE(m().console().empty());
    // The attempt count starts again, but the block stays live and can still be freed below.
    EXPECT_EQ(m().heap().allocations(), 0u);
    EXPECT_EQ(m().heap().live_blocks(), 1u);
    EXPECT_NE(mem_alloc(1), nullptr);
    mem_free(held);
    int idle_at = 0;
    for (int i = 1; i <= pc::kIdlePolls && idle_at == 0; ++i) {
        // Idle detection was switched off before the reset, so reaching idle at all shows that
        // power_on() enabled it again. The loop keeps the number of the first idle poll, which
        // must complete a full run.
        idle_at = m().idle().poll(m(), pc::kPollPointer) ? i : 0;
    }
    EXPECT_EQ(idle_at, pc::kIdlePolls);
}

} // namespace
