// host/input/input_queue.cpp — the person's input, waiting until the program is ready for it.
#include "host/input/input_queue.h"

#include "pc/machine.h"

#include <algorithm>

namespace host_input {

void InputQueue::push(const InputStep &step) {
    // Only the last step is looked at, so motion never merges across a click or a key: move,
    // buttons, move stays three steps and the click lands where it was made.
    if (!steps_.empty() && steps_.back().kind == step.kind) {
        InputStep &last = steps_.back();
        if (step.kind == InputStep::Kind::Move) {
            last = step;
            return;
        }
        if (step.kind == InputStep::Kind::Mickeys) {
            // Opposite motions can add up to 0, 0; the step stays queued and deliver_step skips
            // it.
            last.x += step.x;
            last.y += step.y;
            return;
        }
    }
    if (step.kind == InputStep::Kind::Key) {
        // The limit counts all waiting keys but turns away only repeats; a fresh press is queued
        // however many wait.
        if (step.repeat && keys_ >= pc::kKeyBufferSize) {
            return;
        }
        ++keys_;
    }
    steps_.push_back(step);
}

void InputQueue::push_front(std::span<const InputStep> steps) {
    steps_.insert(steps_.begin(), steps.begin(), steps.end());
    // deliver takes one off keys_ for each key it removes, so keys put in here must be counted
    // too. Otherwise the unsigned count would wrap below zero and push would drop every repeat.
    keys_ +=
        static_cast<std::size_t>(std::count_if(steps.begin(), steps.end(), [](const InputStep &s) {
            return s.kind == InputStep::Kind::Key;
        }));
}

void InputQueue::drop_trailing_moves() {
    while (!steps_.empty() && steps_.back().kind == InputStep::Kind::Move) {
        steps_.pop_back();
    }
}

bool InputQueue::has_mickeys() const {
    return std::any_of(steps_.begin(), steps_.end(),
                       [](const InputStep &s) { return s.kind == InputStep::Kind::Mickeys; });
}

bool InputQueue::holds_pointer(const pc::Machine &machine, uint8_t buttons, bool held) const {
    // A drag begins only once the driver has been told of the press, and ends as soon as the
    // device reports no button, even if the release is still queued. The second condition then
    // keeps a held pointer until the queued mickeys are gone.
    const bool drag = machine.mouse().visibility() < 0 && delivered_buttons_ != 0 && buttons != 0;
    return drag || (held && has_mickeys());
}

std::optional<uint64_t> InputQueue::take_host_step() {
    if (steps_.empty() || !steps_.front().hosts_own()) {
        return std::nullopt;
    }
    const uint64_t token = steps_.front().token;
    steps_.pop_front();
    return token;
}

// Stops after one step that counts, so the program can react before the next. False means the
// queue is empty or a host step is in front; that step blocks everything behind it until
// take_host_step removes it.
bool InputQueue::deliver(pc::Machine &machine, Recorder &recorder) {
    while (!steps_.empty()) {
        const InputStep step = steps_.front();
        if (step.hosts_own()) {
            return false; // the host's, taken by take_host_step
        }
        // The step was copied above because this destroys the queued one. It leaves the queue
        // whether or not it changes anything.
        steps_.pop_front();
        if (step.kind == InputStep::Kind::Key) {
            --keys_;
        }
        if (deliver_step(step, machine, recorder)) {
            return true;
        }
    }
    return false;
}

bool InputQueue::deliver_step(const InputStep &step, pc::Machine &machine, Recorder &recorder) {
    pc::MouseDriver &mouse = machine.mouse();
    switch (step.kind) {
    case InputStep::Kind::Move:
        // The program sees screen pixels (driver x / 2), so a move within the pixel the pointer
        // is on changes nothing it could tell.
        if ((mouse.x() >> 1) == step.x && mouse.y() == step.y) {
            return false;
        }
        // The driver counts two units across for each screen pixel but one down, so pixel 160, 100
        // becomes 320, 100.
        mouse.move_to(static_cast<int16_t>(2 * step.x), static_cast<int16_t>(step.y));
        recorder.move(step.x, step.y);
        return true;
    case InputStep::Kind::Mickeys:
        if (step.x == 0 && step.y == 0) {
            return false;
        }
        mouse.move_mickeys(step.x, step.y);
        recorder.mickeys(step.x, step.y);
        return true;
    case InputStep::Kind::Buttons:
        if (step.buttons == delivered_buttons_) {
            return false;
        }
        // The recorder needs the old and the new buttons, so it is called before
        // delivered_buttons_ is overwritten.
        recorder.buttons(delivered_buttons_, step.buttons);
        mouse.set_buttons(step.buttons);
        delivered_buttons_ = step.buttons;
        return true;
    case InputStep::Kind::Key:
        // A full buffer drops the key, as the BIOS does; the script host drops it the same way,
        // so a replay need not see it.
        if (machine.keyboard().push(step.key)) {
            recorder.key(step.key);
        }
        // A dropped key also counts as delivered, which ends this call; the keys behind it are not
        // poured into the same full buffer.
        return true;
    case InputStep::Kind::Host:
        return false;
    }
    return false;
}

} // namespace host_input
