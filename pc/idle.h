// pc/idle.h — telling when the program is waiting for input.
//
// The program has no timers: when it polls its input services again and again and nothing
// changes, nothing can change until input arrives. A run of polls starts with a snapshot of what
// the user can see (mode, display memory, DAC, cursor visibility and position) and of the input
// state (pointer, buttons, motion counters, keyboard buffer). When 16 polls in a row find both as
// they were at the first, the program is idle. Any input delivered, any key read, any motion
// counted or any visible change starts a new run. A key that waits unread changes nothing after
// it arrived, so it does not keep the program busy.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pc {

class Machine;

inline constexpr int kIdlePolls = 16;

class IdleDetector {
  public:
    // Counts one poll; true when this poll completes a run of kIdlePolls unchanged polls
    // (the run then starts again, so a program that stays idle is reported every 16 polls).
    bool poll(const Machine &machine);
    // Forget the current run (after the host delivered input, for instance).
    void restart() { polls_ = 0; }
    int polls_in_run() const { return polls_; }
    // For benchmarks: never report idle.
    void set_enabled(bool enabled) { enabled_ = enabled; }

  private:
    struct InputState {
        int16_t x, y;
        uint16_t buttons;
        int16_t mdx, mdy, visibility;
        std::size_t keys;
        bool scan_pending;
        uint8_t mode;
        uint64_t dac_generation;
        bool operator==(const InputState &) const = default;
    };
    static InputState capture(const Machine &machine);

    int polls_ = 0;
    bool enabled_ = true;
    InputState state_{};
    std::vector<uint8_t> screen_; // display memory at the first poll of the run
};

} // namespace pc
