// pc/idle.cpp — telling when the program is waiting for input.
#include "pc/idle.h"

#include "pc/machine.h"

#include <algorithm>

namespace pc {

IdleDetector::InputState IdleDetector::capture(const Machine &machine) {
    const MouseDriver &mouse = machine.mouse();
    const MotionCounts motion = mouse.pending_motion();
    return InputState{
        .x = mouse.x(),
        .y = mouse.y(),
        .buttons = mouse.buttons(),
        .mdx = motion.dx,
        .mdy = motion.dy,
        .visibility = mouse.visibility(),
        .keys = machine.keyboard().waiting(),
        .scan_pending = machine.keyboard().scan_pending(),
        .mode = machine.video().mode(),
        .dac_generation = machine.dac().generation(),
    };
}

bool IdleDetector::poll(const Machine &machine, PollKind kind) {
    if (!enabled_) {
        polls_ = 0;
        return false;
    }
    const InputState now = capture(machine);
    const auto pixels = machine.video().pixels();
    // The screen is copied only when a run starts and compared only when it completes, so a
    // program that polls in a tight loop pays for it once every kIdlePolls polls.
    const auto start_run = [&] {
        state_ = now;
        screen_.assign(pixels.begin(), pixels.end());
        polls_ = 1;
        kinds_ = kind;
    };
    if (polls_ == 0 || now != state_) {
        start_run();
        return false;
    }
    kinds_ |= kind;
    if (++polls_ < kIdlePolls) {
        return false;
    }
    if (!std::equal(pixels.begin(), pixels.end(), screen_.begin(), screen_.end())) {
        start_run();
        return false;
    }
    polls_ = 0;
    last_wait_kinds_ = kinds_;
    return true;
}

} // namespace pc
