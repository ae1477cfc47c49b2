// Tests of what a run keeps for the next: the settings the person changed against what the run
// started with, and the files the program read or wrote, each told once.
#include "host/session/keeping.h"

#include "files/memory_file_system.h"
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using session::Kept;

TEST(Keeping, TellsOnlyWhatThePersonChangedWhileTheRunWent) {
    const Kept started{false, 0, 2, std::pair{40, 50}};
    {
        const session::Changes none = session::changes_between(started, {false, 10, 2, {{40, 50}}});
        EXPECT_FALSE(none.steady_screens);
        EXPECT_FALSE(none.scale);
        EXPECT_FALSE(none.cycling_rate) << "10 a second is cycling's own pace";
        EXPECT_FALSE(none.preview_place);
    }
    const session::Changes all = session::changes_between(started, {true, 12, 3, {{0, 0}}});
    EXPECT_EQ(all.steady_screens, std::optional(true));
    EXPECT_EQ(all.scale, std::optional(3));
    EXPECT_EQ(all.cycling_rate, std::optional(12));
    EXPECT_EQ(all.preview_place, (std::optional(std::pair{0, 0})));
    // A scale not known at either end (never shown, left in full screen) and a preview that was
    // never placed or is not open at the end change nothing; a rate past cycling's bound is the
    // bound.
    const session::Changes unknown =
        session::changes_between({false, 99, std::nullopt, {}}, {false, 60, 3, std::nullopt});
    EXPECT_FALSE(unknown.scale);
    EXPECT_FALSE(unknown.cycling_rate);
    EXPECT_FALSE(unknown.preview_place);
    EXPECT_FALSE(session::changes_between({false, 0, 2, {}}, {false, 0, std::nullopt, {}}).scale);
    EXPECT_EQ(session::changes_between({false, 0, 2, {}}, {false, 0, 2, {{5, 6}}}).preview_place,
              (std::optional(std::pair{5, 6})))
        << "a preview opened and moved";
}

TEST(Keeping, EachFileTheProgramReadOrWroteIsToldOnce) {
    // A machine of its own: the shared one's disk remembers the files of the tests before.
    const auto machine = std::make_unique<pc::Machine>();
    pc::Disk &disk = machine->disk();
    disk.mount(std::make_unique<files::MemoryFileSystem>());
    std::vector<std::string> told;
    session::Keeping keeping([&](const std::string &file) { told.push_back(file); });
    keeping.waited(*machine);
    keeping.opened({});
    keeping.opened("start.pal");
    EXPECT_EQ(told, (std::vector<std::string>{"start.pal"})) << "no file yet, an empty one none";

    const int handle = disk.open("A.RAW", pc::OpenMode::write);
    ASSERT_GE(handle, 0);
    const std::vector<uint8_t> bytes(768, 1);
    ASSERT_TRUE(disk.write(handle, bytes));
    ASSERT_TRUE(disk.close(handle));
    keeping.waited(*machine);
    keeping.waited(*machine);
    const int again = disk.open("A.RAW", pc::OpenMode::read);
    ASSERT_GE(again, 0);
    (void)disk.close(again);
    keeping.waited(*machine);
    EXPECT_EQ(told, (std::vector<std::string>{"start.pal", "A.RAW", "A.RAW"}));
}

} // namespace
