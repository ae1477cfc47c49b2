// A save interrupted at any moment: hue13 killed (SIGKILL) while a script saves over one file
// again and again leaves that file holding one whole palette, the old one or a new one. Written
// in place (the file has a second hard link), it may instead be caught part written, and then
// the old content is beside it, whole, in a kept copy named after it.
#include "editor_scenario.h"
#include "palette/jasc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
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

// The JASC-PAL text of a raw 6-bit palette, as a save over a JASC file writes it.
std::string jasc_text(const std::string &raw) {
    palconv::Palette palette;
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        const auto eight = [&](std::size_t at) {
            const auto v = static_cast<uint8_t>(raw[3 * i + at]);
            return static_cast<uint8_t>(v << 2 | v >> 4);
        };
        palette.colours[i] = {eight(0), eight(1), eight(2)};
    }
    const std::vector<uint8_t> text = palconv::encode_jasc(palette);
    return {text.begin(), text.end()};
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

// A scenario whose script loads first.pal and second.pal in turn and saves each as target.pal,
// 30 times over.
struct Saves {
    editor::MenuScenario scenario;
    std::string first = palette_bytes(2), second = palette_bytes(3);

    Saves() {
        const editor::Menus menus;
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
    }

    // Runs the whole script once after `reset` (to know how long the saves go on), then `kills`
    // times killed at a random moment inside that time, each after `reset`; `judge` looks at
    // what a kill left (the kill's number and the files left besides ours, removed after).
    void kill_at_random(int kills, const std::function<void()> &reset, const std::string &last,
                        const std::function<void(int, const std::vector<fs::path> &)> &judge) {
        const std::set<std::string> ours = {"6x6.blf",   "MORWA.MNU",  "BUTTON.PIC", "saves.txt",
                                            "first.pal", "second.pal", "target.pal", "other.pal"};
        reset();
        const Clock::time_point began = Clock::now();
        int status = 0;
        ::waitpid(start(scenario.folder(), "saves.txt"), &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ASSERT_EQ(scenario.read_file("target.pal"), last);
        const auto whole_run =
            std::max<Clock::duration>(Clock::now() - began, std::chrono::milliseconds(1));

        std::mt19937 random(13);
        for (int kill = 0; kill < kills; ++kill) {
            reset();
            const pid_t child = start(scenario.folder(), "saves.txt");
            std::uniform_int_distribution<long long> moment(0, whole_run.count());
            std::this_thread::sleep_for(Clock::duration(moment(random)));
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            std::vector<fs::path> left;
            for (const fs::directory_entry &entry : fs::directory_iterator(scenario.folder())) {
                if (!ours.contains(entry.path().filename().string())) {
                    left.push_back(entry.path());
                }
            }
            judge(kill, left);
            for (const fs::path &file : left) {
                fs::remove(file);
            }
        }
    }
};

TEST(SaveKilled, TheTargetHoldsTheOldPaletteOrANewOneWheneverTheProcessDies) {
    Saves saves;
    const std::string old_palette = palette_bytes(1);
    const std::set<std::string> whole = {old_palette, saves.first, saves.second};
    saves.kill_at_random(
        25, [&] { saves.scenario.write_file("target.pal", old_palette); }, saves.second,
        [&](int kill, const std::vector<fs::path> &left) {
            const std::string target = saves.scenario.read_file("target.pal");
            EXPECT_TRUE(whole.contains(target)) << "kill " << kill << ": target.pal holds "
                                                << target.size() << " bytes of no palette";
            // What a killed save leaves besides is recognisable by its name.
            for (const fs::path &file : left) {
                EXPECT_EQ(file.filename().string().rfind(".hue13-", 0), 0u)
                    << "kill " << kill << " left " << file;
            }
        });
}

TEST(SaveKilled, InPlaceTheTargetIsWholeOrItsOldContentIsKeptBesideIt) {
    Saves saves;
    const std::string old_palette = jasc_text(palette_bytes(1));
    const std::set<std::string> whole = {old_palette, jasc_text(saves.first),
                                         jasc_text(saves.second)};
    const fs::path target = saves.scenario.folder() / "target.pal";
    const fs::path other = saves.scenario.folder() / "other.pal";
    int caught_part_written = 0;
    saves.kill_at_random(
        40,
        [&] {
            saves.scenario.write_file("target.pal", old_palette); // the same file, cut and filled
            if (!fs::exists(other)) {
                fs::create_hard_link(target, other);
            }
        },
        jasc_text(saves.second),
        [&](int kill, const std::vector<fs::path> &left) {
            ASSERT_EQ(fs::hard_link_count(target), 2u) << "kill " << kill << ": links split";
            const std::string content = saves.scenario.read_file("target.pal");
            std::vector<std::string> kept;
            for (const fs::path &file : left) {
                const std::string name = file.filename().string();
                EXPECT_EQ(name.rfind(".hue13-", 0), 0u) << "kill " << kill << " left " << name;
                if (name.rfind(".hue13-old-target.pal-", 0) == 0) {
                    kept.push_back(saves.scenario.read_file(name));
                }
            }
            if (whole.contains(content)) {
                return;
            }
            ++caught_part_written;
            ASSERT_EQ(kept.size(), 1u) << "kill " << kill << ": damaged, and no old content kept";
            EXPECT_TRUE(whole.contains(kept[0])) << "kill " << kill << ": the kept copy is whole";
        });
    std::cout << "[ note ] " << caught_part_written << " kills caught a save part written\n";
}

} // namespace
