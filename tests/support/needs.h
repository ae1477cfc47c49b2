// tests/support/needs.h — a test that needs a program from the package list.
//
// Outside `make test` a test whose program is missing is skipped with its name and package, so a
// partial checkout still runs the rest. `make test` installs every package of
// debian-packages.txt first and sets HUE13_DEPS_REQUIRED: there a missing program is a failure,
// never a skip that would hide a broken machine.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

namespace test {

inline bool dependencies_required() {
    const char *set = std::getenv("HUE13_DEPS_REQUIRED");
    return set != nullptr && *set != '\0';
}

// Whether an executable `program` is in a folder of PATH.
inline bool on_path(const std::string &program) {
    const char *path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string folder(folders.substr(0, colon));
        folders = colon == std::string_view::npos ? "" : folders.substr(colon + 1);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// "" when `program` is on the PATH, else what is missing: "no nasm (Debian package nasm)".
inline std::string missing_program(const std::string &program, const std::string &package) {
    return on_path(program) ? "" : "no " + program + " (Debian package " + package + ")";
}

} // namespace test

// Ends the test (or its SetUp) when `why` is not empty: a failure under `make test`, else a skip.
#define HUE13_NEED(why)                                                                            \
    do {                                                                                           \
        if (const std::string hue13_why_ = (why); !hue13_why_.empty()) {                           \
            if (test::dependencies_required()) {                                                   \
                FAIL() << hue13_why_ << ": make test needs every package of debian-packages.txt";  \
            }                                                                                      \
            GTEST_SKIP() << hue13_why_;                                                            \
        }                                                                                          \
    } while (false)
