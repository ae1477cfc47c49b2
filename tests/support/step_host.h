// tests/support/step_host.h — a host for in-process tests: a queue of input steps.
//
// Each time the program waits, the next step runs (move the pointer, press a button, type a
// key). When the steps are used up the program is ended, as a script that runs out ends it, and
// ran_out() tells so. A program that polls on without ever waiting is ended too, after a budget
// of polls since its last step, and over_budget() tells so: a test then fails instead of
// hanging. run() runs a piece of the program against the steps on the machine as the
// test left it (power it on in the fixture first, then set up fonts or screens).
#pragma once

#include "pc/machine.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace test {

class StepHost : public pc::HostLink {
  public:
    using Step = std::function<void(pc::Machine &)>;

    StepHost &then(Step step) {
        steps_.push_back(std::move(step));
        return *this;
    }
    // Screen pixels; driver x = 2X, counters grow by the mickeys of that motion.
    StepHost &move(int x, int y) {
        return then([x, y](pc::Machine &m) {
            m.mouse().move_to(static_cast<int16_t>(2 * x), static_cast<int16_t>(y));
        });
    }
    StepHost &mickeys(int dx, int dy) {
        return then([dx, dy](pc::Machine &m) { m.mouse().move_mickeys(dx, dy); });
    }
    StepHost &press(uint8_t bits = pc::kLeftButton) {
        return then([bits](pc::Machine &m) {
            m.mouse().set_buttons(static_cast<uint8_t>(m.mouse().buttons() | bits));
        });
    }
    StepHost &release(uint8_t bits = pc::kLeftButton) {
        return then([bits](pc::Machine &m) {
            m.mouse().set_buttons(static_cast<uint8_t>(m.mouse().buttons() & ~bits));
        });
    }
    StepHost &click(int x, int y, uint8_t bits = pc::kLeftButton) {
        return move(x, y).press(bits).release(bits);
    }
    // A character key (code as DOS delivers it).
    StepHost &key(uint8_t code) {
        return then([code](pc::Machine &m) { m.keyboard().push({0, code}); });
    }
    // An extended key: 0 and then the scan code.
    StepHost &extended(uint8_t scan) {
        return then([scan](pc::Machine &m) { m.keyboard().push({scan, 0}); });
    }
    StepHost &type(const std::string &text) {
        for (unsigned char c : text) {
            key(c);
        }
        return *this;
    }

    // Polls allowed after a step before the program is taken to loop for ever.
    static constexpr long kPollBudget = 2'000'000;

    void on_poll(pc::Machine &) override {
        if (++polls_since_step_ > kPollBudget) {
            over_budget_ = true;
            throw pc::ProgramEnd{};
        }
    }
    void on_idle(pc::Machine &m) override {
        ++idles_;
        polls_since_step_ = 0;
        if (steps_.empty()) {
            ran_out_ = true;
            throw pc::ProgramEnd{};
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(m);
    }

    // True when the piece returned by itself, false when the steps ran out first (the machine
    // then released every heap block and set the mode in force before the run again).
    bool run(const std::function<void()> &piece) { return pc::run_program(*this, piece); }

    bool ran_out() const { return ran_out_; }
    bool over_budget() const { return over_budget_; }
    // Why a piece that should have returned did not, for a test's failure message.
    std::string why_not_returned() const {
        if (over_budget_) {
            return "it polled " + std::to_string(kPollBudget) +
                   " times after its last step without waiting for input";
        }
        return "it still waited when its steps ran out (" + std::to_string(idles_) + " waits)";
    }
    std::size_t steps_left() const { return steps_.size(); }
    int idles() const { return idles_; }

  private:
    std::deque<Step> steps_;
    bool ran_out_ = false;
    bool over_budget_ = false;
    long polls_since_step_ = 0;
    int idles_ = 0;
};

} // namespace test
