// tests/support/step_host.h — a host for in-process tests: a queue of input steps.
//
// Each time the program waits, the next step runs (move the pointer, press a button, type a
// key). When the steps are used up the program is ended, as a script that runs out ends it, and
// ran_out() tells so. run() runs a piece of the program against the steps on the machine as the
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

    void on_idle(pc::Machine &m) override {
        ++idles_;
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
    std::size_t steps_left() const { return steps_.size(); }
    int idles() const { return idles_; }

  private:
    std::deque<Step> steps_;
    bool ran_out_ = false;
    int idles_ = 0;
};

} // namespace test
