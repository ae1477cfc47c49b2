// Tests of idle detection: when a program polling its input is known to be waiting.
#include "pc/idle.h"
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Polls until the detector reports idle (at most `limit` polls), calling `change` just before
// poll number `change_at`. Returns the number of the poll that reported idle, 0 for none.
int first_idle_poll(pc::Machine &m, int change_at, const std::function<void(pc::Machine &)> &change,
                    int limit = 100) {
    for (int poll = 1; poll <= limit; ++poll) {
        if (poll == change_at && change) {
            change(m);
        }
        if (m.idle().poll(m, pc::kPollPointer)) {
            return poll;
        }
    }
    return 0;
}

std::unique_ptr<pc::Machine> powered_machine() {
    auto m = std::make_unique<pc::Machine>();
    m->power_on();
    return m;
}

TEST(Idle, UnchangedPollsAreIdleEverySixteenth) {
    auto m = powered_machine();
    EXPECT_EQ(first_idle_poll(*m, 0, nullptr), pc::kIdlePolls);
    EXPECT_EQ(m->idle().polls_in_run(), 0);
    EXPECT_EQ(first_idle_poll(*m, 0, nullptr), pc::kIdlePolls);
}

TEST(Idle, AnythingNewStartsTheRunAgain) {
    using Change = std::function<void(pc::Machine &)>;
    struct Case {
        const char *what;
        Change setup, change;
        int idle_at; // the change comes just before poll 6
    };
    const Case cases[] = {
        {"pointer moved", nullptr, [](pc::Machine &m) { m.mouse().move_to(100, 50); }, 21},
        {"half-row mickey (counted, no move)", nullptr,
         [](pc::Machine &m) { m.mouse().move_mickeys(0, 1); }, 21},
        {"button pressed", nullptr, [](pc::Machine &m) { m.mouse().set_buttons(pc::kLeftButton); },
         21},
        {"motion read", [](pc::Machine &m) { m.mouse().move_mickeys(4, 4); },
         [](pc::Machine &m) { (void)m.mouse().read_motion(); }, 21},
        {"key typed", nullptr,
         [](pc::Machine &m) {
             m.keyboard().push({0, 'a'});
         },
         21},
        {"key read",
         [](pc::Machine &m) {
             m.keyboard().push({0, 'a'});
         },
         [](pc::Machine &m) { (void)m.keyboard().read_char(); }, 21},
        {"extended key's scan code read",
         [](pc::Machine &m) {
             m.keyboard().push({0x4B, 0});
             (void)m.keyboard().read_char();
         },
         [](pc::Machine &m) { (void)m.keyboard().read_char(); }, 21},
        {"cursor shown", nullptr, [](pc::Machine &m) { m.mouse().show(); }, 21},
        {"colour register changed", nullptr,
         [](pc::Machine &m) { m.dac().set_register(7, 1, 2, 3); }, 21},
        {"mode set", nullptr, [](pc::Machine &m) { m.video().set_mode(pc::kMode13h, m.dac()); },
         21},
        // Display memory is compared at the end of a run: the run that saw the change is
        // thrown away and the next one, from its last poll, must be clean.
        {"pixel drawn", nullptr, [](pc::Machine &m) { m.video().memory()[12345] = 9; }, 31},
        {"same colour written again", nullptr,
         [](pc::Machine &m) { m.dac().set_register(0, 0, 0, 0); }, 16},
        {"same position set", nullptr, [](pc::Machine &m) { m.mouse().set_position(320, 100); },
         16},
    };
    for (const auto &c : cases) {
        auto m = powered_machine();
        if (c.setup) {
            c.setup(*m);
        }
        EXPECT_EQ(first_idle_poll(*m, 6, c.change), c.idle_at) << c.what;
    }
}

TEST(Idle, AKeyNothingReadsDoesNotKeepTheProgramBusy) {
    auto m = powered_machine();
    m->keyboard().push({0, 'a'});
    EXPECT_EQ(first_idle_poll(*m, 0, nullptr), pc::kIdlePolls);
    EXPECT_EQ(first_idle_poll(*m, 0, nullptr), pc::kIdlePolls);
    EXPECT_TRUE(m->keyboard().char_ready());
}

TEST(Idle, RestartAndDisable) {
    auto m = powered_machine();
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(m->idle().poll(*m, pc::kPollPointer));
    }
    m->idle().restart();
    EXPECT_EQ(first_idle_poll(*m, 0, nullptr), pc::kIdlePolls);

    m->idle().set_enabled(false);
    EXPECT_EQ(first_idle_poll(*m, 0, nullptr, 1000), 0);
    m->idle().set_enabled(true);
    EXPECT_EQ(first_idle_poll(*m, 0, nullptr), pc::kIdlePolls);
}

} // namespace
