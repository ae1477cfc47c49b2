// files/link_walk.h — where a name leads, its symbolic links followed as the kernel would let us.
//
// The careful writer reads links itself (it puts the new file beside the one a link names), so
// the kernel never follows them for it and its rules for links must be kept here:
// - In a sticky folder anyone may write to (/tmp, a shared drop folder), a link is followed only
//   when it belongs to the saving user or to the folder's owner: a link another user planted
//   there must not turn our save into a write of our own file (fs.protected_symlinks).
// - A link in /proc (`/proc/PID/fd/N`, reached from `/dev/stdout`, `/dev/fd/N`) names an open
//   descriptor, not a path: its text ("pipe:[123]", or a file's name that may no longer be true)
//   is never followed; the walk stops there and the name is written as a stream.
// - A link's text is read whole, however long: it is never cut to the size the link reports.
#pragma once

#include <filesystem>
#include <string>

namespace files {

struct Walk {
    std::filesystem::path file; // where the name leads (a name with no file yet, or a /proc link)
    bool descriptor = false;    // `file` is a /proc link to an open descriptor
    int error_number = 0;       // not 0: a link cannot be read, or the links loop
    std::string refusal;        // not empty: a link we may not follow, and why
};

Walk walk_links(const std::filesystem::path &path);

// The folder a file is in ("." for a bare name).
std::filesystem::path folder_of(const std::filesystem::path &file);

} // namespace files
