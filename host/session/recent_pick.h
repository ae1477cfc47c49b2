// host/session/recent_pick.h — the recent files on the status line, to pick one (Ctrl+O).
//
// The list shows the first nine recent files, newest first, by their names, in the status line's
// whole width ("recent:  1 sky.gpl  2 game.pal"); while it is open every key is its: a digit
// opens that file (open_file.h: a palette through Load, a picture in the preview), any other
// key, Esc among them, leaves it.
#pragma once

#include "host/session/dos_keys.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace session {

class RecentPick {
  public:
    static constexpr std::size_t kOffered = 9;

    // Opens the list on `files` (newest first); false, and closed, when there are none.
    bool open(std::vector<std::filesystem::path> files);
    bool is_open() const { return !files_.empty(); }
    void close() { files_.clear(); }
    // A key while the list is open: the file its digit names, or nothing; the list closes.
    std::optional<std::filesystem::path> key(Key key);
    // The status line's words while it is open.
    std::string words() const;

  private:
    std::vector<std::filesystem::path> files_;
};

} // namespace session
