// host/session/work_state.h — the palette's file, whether it changed since, and its undo states.
//
// Every host keeps one (through Session, session.h): the title ("hue13 — mine.gpl •"), the status
// line's file name and mark, and the questions before closing all ask WorkState. The palette has
// unsaved changes when the colour registers differ from what they held when the file last read or
// written was read or written (the file's content, and for a file of fewer than 256 colours the
// rest as they were beside it), or, before any file, from the start palette (a PALETTE given on the
// command line names the file then).
//
// UndoHistory keeps a state at the end of each change: whenever the program waits in its main loop
// with colour registers (or a following picture's pixels) that differ from the state last kept (a
// drag released, a Dither, a Load, and the start palette first of all). Undo steps back one state,
// redo forward one; keeping a new state after an undo forgets the states ahead of it; beyond
// kUndoSteps steps back the oldest go.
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

namespace session {

using Colours = std::span<const uint8_t, pc::kDacBytes>;

class WorkState {
  public:
    // The palette the editor starts with, once; `name` the palette file it came from, if any.
    // `part`: which part of the file the palette is, when it holds several ("bank 3 of 14").
    void start(Colours registers, const std::filesystem::path &name = {},
               const std::string &part = {});
    bool started() const { return baseline_.has_value(); }
    // A file was read or written: its name and the registers just after.
    void file(const std::filesystem::path &name, Colours registers, const std::string &part = {});

    const std::filesystem::path &file_name() const { return file_; }
    // The file's name as the title shows it, with its part ("GAME.PAL, bank 3 of 14");
    // "untitled" before any file.
    std::string display_name() const;
    bool changed(Colours registers) const;
    // "hue13 — NAME", with " •" while changed.
    std::string title(Colours registers) const;

  private:
    std::filesystem::path file_;
    std::string part_;
    std::optional<pc::Registers> baseline_;
};

inline constexpr std::size_t kUndoSteps = 1000;

// Where a picture that follows the palette (host/preview/following.h) has each of its entries:
// kept with each state, so a step back puts the picture's pixels back with the colours.
using PictureMap = std::array<uint8_t, 256>;
PictureMap picture_unmoved();

class UndoHistory {
  public:
    // Keeps `registers` (and where the picture's entries are) as the newest state when they
    // differ from the current one; true then.
    bool keep(Colours registers, const PictureMap &picture = picture_unmoved());
    // The picture's map of the current state.
    const PictureMap &picture() const;
    // Every state's map unmoved: another picture is shown, which the maps kept were not about.
    void forget_pictures();
    // The state one step back (or forward), which becomes the current one; nothing at either end.
    std::optional<pc::Registers> undo();
    std::optional<pc::Registers> redo();
    std::size_t steps_ahead() const { return states_.empty() ? 0 : states_.size() - 1 - current_; }

  private:
    std::deque<pc::Registers> states_;
    std::deque<PictureMap> pictures_; // one for each state
    std::size_t current_ = 0;
};

} // namespace session
