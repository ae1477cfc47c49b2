// host/script/script_host.h — `--script FILE`: the headless host from the file to the exit status.
//
// Reads the script line by line and parses it before the program starts (a bad line is reported
// as `FILE:LINE: what is wrong`, status 2; so is a line over kMaxLineBytes or a script over
// kMaxScriptLines lines or kMaxScriptBytes bytes, which stops the reading there: an endless input
// is refused, not loaded whole, and nothing runs), powers the machine on, and runs the program
// against it. A UTF-8 byte-order mark at the start is skipped; control bytes of the script
// quoted in a message are shown escaped (files/printable.h).
#pragma once

#include "host/preview/picture.h"
#include "host/session/desk.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>

namespace script {

inline constexpr std::size_t kMaxLineBytes = 4096;
// A script's bounds: far beyond an hour's recording (a line for every move), and what a parsed
// script holds in memory stays in the low hundreds of megabytes.
inline constexpr std::size_t kMaxScriptLines = 1'000'000;
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;

// `entry` is the program's main. State lines go to `out`, messages to `err`; FILE is named in
// messages as given. `picture` (--preview) is what `preview` lines colour; without one a script
// holding a preview line is refused. `bridge` is how the session desk's commands (the colour
// tools, undo, redo, save) reach the program (host/program_bridge.h); without it a script holding
// such a line is refused. `picture_file` is the picture's own file (a palette saved over it keeps
// the picture's pixels where the tools moved them, session.h). `start_file` is the PALETTE the
// colours started in: the file a `save` writes before any Load or Save as. Returns the exit
// status (see runner.h).
int run_script_file(const std::filesystem::path &file, const std::function<void()> &entry,
                    std::ostream &out, std::ostream &err, const preview::Picture *picture = nullptr,
                    session::Bridge bridge = {}, const std::filesystem::path &picture_file = {},
                    const std::filesystem::path &start_file = {});

} // namespace script
