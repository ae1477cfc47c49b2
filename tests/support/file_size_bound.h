// tests/support/file_size_bound.h — the largest file a test program or its children may write
// (tests/support/file_size_bound.cpp sets it before any test runs).
#pragma once

#include <sys/resource.h>

namespace test {

inline constexpr rlim_t kTestFileBound = rlim_t{2} << 30; // 2 GiB

// Whether the bound is in force in this process.
bool file_size_bounded();

} // namespace test
