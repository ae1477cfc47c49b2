// files/outcome.h — what an operation came to: done, or the reason it was not.
//
// One shape for every layer a failure crosses on its way to the person (the careful writer, the
// readers, the PC's disk and its translator, the session desk, a host), so the status line, the
// close question, standard error and the page all show the same sentence: the system's words
// ("cannot write it: No space left on device") or the file's line and the wrong value
// ("bad.gpl:2: red '300' is out of range 0..255"). The caller cannot drop it unread.
//
// The header needs nothing but the standard library, so that the PC's disk (pc/disk.h), which
// includes nothing else outside pc/, carries it too.
#pragma once

#include <string>
#include <utility>

namespace files {

struct [[nodiscard]] Outcome {
    std::string why; // empty: done; else the reason, in the person's words

    Outcome() = default;
    // A failure is its reason: `return "cannot read it";`. An empty reason is a success.
    Outcome(std::string reason) : why(std::move(reason)) {}
    Outcome(const char *reason) : why(reason) {}

    // True when the operation was done.
    explicit operator bool() const { return why.empty(); }
};

} // namespace files
