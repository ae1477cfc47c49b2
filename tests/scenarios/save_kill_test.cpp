// A save interrupted at any moment: hue13 killed (SIGKILL) while a script saves over one file
// again and again leaves that file holding one whole palette, the old one or a new one.
#include "editor_scenario.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string palette_bytes(int seed) {
    std::string s(768, '\0');
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed)) % 64);
    }
    return s;
}

// Starts hue13 --script in `folder`, its output thrown away; the child's pid.
pid_t start(const fs::path &folder, const std::string &script) {
    const std::string binary = test::Scenario::binary().string();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) {
            ::_exit(127);
        }
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(binary.c_str(), binary.c_str(), "--script", script.c_str(),
                static_cast<char *>(nullptr));
        ::_exit(127);
    }
    return child;
}

TEST(SaveKilled, TheTargetHoldsTheOldPaletteOrANewOneWheneverTheProcessDies) {
    const editor::MenuScenario scenario;
    const editor::Menus menus;
    const std::string old_palette = palette_bytes(1), first = palette_bytes(2),
                      second = palette_bytes(3);
    scenario.write_file("first.pal", first);
    scenario.write_file("second.pal", second);
    std::string script;
    for (int round = 0; round < 30; ++round) {
        for (const char *source : {"first.pal", "second.pal"}) {
            script += menus.choose("Load") + "type " + source + "\nkey enter\n";
            script += menus.choose("Save as...") + "type target.pal\nkey enter\n";
        }
    }
    script += "quit\n";
    scenario.write_file("saves.txt", script);
    const std::set<std::string> whole = {old_palette, first, second};
    const std::set<std::string> ours = {"6x6.blf",   "MORWA.MNU",  "BUTTON.PIC", "saves.txt",
                                        "first.pal", "second.pal", "target.pal"};

    // One whole run, to know how long the saves go on; the kills fall inside that time.
    scenario.write_file("target.pal", old_palette);
    const Clock::time_point began = Clock::now();
    int status = 0;
    ::waitpid(start(scenario.folder(), "saves.txt"), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(scenario.read_file("target.pal"), second);
    const auto whole_run =
        std::max<Clock::duration>(Clock::now() - began, std::chrono::milliseconds(1));

    std::mt19937 random(13);
    constexpr int kKills = 25;
    for (int kill = 0; kill < kKills; ++kill) {
        scenario.write_file("target.pal", old_palette);
        const pid_t child = start(scenario.folder(), "saves.txt");
        std::uniform_int_distribution<long long> moment(0, whole_run.count());
        std::this_thread::sleep_for(Clock::duration(moment(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);

        const std::string target = scenario.read_file("target.pal");
        EXPECT_TRUE(whole.contains(target))
            << "kill " << kill << ": target.pal holds " << target.size() << " bytes of no palette";
        // What a killed save leaves besides is recognisable by its name, and removed here.
        for (const fs::directory_entry &entry : fs::directory_iterator(scenario.folder())) {
            const std::string name = entry.path().filename().string();
            if (!ours.contains(name)) {
                EXPECT_EQ(name.rfind(".hue13-", 0), 0u) << "kill " << kill << " left " << name;
                fs::remove(entry.path());
            }
        }
    }
}

} // namespace
