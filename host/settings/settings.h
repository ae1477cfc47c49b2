// host/settings/settings.h — what hue13 remembers between two starts: the settings the person
// changed and the files recently opened.
//
// Both live in hue13's folder of the person's configuration, $XDG_CONFIG_HOME/hue13/ (without
// XDG_CONFIG_HOME, or with one that is not an absolute path, ~/.config/hue13/):
// - `settings`: one `name = value` line a setting, `#` starting a comment. hue13 writes only the
//   settings the person changed while it ran (a key in the window: steady screens, the cycling
//   rate; a resized window: the scale; a moved preview: its place), each in its own line, and
//   keeps every other line of the file as it was, comments, unknown names and lines it cannot
//   read among them: a file edited by hand stays the person's.
// - `recent`: the palettes and pictures recently opened, newest first, one absolute path a line,
//   at most kMaxRecent. A path with a line break or another control character is never
//   recorded, so every line is one whole path that is safe to print.
// A setting given on the command line wins over the file for that run. A file that cannot be
// read, or a line of it that is not a setting hue13 knows with a value it takes, is reported and
// ignored: hue13 starts all the same, and a settings file it could not read is never written
// over. Both are written with the careful writer (files/careful_file.h).
#pragma once

#include "files/outcome.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace settings {

inline constexpr std::size_t kMaxRecent = 20;
inline constexpr int kMinCyclingRate = 1, kMaxCyclingRate = 60;
inline constexpr int kMinScale = 1, kMaxScale = 32;

// The settings a file holds, or a run changed; an empty one: not set.
struct Values {
    std::optional<bool> steady_screens;
    std::optional<int> scale;
    std::optional<bool> aspect;
    std::optional<int> cycling_rate;                  // steps a second
    std::optional<std::pair<int, int>> preview_place; // the preview window's x and y
    bool operator==(const Values &) const = default;
};

// hue13's configuration folder from the environment's XDG_CONFIG_HOME and HOME (either may be
// null); empty when neither gives an absolute path.
std::filesystem::path config_folder(const char *xdg_config_home, const char *home);
// The same from the process's environment.
std::filesystem::path config_folder();

struct Read {
    Values values;
    // What was wrong, one line each ("FILE: cannot open it: ...", "FILE:3: scale '0' is out of
    // range 1..32"); the values of the lines that were right are kept.
    std::vector<std::string> problems;
    bool readable = true; // false: the file is there but could not be read; never write it
};

// The settings of `folder`/settings; none when there is no file.
Read read_settings(const std::filesystem::path &folder);

// Writes `changed` into `folder`/settings (made, with the folder, when missing), every other
// line kept; the reason on failure ("FILE: ..."). Nothing is written when nothing changed.
files::Outcome write_settings(const std::filesystem::path &folder, const Values &changed);

// The settings file's text with `changed` written into `text` (kept lines and order as said).
std::string merged_settings(const std::string &text, const Values &changed);
// The settings in `text` and what is wrong in it, each problem after "NAME:LINE: ".
Read parse_settings(const std::string &text, const std::string &name);

// The recent files of `folder`, newest first; a file that cannot be read gives none, with the
// problem in `problem`.
std::vector<std::filesystem::path> read_recent(const std::filesystem::path &folder,
                                               std::string *problem = nullptr);
// Puts `file` (made absolute) first in `folder`/recent, once, kMaxRecent at most (a path not
// to keep is left out, which is no failure); the reason on failure ("FILE: ...").
files::Outcome add_recent(const std::filesystem::path &folder, const std::filesystem::path &file);

} // namespace settings
