// host/input/input_queue.h — the person's input, waiting until the program is ready for it.
//
// A host (the window, the web page) collects input as it happens and hands it to the PC one step at
// a time, each when the program waits, in the steps the script host uses: a pointer move (screen
// pixels), a relative motion (mickeys), a change of the buttons held, a key. So no click is lost
// between two polls, and writing each delivered step as its script line (recorder.h) gives a script
// that replays to the same screen. Consecutive motions with no other step between them become one
// step. A step that would change nothing (a move to the pixel the pointer is on, as the real
// pointer reports after it was warped there) is skipped, and not recorded.
#pragma once

#include "host/input/recorder.h"
#include "pc/keyboard.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>

namespace pc {
class Machine;
}

namespace host_input {

struct InputStep {
    // Host is a step of the host's own (a command of the session desk, host/session/desk.h, named
    // by its token): the queue keeps it in its place among the person's steps, so it acts on what
    // came before it, but never delivers it to the PC.
    enum class Kind { Move, Mickeys, Buttons, Key, Host };
    Kind kind = Kind::Move;
    int x = 0, y = 0;    // Move: screen pixel; Mickeys: the counts
    uint8_t buttons = 0; // Buttons: every button held after the change
    pc::Keystroke key{}; // Key
    bool repeat = false; // Key: a typematic repeat
    uint64_t token = 0;  // Host: which of the host's steps

    static InputStep move(int x, int y) { return {Kind::Move, x, y}; }
    static InputStep mickeys(int dx, int dy) { return {Kind::Mickeys, dx, dy}; }
    static InputStep held(uint8_t buttons) { return {Kind::Buttons, 0, 0, buttons}; }
    static InputStep typed(pc::Keystroke key, bool repeat = false) {
        return {Kind::Key, 0, 0, 0, key, repeat};
    }
    static InputStep host(uint64_t token) { return {Kind::Host, 0, 0, 0, {}, false, token}; }
    bool hosts_own() const { return kind == Kind::Host; }
};

class InputQueue {
  public:
    // Queues a step. A move replaces a move just before it and mickeys add to mickeys just
    // before them. A typematic repeat is dropped while as many keys wait here as the BIOS
    // buffer holds, so a held key does not run on long after it was let go.
    void push(const InputStep &step);
    // Puts `steps` before every step queued, in their order (a host's own step that acts as the
    // person would, as soon as it runs).
    void push_front(std::span<const InputStep> steps);
    // Forgets the pointer moves queued after the last other step: the real pointer was warped
    // and reports its new place next, so where it was before no longer counts.
    void drop_trailing_moves();

    // Delivers the first step that changes something to the machine (and to the recorder),
    // skipping those that would not; false when none was left before a step of the host's own.
    bool deliver(pc::Machine &machine, Recorder &recorder);
    // The token of the host's own step at the front, taken from the queue; nothing when another
    // is there.
    std::optional<uint64_t> take_host_step();

    bool empty() const { return steps_.empty(); }
    std::size_t size() const { return steps_.size(); }
    bool has_mickeys() const;
    const std::deque<InputStep> &steps() const { return steps_; }
    // The buttons as the driver has been told (the device may hold others by now).
    uint8_t delivered_buttons() const { return delivered_buttons_; }
    // Whether the pointer is to be held in the window or page now (relative motion): while the
    // cursor is hidden and a button is held, a drag, so that it never stops at an edge; once
    // held, only after the motion made in it has reached the driver is it let go. `held`: as it
    // is now; `buttons`: as the device holds them.
    bool holds_pointer(const pc::Machine &machine, uint8_t buttons, bool held) const;

  private:
    bool deliver_step(const InputStep &step, pc::Machine &machine, Recorder &recorder);

    std::deque<InputStep> steps_;
    std::size_t keys_ = 0; // Key steps in steps_
    uint8_t delivered_buttons_ = 0;
};

} // namespace host_input
