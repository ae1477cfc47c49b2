// host/sdl/work_state.h — which file the palette belongs to, and whether it has changed since.
//
// The title ("hue13 — mine.gpl", "hue13 — untitled"), the status line's file name and mark, and
// the questions before closing all ask this one place. The palette has unsaved changes when the
// colour registers differ from the content of the file last read or written, or, before any
// file, from the start palette.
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

    // The palette the editor starts with (the first state it waits in), once.
    void start(Colours registers);
    bool started() const { return baseline_.has_value(); }
    // A file was read or written: its name and what it held, as the registers take it.
    void file(const std::filesystem::path &name, Colours content);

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
