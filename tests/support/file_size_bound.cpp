// tests/support/file_size_bound.cpp — no test program, nor anything it starts, writes a file of
// more than kTestFileBound bytes.
//
// A writer that runs away (the fault a test is there to catch, or one planted to see it caught)
// would otherwise fill the disk that every process on the machine shares, and the test folder it
// fills is not removed when the run is killed. With the bound the writer is stopped by SIGXFSZ
// (or its write fails with EFBIG) and its test fails. The bound is the process's soft limit,
// which every child inherits: hue13, palconv, the shells of std::system, Xvfb and the browser.
// Every program under tests/ is built with this file (tests/CMakeLists.txt).
#include "support/file_size_bound.h"

#include <sys/resource.h>

namespace test {
namespace {

const bool bounded = [] {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return false;
    }
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > kTestFileBound) {
        limit.rlim_cur = kTestFileBound;
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    return true;
}();

} // namespace

bool file_size_bounded() {
    return bounded;
}

} // namespace test
