// files/in_place.h — writing a file over its own bytes without losing them.
//
// Some files must keep being the same file when they are saved: one with other hard links, one
// whose owner we could not give back, one in a folder we may not write or that has no room for a
// fresh file, one that cannot be renamed over (a bind mount, EBUSY; another file system, EXDEV).
// For those the new content is written over the old, in this order:
// 1. the old content is copied beside the file, chunk by chunk with its holes kept as holes,
//    into a fresh file of mode 0600 named `.hue13-XXXXXX` (an unfinished write, as any), synced,
//    and only then renamed `.hue13-old-NAME-XXXXXX`: a copy under that name is always whole;
// 2. the new length is reserved (posix_fallocate), so a full disk fails here, before any byte
//    of the file changed;
// 3. the new content is written and synced, then the file cut to its length and synced again;
//    only then is the kept copy removed. Set-id bits the write cleared are set again where the
//    file is the user's own.
// A failure in 3 writes the old content back from the copy (it fits: its bytes were on the disk),
// chunk by chunk again. A process killed in 3 leaves the file damaged and the old content in the
// kept copy, whose name says whose it is; a kill at any other moment leaves the old file or the
// new one (and perhaps a `.hue13-` file or a kept copy, which can be deleted). Memory: the new
// content, and one chunk; never the old file, however large.
//
// The one case that cannot be made safe: no copy can be kept (a folder we may not write, a file
// on another disk than its full folder, a file we may write but not read). A full disk is still
// caught before anything changed and a failed write is still undone (from the old bytes the new
// content covers, held in memory, when the file could be read), but a process killed, or a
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
// read), named `name` in the folder open on `folder` and shown as `shown` in messages. Empty on
// success, else "cannot write it: ..." with the file as it was.
files::Outcome write_in_place(int fd, int folder, const std::string &name,
                              const std::filesystem::path &shown, std::span<const uint8_t> content,
                              const SystemCalls &calls);

} // namespace files
