// files/system_calls.cpp — the real system calls.
#include "files/system_calls.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

const SystemCalls &real_system_calls() {
    static const SystemCalls calls{
        [](const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        ::mkstemp,
        ::write,
        ::fsync,
        ::close,
        ::rename,
        ::fchmod,
        ::fchown,
        ::ftruncate,
        ::posix_fallocate,
    };
    return calls;
}

} // namespace files
