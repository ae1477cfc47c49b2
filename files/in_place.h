// files/in_place.h — writing a file over its own bytes without losing them.
//
// Some files must keep being the same file when they are saved: one with other hard links, one
// whose owner we could not give back, one in a folder we may not write, one that cannot be
// renamed over (a bind mount, EBUSY; another file system, EXDEV). For those the new content is
// written over the old, in this order:
// 1. the old content is read, and kept beside the file in `.hue13-old-NAME-XXXXXX` (a fresh file
//    of mode 0600, synced), where the folder lets us make one;
// 2. the new length is reserved (posix_fallocate), so a full disk fails here, before any byte
//    of the file changed;
// 3. the new content is written, cut to its length and synced; only then is the kept copy
//    removed.
// A failure in 3 writes the old content back (it fits: its bytes are already on the disk). A
// process killed in 3 leaves the file damaged and the old content in the kept copy, whose name
// says whose it is; a kill at any other moment leaves the old file or the new one (and perhaps a
// kept copy, which can be deleted).
//
// The one case that cannot be made safe: no copy can be kept (a folder we may not write, or a file
// we may write but not read). A full disk is still caught before anything changed and a failed
// write is still undone from memory (when the file could be read), but a process killed, or a
// machine that loses power, while the bytes go out leaves the file part new and part old, with
// nothing beside it.
#pragma once

#include "files/outcome.h"
#include "files/system_calls.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace files {

// The prefix of the kept copies of an in-place write's old content.
inline constexpr const char *kKeptOldPrefix = ".hue13-old-";

// Writes `content` over the file open on `fd` (read and write, or write only when it cannot be
// read), named `file`. Empty on success, else "cannot write it: ..." with the file as it was.
files::Outcome write_in_place(int fd, const std::filesystem::path &file,
                              std::span<const uint8_t> content, const SystemCalls &calls);

} // namespace files
