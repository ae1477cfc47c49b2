// A save interrupted at any moment: hue13 killed (SIGKILL) while a script saves over one file
// leaves that file holding one whole palette, the old one or a new one. Written in place (the file
// has a second hard link), it may instead be caught part written, and then the old content is
// beside it, whole, in a kept copy named after it.
//
// The kills are placed, not timed: hue13 runs under ptrace, and is killed on entering its n-th
// call that changes a file, for every n of the whole script, so every moment between two such
// calls is covered whatever the machine's load. A kill inside one write cannot be placed this
// way; CarefulInPlace.KilledHalfWayTheOldContentIsWholeInTheKeptCopy places it through the
// writer's system calls.
#include "editor_scenario.h"
#include "palette/jasc.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <set>

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__aarch64__)
#include <elf.h>
#endif

namespace {

namespace fs = std::filesystem;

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

#if defined(__x86_64__) || defined(__aarch64__)
constexpr bool kCanTrace = true;

// The call a stopped tracee is entering: its number and first three arguments.
struct Call {
    long number = -1;
    unsigned long long args[3] = {};
};

Call call_of(pid_t pid) {
    Call call;
#if defined(__x86_64__)
    user_regs_struct regs{};
    if (::ptrace(PTRACE_GETREGS, pid, nullptr, &regs) == 0) {
        call.number = static_cast<long>(regs.orig_rax);
        call.args[0] = regs.rdi;
        call.args[1] = regs.rsi;
        call.args[2] = regs.rdx;
    }
#else
    user_pt_regs regs{};
    iovec io{&regs, sizeof regs};
    if (::ptrace(PTRACE_GETREGSET, pid, reinterpret_cast<void *>(NT_PRSTATUS), &io) == 0) {
        call.number = static_cast<long>(regs.regs[8]);
        for (int i = 0; i < 3; ++i) {
            call.args[i] = regs.regs[i];
        }
    }
#endif
    return call;
}

// Whether the call changes a file: makes, writes, cuts, syncs, renames or removes one (writes
// to standard output and error, which go to a log, are no moments of a save).
bool changes_a_file(const Call &c) {
    const auto writes = [](unsigned long long flags) {
        return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
    };
    switch (c.number) {
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
        return c.args[0] > 2;
    case SYS_openat:
        return writes(c.args[2]);
#ifdef SYS_open
    case SYS_open:
        return writes(c.args[1]);
    case SYS_creat:
    case SYS_rename:
    case SYS_unlink:
    case SYS_link:
#endif
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_unlinkat:
    case SYS_linkat:
    case SYS_ftruncate:
    case SYS_fsync:
    case SYS_fdatasync:
    case SYS_fallocate:
    case SYS_fchmod:
    case SYS_fchown:
        return true;
    default:
        return false;
    }
}
#else
constexpr bool kCanTrace = false;
#endif

struct Traced {
    int changing_calls = 0; // entered before the end or the kill
    bool killed = false;
    int status = -1; // the exit status when it ended by itself
};

// Runs hue13 --script `script` in `folder` under ptrace, its output in `log`, and kills it on
// entering its `kill_at`-th call that changes a file (never, when the script ends first).
Traced run_traced(const fs::path &folder, const fs::path &log, const std::string &script,
                  int kill_at) {
    Traced traced;
#if defined(__x86_64__) || defined(__aarch64__)
    const std::string binary = test::Scenario::binary().string();
    // A sanitizer's leak check stops the process's threads through ptrace at its end, which a
    // traced process cannot have: it is left out here (the other tests run it).
    std::string asan = "detect_leaks=0";
    if (const char *given = std::getenv("ASAN_OPTIONS")) {
        asan = std::string(given) + ":" + asan;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (out < 0 || ::chdir(folder.c_str()) != 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0 ||
            ::setenv("ASAN_OPTIONS", asan.c_str(), 1) != 0 ||
            ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            ::_exit(126);
        }
        ::raise(SIGSTOP);
        ::execl(binary.c_str(), binary.c_str(), "--script", script.c_str(),
                static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        ADD_FAILURE() << "the child did not stop for tracing: " << status;
        return traced;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
             PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC);
    bool entering = true;
    int pass_signal = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void *>(pass_signal));
        pass_signal = 0;
        if (::waitpid(child, &status, 0) != child) {
            ADD_FAILURE() << "lost the traced child";
            return traced;
        }
        if (WIFEXITED(status)) {
            traced.status = WEXITSTATUS(status);
            return traced;
        }
        if (WIFSIGNALED(status)) {
            ADD_FAILURE() << "hue13 died of signal " << WTERMSIG(status);
            return traced;
        }
        const int stop = WSTOPSIG(status);
        if (stop == (SIGTRAP | 0x80)) { // a call entered or left
            if (entering && changes_a_file(call_of(child))) {
                if (++traced.changing_calls == kill_at) {
                    ::kill(child, SIGKILL);
                    ::waitpid(child, &status, 0);
                    traced.killed = true;
                    return traced;
                }
            }
            entering = !entering;
        } else if (stop == SIGTRAP && (status >> 16) == PTRACE_EVENT_EXEC) {
            // exec'd: the next call stop is execve's return
        } else if (stop != SIGSTOP) {
            pass_signal = stop; // the process's own signals go on to it
        }
    }
#else
    (void)folder, (void)log, (void)script, (void)kill_at;
    return traced;
#endif
}

// A scenario whose script loads first.pal and saves it as target.pal, then the same with
// second.pal.
struct Saves {
    editor::MenuScenario scenario;
    std::string first = palette_bytes(2), second = palette_bytes(3);

    Saves() {
        const editor::Menus menus;
        scenario.write_file("first.pal", first);
        scenario.write_file("second.pal", second);
        std::string script;
        for (const char *source : {"first.pal", "second.pal"}) {
            script += menus.choose("Load") + "type " + source + "\nkey enter\n";
            script += menus.choose("Save as...") + "type target.pal\nkey enter\n";
        }
        script += "quit\n";
        scenario.write_file("saves.txt", script);
    }

    // Runs the script to its end once after `reset` (counting its calls that change a file),
    // then once killed on entering each of those calls, each after `reset`; `judge` looks at
    // what each kill left (the kill's number and the files left besides ours, removed after).
    void kill_at_every_call(const std::function<void()> &reset, const std::string &last,
                            const std::function<void(int, const std::vector<fs::path> &)> &judge) {
        const std::set<std::string> ours = {"6x6.blf",   "MORWA.MNU",  "BUTTON.PIC", "saves.txt",
                                            "first.pal", "second.pal", "target.pal", "other.pal"};
        const fs::path log = scenario.folder().parent_path() / "hue13.log";
        reset();
        const Traced whole = run_traced(scenario.folder(), log, "saves.txt", 0);
        ASSERT_FALSE(whole.killed);
        ASSERT_EQ(whole.status, 0) << scenario.read_file("../hue13.log");
        ASSERT_EQ(scenario.read_file("target.pal"), last);
        ASSERT_GT(whole.changing_calls, 4) << "two saves change files in several calls";

        for (int kill = 1; kill <= whole.changing_calls; ++kill) {
            reset();
            const Traced traced = run_traced(scenario.folder(), log, "saves.txt", kill);
            ASSERT_TRUE(traced.killed) << "kill " << kill << " of " << whole.changing_calls
                                       << ": the same script runs the same calls";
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
    if (!kCanTrace) {
        GTEST_SKIP() << "placing a kill needs ptrace on x86-64 or AArch64";
    }
    Saves saves;
    const std::string old_palette = palette_bytes(1);
    std::set<std::string> seen;
    int caught_saving = 0;
    saves.kill_at_every_call(
        [&] { saves.scenario.write_file("target.pal", old_palette); }, saves.second,
        [&](int kill, const std::vector<fs::path> &left) {
            const std::string target = saves.scenario.read_file("target.pal");
            if (target == old_palette) {
                seen.insert("old");
            } else if (target == saves.first) {
                seen.insert("first");
            } else if (target == saves.second) {
                seen.insert("second");
            } else {
                ADD_FAILURE() << "kill " << kill << ": target.pal holds " << target.size()
                              << " bytes of no palette";
            }
            // What a killed save leaves besides is recognisable by its name, and is a fresh
            // copy: a file of one name is replaced whole, never written over.
            for (const fs::path &file : left) {
                const std::string name = file.filename().string();
                EXPECT_EQ(name.rfind(".hue13-", 0), 0u) << "kill " << kill << " left " << name;
                EXPECT_NE(name.rfind(".hue13-old-", 0), 0u) << "kill " << kill << " left " << name;
            }
            caught_saving += left.empty() ? 0 : 1;
        });
    EXPECT_EQ(seen, (std::set<std::string>{"old", "first", "second"}))
        << "kills before, between and after the two saves";
    EXPECT_GT(caught_saving, 0) << "some kills caught a save with its fresh copy made";
    std::cout << "[ note ] " << caught_saving << " kills caught a fresh copy made\n";
}

TEST(SaveKilled, InPlaceTheTargetIsWholeOrItsOldContentIsKeptBesideIt) {
    if (!kCanTrace) {
        GTEST_SKIP() << "placing a kill needs ptrace on x86-64 or AArch64";
    }
    Saves saves;
    // The old text is the longest a palette has (every value 255), so a kill after the new,
    // shorter text is written and before the file is cut to it leaves the file part new and
    // part old.
    const std::string old_palette = jasc_text(std::string(768, '\x3f'));
    const std::set<std::string> whole = {old_palette, jasc_text(saves.first),
                                         jasc_text(saves.second)};
    ASSERT_GT(old_palette.size(), jasc_text(saves.first).size());
    ASSERT_GT(old_palette.size(), jasc_text(saves.second).size());
    const fs::path target = saves.scenario.folder() / "target.pal";
    const fs::path other = saves.scenario.folder() / "other.pal";
    int caught_part_written = 0, kept_while_whole = 0;
    saves.kill_at_every_call(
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
                kept_while_whole += kept.empty() ? 0 : 1;
                return;
            }
            ++caught_part_written;
            ASSERT_EQ(kept.size(), 1u) << "kill " << kill << ": damaged, and no old content kept";
            EXPECT_TRUE(whole.contains(kept[0])) << "kill " << kill << ": the kept copy is whole";
        });
    EXPECT_GT(caught_part_written, 0) << "some kills caught the file part written";
    EXPECT_GT(kept_while_whole, 0) << "some kills came while the kept copy was being made";
    std::cout << "[ note ] " << caught_part_written << " kills caught the file part written, "
              << kept_while_whole << " whole with a kept copy\n";
}

} // namespace
