// host/sdl/undo_history.h — the palette states the window can go back and forth between.
//
// The window keeps a state at the end of each change: whenever the program waits in its main
// loop with colour registers that differ from the state last kept (a drag released, a Dither,
// a Load, and the start palette first of all). Undo steps back one state, redo forward one;
// keeping a new state after an undo forgets the states ahead of it. The oldest states go once
// more than kUndoSteps steps back are kept.
#pragma once

#include "pc/dac.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>

namespace sdl_host {

inline constexpr std::size_t kUndoSteps = 1000;

using PaletteState = std::array<uint8_t, pc::kDacBytes>;

class UndoHistory {
  public:
    // Keeps `registers` as the newest state when they differ from the current one; true then.
    bool keep(std::span<const uint8_t, pc::kDacBytes> registers);
    // The state one step back (or forward), which becomes the current one; nothing at either end.
    std::optional<PaletteState> undo();
    std::optional<PaletteState> redo();

    bool empty() const { return states_.empty(); }
    const PaletteState &current() const { return states_[current_]; }
    std::size_t steps_back() const { return current_; }
    std::size_t steps_ahead() const { return states_.empty() ? 0 : states_.size() - 1 - current_; }

  private:
    std::deque<PaletteState> states_;
    std::size_t current_ = 0;
};

} // namespace sdl_host
