// files/system_calls.cpp — the real system calls.
#include "files/system_calls.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

// Serves one shared table of the platform's calls, built on first use, and a best-effort folder
// sync that works through whichever table it is given.
const SystemCalls &real_system_calls() {
    // A lambda wraps open because ::open is variadic and does not fit the three-argument pointer.
    static const SystemCalls calls{
        [](const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        ::mkstemp,
        ::write,
        ::fsync,
        ::close,
        ::rename,
        ::fchmod,
        ::fchown,
        ::fstat,
        ::ftruncate,
        ::posix_fallocate,
    };
    return calls;
}

void sync_folder(const std::filesystem::path &folder, const SystemCalls &calls) {
    const int fd = calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd >= 0) {
        (void)calls.fsync(fd);
        calls.close(fd);
    }
}

} // namespace files
