// pc/idle.h — telling when the program is waiting for input.
//
// The program has no timers: when it polls its input services again and again and nothing
// changes, nothing can change until input arrives. A run of polls starts with a snapshot of what
// the user can see (mode, display memory, DAC, cursor visibility and position) and of the input
// state (pointer, buttons, motion counters, keyboard buffer). When 16 polls in a row find both as
// they were at the first, the program is idle. Any input delivered, any key read, any motion
// counted or any visible change starts a new run. A key that waits unread changes nothing after
// it arrived, so it does not keep the program busy.
//
// The detector also tells how the program waited: which input services the run polled. The
// editor's main loop waits polling the pointer and its buttons alone, with no button held and
// the cursor shown; a dialog polls the keyboard too, and a drag the motion counters with a
// button held. So a host can tell the main loop's wait from any other (waits_on_pointer_alone).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pc {

class Machine;

inline constexpr int kIdlePolls = 16;

// The kinds of input service a poll is, as bits.
enum PollKind : uint8_t {
    kPollPointer = 1,  // INT 33h 03h: position and buttons
    kPollMotion = 2,   // INT 33h 0Bh: the motion counters
    kPollKeyboard = 4, // DOS character input and status, the shift flags, port 60h
};

class IdleDetector {
  public:
    // Counts one poll; true when this poll completes a run of kIdlePolls unchanged polls
    // (the run then starts again, so a program that stays idle is reported every 16 polls).
    bool poll(const Machine &machine, PollKind kind);
    // Forget the current run (after the host delivered input, for instance).
    void restart() { polls_ = 0; }
    int polls_in_run() const { return polls_; }
    // For benchmarks: never report idle.
    void set_enabled(bool enabled) { enabled_ = enabled; }
    // The kinds of poll (PollKind bits) of the last run that found the program idle.
    uint8_t last_wait_kinds() const { return last_wait_kinds_; }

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
    uint8_t kinds_ = 0; // of the current run
    uint8_t last_wait_kinds_ = 0;
    bool enabled_ = true;
    InputState state_{};
    std::vector<uint8_t> screen_; // display memory at the first poll of the run
};

} // namespace pc
