// host/session/cycling.h — colour cycling as every host keeps it: on or off, its pace and the
// steps its view has taken.
//
// The pace is 1 to 60 steps a second, 10 to start with; Alt+[ and Alt+] make it one step a
// second slower or faster. Each step rotates the view of the marked range one entry up
// (cycled_view in host/session/colour_tool_keys.h); the registers never change. The window
// drives the steps from its clock (advance), the page from a timer it sets to the pace (step).
#pragma once

#include "host/session/host_keys.h"

#include <algorithm>
#include <chrono>

namespace session {

class Cycling {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kStartRate = 10, kMinRate = 1, kMaxRate = 60; // steps a second

    bool on() const { return on_; }
    int rate() const { return rate_; }
    // Steps since cycling was last turned on: how far the view is rotated.
    int steps() const { return steps_; }

    // On from no step (the first one is due a period after `now`), or off.
    void set(bool on, Clock::time_point now = Clock::now()) {
        on_ = on;
        steps_ = 0;
        next_ = now + period();
    }
    // The pace as one kept from an earlier session, within 1 to 60.
    void set_rate(int rate) { rate_ = std::clamp(rate, kMinRate, kMaxRate); }
    void slower() { rate_ = std::max(kMinRate, rate_ - 1); }
    void faster() { rate_ = std::min(kMaxRate, rate_ + 1); }
    // A host key of cycling's pressed (Alt+Y, Alt+[, Alt+]): on or off (on only where
    // `can_cycle`: the host can read the marked range), slower, faster. False for any other key.
    bool press(HostKey key, bool can_cycle = true, Clock::time_point now = Clock::now()) {
        switch (key) {
        case HostKey::Cycling:
            set(!on_ && can_cycle, now);
            return true;
        case HostKey::CycleSlower:
            slower();
            return true;
        case HostKey::CycleFaster:
            faster();
            return true;
        default:
            return false;
        }
    }

    // One more step, while on (the page's timer).
    void step() { steps_ += on_ ? 1 : 0; }
    // The steps due by `now` taken, while on (the window's clock); whether any was.
    bool advance(Clock::time_point now) {
        bool took = false;
        while (on_ && next_ <= now) {
            next_ += period();
            ++steps_;
            took = true;
        }
        return took;
    }
    // When the next step is due.
    Clock::time_point next() const { return next_; }
    Clock::duration period() const {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate_;
    }

  private:
    bool on_ = false;
    int rate_ = kStartRate;
    int steps_ = 0;
    Clock::time_point next_{};
};

} // namespace session
