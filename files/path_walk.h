// files/path_walk.h — reaching the folder a name is in, one name at a time, as the kernel would
// let us.
//
// The careful writer puts the new file beside the one a name leads to, so it follows links itself
// and keeps the kernel's rules for them here. The walk opens each folder on the way relative to
// the one before (openat, O_PATH with O_NOFOLLOW) and holds it open: a name judged is never looked
// up again by its path, so nobody can swap a folder or a link for another between the judging and
// the use. A link is opened itself, its owner read from that open link and its text read from it
// (readlinkat on the descriptor), so the text judged is the text followed.
// - In a sticky folder anyone may write to (/tmp, a shared drop folder), a link is followed only
//   when it belongs to the saving user or to the folder's owner (fs.protected_symlinks), and so is
//   a regular file or a pipe there written (fs.protected_regular, fs.protected_fifos): another
//   user's must not turn our save into a write of one of our own files, or a write into theirs.
//   The rule holds for every link on the way, the folders' links as well as the last name's, and
//   whatever the kernel itself is set to.
// - A link in /proc (`/proc/PID/fd/N`, reached from `/dev/stdout`, `/dev/fd/N`) names an open
//   descriptor, not a path: its text ("pipe:[123]", or a file's name that may no longer be true)
//   is never followed; the walk stops there and the name is written as a stream.
// - A link's text is read whole, however long; each name in it is at most 255 bytes, but the
//   path as a whole has no limit of its own (a long path is walked one folder at a time).
#pragma once

#include "files/descriptor.h"
#include "files/system_calls.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace files {

struct Reached {
    Descriptor folder;           // the folder `name` is in (O_PATH), when reached
    std::string name;            // the last name, in `folder`
    std::filesystem::path shown; // where the name leads, as a path for messages
    bool exists = false;         // `judged` is the entry there (never a link but for a descriptor)
    struct stat judged {};
    bool descriptor = false; // `name` is a /proc link to an open descriptor
    int error_number = 0;    // not 0: the walk failed (a folder missing, a loop of links, ...)
    std::string refusal;     // not empty: a link or a file we may not follow or write, and why
};

// Walks `path` to its last name. The walk's own lookups of names go through `calls.openat`.
Reached reach(const std::filesystem::path &path, const SystemCalls &calls);

// Why the entry `entry` (a link, a regular file or a pipe) in the folder `folder` may not be
// followed or written, under the shared-folder rule above; empty when it may. `shown` names it.
std::string shared_folder_refusal(const struct stat &folder, const struct stat &entry,
                                  const std::filesystem::path &shown);

} // namespace files
