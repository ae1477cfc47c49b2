// tests/gfx/gfx_fixture.h — a freshly powered machine in mode 13h for the library-layer tests.
//
// The screen is read and prepared through the emulated adapter's memory, files go to a scratch
// folder of the test's own, and idle detection is off so the input services can be called
// directly without a host (a test that wants the program to wait uses a StepHost instead).
#pragma once

#include "gfx/graphics.h"
#include "pc/machine.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace gfxtest {

using Bytes = std::vector<uint8_t>;

struct Point {
    int x, y;
    bool operator==(const Point &) const = default;
    bool operator<(const Point &o) const { return y != o.y ? y < o.y : x < o.x; }
};

inline std::ostream &operator<<(std::ostream &os, const Point &p) {
    return os << '(' << p.x << ',' << p.y << ')';
}

inline uint8_t *screen() {
    return pc::machine().video().memory();
}
inline uint8_t &at(int x, int y) {
    return screen()[y * 320 + x];
}
inline Bytes snapshot() {
    const auto pixels = pc::machine().video().pixels();
    return Bytes(pixels.begin(), pixels.end());
}
// Every pixel gets a non-zero value of its own pattern, so a stray write shows.
inline void fill_pattern() {
    for (int n = 0; n < 64000; ++n) {
        screen()[n] = static_cast<uint8_t>(1 + n % 251);
    }
}
// The points whose pixel differs between two screens, top row first.
inline std::vector<Point> changed(const Bytes &before, const Bytes &after) {
    std::vector<Point> points;
    for (int n = 0; n < 64000; ++n) {
        if (before[n] != after[n]) {
            points.push_back({n % 320, n / 320});
        }
    }
    return points;
}

inline Bytes read_file(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void write_file(const std::filesystem::path &path, const Bytes &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class GfxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::machine().power_on();
        pc::machine().idle().set_enabled(false);
        initscrn(19);
    }
    std::string file(const std::string &name) const { return (dir_ / name).string(); }

  private:
    test::TempFolder dir_{"gfx"};
};

} // namespace gfxtest
