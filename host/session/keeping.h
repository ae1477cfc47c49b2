// host/session/keeping.h — what a run keeps for the next: the files it opened and the settings
// the person changed.
//
// A host whose runs keep settings (the window; the executable reads and writes them,
// host/settings/settings.h) tells two things. Each palette or picture file the run opens, for the
// recent files: the files it started with once the person sees them, each file the program read
// or wrote (the disk's last file, at the program's wait), a picture opened from outside once it
// shows. And once, at the end, what the person changed while it ran, each against what the run
// started with: steady screens and the cycling rate (a key), the window's scale (a resize) and
// the preview's place (a move).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace pc {
class Machine;
}

namespace session {

// What a run started with, or ended with.
struct Kept {
    bool steady_screens = false;
    int cycling_rate = 0;     // steps a second; 0: cycling's own
    std::optional<int> scale; // the window's; none: it never showed (or went full screen)
    std::optional<std::pair<int, int>> preview_place; // none: no preview
};

// What the person changed: each empty unless it changed.
struct Changes {
    std::optional<bool> steady_screens;
    std::optional<int> scale;
    std::optional<int> cycling_rate;
    std::optional<std::pair<int, int>> preview_place;
};

Changes changes_between(const Kept &started, const Kept &ended);

class Keeping {
  public:
    using Opened = std::function<void(const std::string &)>;
    explicit Keeping(Opened opened = {}) : opened_(std::move(opened)) {}

    // A palette or picture file opened (none when `file` is empty).
    void opened(const std::filesystem::path &file) const;
    // At the program's wait: the file it read or wrote since the last one told, if any.
    void waited(const pc::Machine &machine);

  private:
    Opened opened_;
    uint64_t told_ = 0; // the disk's serial of the file last told
};

} // namespace session
