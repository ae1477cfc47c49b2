// tests/fuzz/fuzz_support.h — what the fuzz targets share.
//
// A scratch folder of the process's own (under TMPDIR, removed at exit) for the files a target
// hands to a loader, the machine powered on in mode 13h, and a check that stops the run with a
// message when a property of the result does not hold: a fuzz target finds wrong answers as
// well as crashes.
#pragma once

#include "gfx/graphics.h"
#include "input/mouse.h"
#include "pc/machine.h"
#include "support/temp_folder.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

[[noreturn]] inline void fail(const char *what) {
    std::fprintf(stderr, "hue13 fuzz check failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

inline void require(bool holds, const char *what) {
    if (!holds) {
        fail(what);
    }
}

class ScratchFolder {
  public:
    const std::filesystem::path &path() const { return path_; }

    // Writes the bytes as `name` in the folder and returns the file's full name.
    std::string write(const std::string &name, std::span<const uint8_t> bytes) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fail("cannot write a scratch file");
        }
        return file.string();
    }

    std::vector<uint8_t> read(const std::string &name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    test::TempFolder folder_{"fuzz"};
    const std::filesystem::path &path_ = folder_.path();
};

// The process's scratch folder, made on first use.
inline ScratchFolder &scratch() {
    static ScratchFolder folder;
    return folder;
}

// The machine as the program finds it once it has switched to mode 13h and reset the mouse.
// Idle detection is off: the targets call the input services directly, with no host to answer.
inline void power_on_in_mode_13h() {
    pc::machine().power_on();
    pc::machine().idle().set_enabled(false);
    initscrn(19);
    initmouse();
}

inline std::vector<uint8_t> screen() {
    const auto pixels = pc::machine().video().pixels();
    return {pixels.begin(), pixels.end()};
}

} // namespace fuzz
