// host/input/pointer.cpp — the person's pointer and its buttons as input steps.
#include "host/input/pointer.h"

namespace host_input {

void Pointer::moved(InputQueue &queue, const Layout &layout, int x, int y) const {
    if (layout.valid()) {
        const ScreenPoint p = layout.screen_at(x, y);
        queue.push(InputStep::move(p.x, p.y));
    }
}

void Pointer::motion(InputQueue &queue, const Layout &layout, int dx, int dy) {
    if (!layout.valid()) {
        return;
    }
    // 2 mickeys per screen pixel, the fractions kept for the next motion.
    const MickeyAccumulator::Whole whole = mickeys_.add(dx, dy, layout);
    if (whole.dx != 0 || whole.dy != 0) {
        queue.push(InputStep::mickeys(whole.dx, whole.dy));
    }
}

void Pointer::button(InputQueue &queue, uint8_t bit, bool down, const Layout *at, int x, int y) {
    held_ = down ? static_cast<uint8_t>(held_ | bit) : static_cast<uint8_t>(held_ & ~bit);
    if (at != nullptr) {
        moved(queue, *at, x, y);
    }
    queue.push(InputStep::held(held_));
}

} // namespace host_input
