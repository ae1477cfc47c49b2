// tests/support/device_node.h — a device of the test's own, in its own folder.
//
// Tests of what the writer does with a device never name the machine's /dev/null or /dev/full:
// a faulty writer would replace them for every process on the machine. They make the same device
// again (mknod, as root) in their own folder, so that at worst the test's own node is replaced,
// which the test then sees. Where no node can be made (not root, or a file system mounted
// without devices), the test is skipped with the reason.
#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace test {

enum class Device {
    null, // takes every byte
    full, // takes none: each write fails with "no space left"
};

// Makes `which` at `where` (a path in the test's folder); "" when it is there and opens for
// writing, else why not.
inline std::string make_device(const std::filesystem::path &where, Device which) {
    if (::geteuid() != 0) {
        return "making a device node needs root";
    }
    const dev_t number = which == Device::null ? ::makedev(1, 3) : ::makedev(1, 7);
    if (::mknod(where.c_str(), S_IFCHR | 0666, number) != 0) {
        return "cannot make a device node here: " + std::string(std::strerror(errno));
    }
    const int fd = ::open(where.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return "a device node here does not open (a folder without devices?): " +
               std::string(std::strerror(errno));
    }
    ::close(fd);
    return "";
}

// Whether `where` is still the character device `which` was made as (not replaced by a file).
inline bool is_device(const std::filesystem::path &where, Device which) {
    struct stat st {};
    const dev_t number = which == Device::null ? ::makedev(1, 3) : ::makedev(1, 7);
    return ::lstat(where.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == number;
}

} // namespace test
