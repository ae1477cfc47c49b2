// host/remembered.h — the settings and recent files of a window run (host/settings/settings.h).
//
// A window run reads the settings when it starts, under what the command line says, and writes
// back what the person changed when it ends; each palette or picture it opens goes first in the
// recent files. A script run (--script) and a run with --no-settings neither read nor write
// them, so a script does the same wherever it runs. Problems go to standard error, one line
// each, and the run goes on: a settings file that cannot be read is ignored and never written.
#pragma once

#include "host/options.h"
#include "host/settings/settings.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <utility>
#include <vector>

namespace host {

class Remembered {
  public:
    // The settings of `folder` (settings::config_folder() in hue13), unless the options keep
    // this run from them.
    Remembered(const Options &options, std::filesystem::path folder, std::ostream &err);

    bool active() const { return active_; }
    // The settings the command line does not give, put into `options`.
    void apply(Options &options) const;
    int cycling_rate() const { return values_.cycling_rate.value_or(0); }
    std::optional<std::pair<int, int>> preview_place() const { return values_.preview_place; }

    // A palette or picture the run opened (a start-up file is none).
    void opened(const std::filesystem::path &file);
    // The recent files as they are now, newest first (none when the file cannot be read).
    std::vector<std::filesystem::path> recent_files() const;
    // What the person changed, written into the settings.
    void keep(const settings::Values &changed);

  private:
    void say(const std::string &problem);

    bool active_ = false;
    bool writable_ = true;
    std::filesystem::path folder_;
    settings::Values values_;
    std::ostream &err_;
    bool told_recent_ = false; // a recent file that cannot be written is said once
};

// `hue13 --recent`: the recent files on `out`, newest first; 0, or 1 when the file cannot be
// read (said on `err`).
int print_recent(const Options &options, const std::filesystem::path &folder, std::ostream &out,
                 std::ostream &err);

} // namespace host
