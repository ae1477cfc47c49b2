// tests/session/steady_hint_test.cpp — the status line's hint of steady screens (Ctrl+F7): said
// after a Load whose colours leave an entry the screens are drawn in away from its default, and
// not after one that changes only entries no screen is drawn in, nor after a save, nor while
// steady screens are on.
#include "host/session/session.h"

#include "pc/machine.h"
#include "pc/services.h"
#include "session/waiting_loop.h"
#include "support/step_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char *kHint = "Ctrl+F7: steady screen colours";

// The grid's cells, each filled with its entry, on entry 0: the screens are drawn in 0
// (everywhere outside cell 0) and the pointer's 0 and 15; every other entry only in its own cell.
void draw_grid(uint8_t *screen) {
    for (int i = 0; i < 256; ++i) {
        const int left = 21 + 8 * (i % 16), top = 21 + 8 * (i / 16); // inside the grid lines
        for (int y = top; y < top + 7; ++y) {
            std::fill_n(screen + y * 320 + left, 7, static_cast<uint8_t>(i));
        }
    }
}

// A main loop that waits as the editor's does, on a screen of the grid.
void main_loop() {
    session_test::main_loop_drawing(draw_grid);
}

// The VGA's default colours but for the entries given.
Bytes defaults_but(std::initializer_list<std::pair<int, uint8_t>> entries) {
    Bytes bytes(pc::kVgaDefaultPalette.begin(), pc::kVgaDefaultPalette.end());
    for (const auto &[entry, value] : entries) {
        bytes[3 * static_cast<std::size_t>(entry)] = value;
        bytes[3 * static_cast<std::size_t>(entry) + 1] = value;
        bytes[3 * static_cast<std::size_t>(entry) + 2] = value;
    }
    return bytes;
}

class SteadyHint : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::machine().power_on();
        files_ = &disk_.emplace().files();
    }
    void TearDown() override { disk_.reset(); }

    // The program's Load of `name`: read through the disk and put in the registers.
    static void load(pc::Machine &m, const std::string &name) {
        const int handle = m.disk().open(name, pc::OpenMode::read);
        ASSERT_GE(handle, 0) << name;
        Bytes bytes(768);
        bytes.resize(m.disk().read(handle, bytes));
        m.disk().discard(handle);
        ASSERT_EQ(bytes.size(), 768u);
        m.dac().load(std::span<const uint8_t, pc::kDacBytes>(bytes.data(), pc::kDacBytes));
    }
    // The program's Save as of the registers.
    static void save(pc::Machine &m, const std::string &name) {
        const int handle = m.disk().open(name, pc::OpenMode::write);
        ASSERT_GE(handle, 0) << name;
        const auto registers = m.dac().registers();
        ASSERT_TRUE(m.disk().write(handle, Bytes(registers.begin(), registers.end())));
        ASSERT_TRUE(m.disk().close(handle));
    }

    std::optional<session_test::MemoryDisk> disk_;
    files::MemoryFileSystem::Files *files_ = nullptr;
    test::StepHost host_;
    session::Session session_{""};
};

TEST_F(SteadyHint, ALoadThatDarkensTheScreensNamesTheKeyAndOneOfGridEntriesOnlyDoesNot) {
    (*files_)["dark.pal"] = defaults_but({{0, 40}});            // the screens' background
    (*files_)["text.pal"] = defaults_but({{15, 0}});            // the pointer's white
    (*files_)["grid.pal"] = defaults_but({{16, 63}, {104, 5}}); // entries only cells show
    struct Step {
        const char *what;
        void (*act)(pc::Machine &);
        std::string note;
    };
    const Step steps[] = {
        {"a Load of grid entries only", [](pc::Machine &m) { load(m, "grid.pal"); }, ""},
        {"a Load that darkens the background", [](pc::Machine &m) { load(m, "dark.pal"); }, kHint},
        {"a change of the person's own", [](pc::Machine &m) { m.dac().set_register(20, 1, 2, 3); },
         ""},
        {"a Load that darkens the pointer's white", [](pc::Machine &m) { load(m, "text.pal"); },
         kHint},
        {"a Save as of those colours", [](pc::Machine &m) { save(m, "saved.pal"); }, ""},
        {"a Load of grid entries only again", [](pc::Machine &m) { load(m, "grid.pal"); }, ""},
    };
    std::vector<std::string> notes;
    host_.then([&](pc::Machine &m) { session_.note_wait(m); });
    for (const Step &step : steps) {
        host_.then([&](pc::Machine &m) {
            step.act(m);
            session_.note_wait(m);
            notes.push_back(session_.note());
        });
    }
    EXPECT_FALSE(host_.run(main_loop)) << host_.why_not_returned();
    ASSERT_EQ(notes.size(), std::size(steps));
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i], steps[i].note) << steps[i].what;
    }
}

TEST_F(SteadyHint, WhileSteadyScreensAreOnNothingIsHinted) {
    (*files_)["dark.pal"] = defaults_but({{0, 40}});
    std::string note = "unset";
    session_.set_steady(true);
    host_.then([&](pc::Machine &m) { session_.note_wait(m); }).then([&](pc::Machine &m) {
        load(m, "dark.pal");
        session_.note_wait(m);
        note = session_.note();
    });
    EXPECT_FALSE(host_.run(main_loop)) << host_.why_not_returned();
    EXPECT_EQ(note, "");
}

} // namespace
