// host/input/pointer.h — the person's pointer and its buttons as input steps.
//
// A host that maps a mouse (the window, the page) gives each event here. A pointer over the
// picture is a move to the screen pixel under it (layout.h). During a drag that holds the pointer
// (InputQueue::holds_pointer: the window's relative mode, the page's pointer lock) its motion
// goes as whole mickeys, the fractions kept for the next motion; a drag's start forgets them. A
// button pressed or released outside a drag lands where it was, even where no motion reported
// that place; in a drag it lands where the driver's pointer is.
#pragma once

#include "host/input/input_queue.h"
#include "host/input/layout.h"

#include <cstdint>

namespace host_input {

class Pointer {
  public:
    // The pointer at a window position, outside a drag.
    void moved(InputQueue &queue, const Layout &layout, int x, int y) const;
    // Motion in window units during a drag.
    void motion(InputQueue &queue, const Layout &layout, int dx, int dy);
    // A button (pc::kLeftButton, ...) pressed or released: at a window position of `at`, or, with
    // none (a drag), where the driver's pointer is.
    void button(InputQueue &queue, uint8_t bit, bool down, const Layout *at, int x, int y);
    // The buttons held, as the device holds them now.
    uint8_t held() const { return held_; }
    void start_drag() { mickeys_.clear(); }

  private:
    uint8_t held_ = 0;
    MickeyAccumulator mickeys_;
};

} // namespace host_input
