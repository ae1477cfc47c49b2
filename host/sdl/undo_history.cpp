// host/sdl/undo_history.cpp — the palette states the window can go back and forth between.
#include "host/sdl/undo_history.h"

#include <algorithm>

namespace sdl_host {

bool UndoHistory::keep(std::span<const uint8_t, pc::kDacBytes> registers) {
    if (!states_.empty() && std::equal(registers.begin(), registers.end(), current().begin())) {
        return false;
    }
    if (!states_.empty()) {
        states_.resize(current_ + 1); // what was ahead of the current state is gone
    }
    PaletteState &state = states_.emplace_back();
    std::copy(registers.begin(), registers.end(), state.begin());
    if (states_.size() > kUndoSteps + 1) {
        states_.pop_front();
    }
    current_ = states_.size() - 1;
    return true;
}

std::optional<PaletteState> UndoHistory::undo() {
    if (current_ == 0 || states_.empty()) {
        return std::nullopt;
    }
    return states_[--current_];
}

std::optional<PaletteState> UndoHistory::redo() {
    if (states_.empty() || current_ + 1 >= states_.size()) {
        return std::nullopt;
    }
    return states_[++current_];
}

} // namespace sdl_host
