// files/system_calls.h — the system calls the careful writer makes, as one replaceable set.
//
// The writer takes them as a parameter so a test can make any one step fail (a full disk at the
// write or the reservation, an I/O error at fsync or close, a refused rename), or change the
// folder between two steps as another user could, and see that nothing is lost, left behind or
// written where it must not be; everything else passes real_system_calls().
//
// Every name the writer uses is one name in a folder it holds open (`folder`, a descriptor), never
// a path the kernel walks again: the folder is reached once, link by link (files/path_walk.h).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace files {

struct SystemCalls {
    int (*openat)(int folder, const char *name, int flags, mode_t mode);
    // Makes a new file of `mode` in `folder` whose name is `name_template` with its last six
    // characters (XXXXXX) made unpredictable, open for reading and writing; as mkstemp.
    int (*mkstempat)(int folder, char *name_template, mode_t mode);
    ssize_t (*write)(int fd, const void *bytes, size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    // As renameat2: `flags` 0 replaces `to`, kRenameNoReplace refuses (EEXIST) where it is.
    int (*rename)(int from_folder, const char *from, int to_folder, const char *to, unsigned flags);
    int (*unlinkat)(int folder, const char *name, int flags);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*fstat)(int fd, struct stat *status);
    int (*ftruncate)(int fd, off_t length);
    // Reserves the bytes up to offset + length; 0, or the error number (as posix_fallocate).
    int (*reserve)(int fd, off_t offset, off_t length);
};

inline constexpr unsigned kRenameNoReplace = 1; // RENAME_NOREPLACE

const SystemCalls &real_system_calls();

// Makes the last six characters of `name` unpredictable letters and digits, as mkstemp does
// with its XXXXXX; false (errno set) where no randomness can be had.
bool make_unpredictable(char *name);
// Unpredictable names tried before a folder full of names like them is called what it is.
inline constexpr int kNameTries = 100;

// After a rename or a new file the new name is in the folder's entries; syncing the folder
// makes it survive a crash. The content is in place whatever this answers, so a folder that
// cannot be synced (some file systems refuse) is not a failure of the write.
void sync_folder(int folder, const SystemCalls &calls);

} // namespace files
