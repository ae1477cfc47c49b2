// host/sdl/work_state.h — the palette's file, whether it changed since, and its undo states.
//
// The title ("hue13 — mine.gpl", "hue13 — untitled"), the status line's file name and mark, and
// the questions before closing all ask this one place. The palette has unsaved changes when the
// colour registers differ from what they held when the file last read or written was read or
// written (the file's content, and for a file of fewer than 256 colours the rest as they were
// beside it), or, before any file, from the start palette (a PALETTE given on the command line
// names the file then).
//
// For undo and redo the window keeps a state at the end of each change: whenever the program
// waits in its main loop with colour registers that differ from the state last kept (a drag
// released, a Dither, a Load, and the start palette first of all). Undo steps back one state, redo
// forward one; keeping a new state after an undo forgets the states ahead of it. The oldest states
// go once more than kUndoSteps steps back are kept.
#pragma once

#include "pc/dac.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace sdl_host {

class WorkState {
  public:
    using Colours = std::span<const uint8_t, pc::kDacBytes>;

    // The palette the editor starts with (the first state it waits in), once; `name` the
    // palette file it came from, if any.
    void start(Colours registers, const std::filesystem::path &name = {});
    bool started() const { return baseline_.has_value(); }
    // A file was read or written: its name and the registers just after.
    void file(const std::filesystem::path &name, Colours registers);

    const std::filesystem::path &file_name() const { return file_; }
    // The file's name as the title shows it; "untitled" before any file.
    std::string display_name() const;
    bool changed(Colours registers) const;
    // "hue13 — NAME", with " •" while changed.
    std::string title(Colours registers) const;

  private:
    std::filesystem::path file_;
    std::optional<std::array<uint8_t, pc::kDacBytes>> baseline_;
};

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
    std::size_t steps_ahead() const { return states_.empty() ? 0 : states_.size() - 1 - current_; }

  private:
    std::deque<PaletteState> states_;
    std::size_t current_ = 0;
};

} // namespace sdl_host
