// tests/support/process_threads.h — how many threads this process has now.
#pragma once

#include <cstddef>
#include <filesystem>

namespace support {

inline std::size_t threads_now() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto &task :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

} // namespace support
