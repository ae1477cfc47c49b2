// files/system_calls.cpp — the real system calls.
#include "files/system_calls.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

// The characters of the unpredictable part of a fresh name: letters and digits, as mkstemp's.
constexpr char kNameCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

int mkstempat(int folder, char *name_template, mode_t mode) {
    const std::size_t length = std::strlen(name_template);
    if (length < 6 || std::strcmp(name_template + length - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return -1;
    }
    for (int tries = 0; tries < kNameTries; ++tries) {
        if (!make_unpredictable(name_template)) {
            return -1;
        }
        const int fd =
            ::openat(folder, name_template,
                     O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

int rename_in(int from_folder, const char *from, int to_folder, const char *to, unsigned flags) {
    if (flags == 0) {
        return ::renameat(from_folder, from, to_folder, to);
    }
#ifdef RENAME_NOREPLACE
    if (::renameat2(from_folder, from, to_folder, to, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return -1;
    }
#endif
    // A file system without renameat2's flags: a second link, which is never made over a name
    // that is there, then the first one removed.
    if (::linkat(from_folder, from, to_folder, to, 0) != 0) {
        return -1;
    }
    (void)::unlinkat(from_folder, from, 0);
    return 0;
}

} // namespace

bool make_unpredictable(char *name) {
    const std::size_t length = std::strlen(name);
    if (length < 6) {
        errno = EINVAL;
        return false;
    }
    unsigned char random[6];
    if (::getentropy(random, sizeof random) != 0) {
        return false;
    }
    for (std::size_t i = 0; i < sizeof random; ++i) {
        name[length - 6 + i] = kNameCharacters[random[i] % (sizeof kNameCharacters - 1)];
    }
    return true;
}

const SystemCalls &real_system_calls() {
    static const SystemCalls calls{
        [](int folder, const char *name, int flags, mode_t mode) {
            return ::openat(folder, name, flags, mode);
        },
        mkstempat,
        ::write,
        ::fsync,
        ::close,
        rename_in,
        ::unlinkat,
        ::fchmod,
        ::fchown,
        ::fstat,
        ::ftruncate,
        ::posix_fallocate,
    };
    return calls;
}

void sync_folder(int folder, const SystemCalls &calls) {
    // The folder is held for its names only (O_PATH), which fsync does not take: "." opens it
    // again for reading, the same folder whatever happened to its name meanwhile.
    const int fd = calls.openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd >= 0) {
        (void)calls.fsync(fd);
        calls.close(fd);
    }
}

} // namespace files
