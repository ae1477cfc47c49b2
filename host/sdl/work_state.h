// host/sdl/work_state.h — which file the palette belongs to, and whether it has changed since.
//
// The title ("hue13 — mine.gpl", "hue13 — untitled"), the status line's file name and mark, and
// the questions before closing all ask this one place. The palette has unsaved changes when the
// colour registers differ from what they held when the file last read or written was read or
// written (the file's content, and for a file of fewer than 256 colours the rest as they were
// beside it), or, before any file, from the start palette (a PALETTE given on the command line
// names the file then).
#pragma once

#include "pc/dac.h"

#include <array>
#include <cstdint>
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

} // namespace sdl_host
