// files/system_calls.h — the system calls the careful writer makes, as one replaceable set.
//
// The writer takes them as a parameter so a test can make any one step fail (a full disk at the
// write or the reservation, an I/O error at fsync or close, a refused rename) and see that
// nothing is lost or left behind; everything else passes real_system_calls().
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>

namespace files {

struct SystemCalls {
    int (*open)(const char *path, int flags, mode_t mode);
    int (*mkstemp)(char *name_template);
    ssize_t (*write)(int fd, const void *bytes, size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char *from, const char *to);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*fstat)(int fd, struct stat *status);
    int (*ftruncate)(int fd, off_t length);
    // Reserves the bytes up to offset + length; 0, or the error number (as posix_fallocate).
    int (*reserve)(int fd, off_t offset, off_t length);
};

const SystemCalls &real_system_calls();

// After a rename or a new file the new name is in the folder's entries; syncing the folder
// makes it survive a crash. The content is in place whatever this answers, so a folder that
// cannot be synced (some file systems refuse) is not a failure of the write.
void sync_folder(const std::filesystem::path &folder, const SystemCalls &calls);

} // namespace files
