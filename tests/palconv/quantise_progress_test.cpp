// tests/palconv/quantise_progress_test.cpp — how far quantising is: the quantiser's progress and
// its stop, `palconv quantise`'s line on a terminal (a pseudo-terminal of the test's own) and
// none into a pipe, and the library's threads never left spinning.
#include "palconv/scratch.h"
#include "palette/quantise/quantise.h"
#include "palette/quantise/quantise_files.h"
#include "palette/quantise/threads.h"
#include "support/pictures.h"
#include "support/process_threads.h"
#include "tools/palconv/progress_line.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

using palconv_test::ScratchDir;

void write_picture(const std::filesystem::path &file, const png::RgbaImage &picture) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(png::encode_rgba(picture, bytes).why, "");
    palconv_test::write_bytes(file, bytes);
}

TEST(QuantiseProgress, RisesFromNoneToAllAndStopsTheWorkWhenAsked) {
    const png::RgbaImage picture = pictures::photo_like(160, 100);
    for (const float dither : {0.0f, 1.0f}) {
        palconv::QuantiseOptions options;
        options.dither = dither;
        std::vector<int> told;
        palconv::Quantised q;
        ASSERT_EQ(palconv::quantise(picture, palconv::vga_default_registers(), options, q,
                                    palconv::SixBit::least_error,
                                    [&told](int percent) {
                                        told.push_back(percent);
                                        return true;
                                    })
                      .why,
                  "");
        ASSERT_GE(told.size(), 5u) << "dither " << dither;
        EXPECT_EQ(told.front(), 0);
        EXPECT_EQ(told.back(), 100);
        for (std::size_t i = 1; i < told.size(); ++i) {
            EXPECT_GT(told[i], told[i - 1]) << "dither " << dither << ", report " << i;
        }
    }

    // Stopped while the picture is mapped: the result is left as it was.
    palconv::Quantised untouched;
    untouched.width = 7;
    const files::Outcome stopped =
        palconv::quantise(picture, palconv::vga_default_registers(), {}, untouched,
                          palconv::SixBit::least_error, [](int percent) { return percent < 70; });
    EXPECT_EQ(stopped.why, "quantising was stopped");
    EXPECT_EQ(untouched.width, 7);
    EXPECT_TRUE(untouched.pixels.empty());
}

// Everything the child wrote to the pseudo-terminal until it ended, and its exit status.
struct TerminalRun {
    std::string shown;
    int status = -1;
};

// Runs palconv in `dir` with its standard error on a new pseudo-terminal (its standard output
// into a file), as a person at a terminal would.
TerminalRun run_on_terminal(const std::filesystem::path &dir,
                            const std::vector<std::string> &arguments) {
    TerminalRun run;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return run;
    }
    const std::string terminal = ptsname(master);
    const std::string palconv = std::string(HUE13_BINARY_DIR) + "/palconv";
    const std::string out = (dir / "stdout.txt").string();
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const int slave = open(terminal.c_str(), O_RDWR);
        const int stdout_file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (slave < 0 || stdout_file < 0 || chdir(dir.c_str()) != 0) {
            _exit(126);
        }
        dup2(slave, STDERR_FILENO);
        dup2(stdout_file, STDOUT_FILENO);
        std::vector<char *> argv{const_cast<char *>(palconv.c_str())};
        for (const std::string &argument : arguments) {
            argv.push_back(const_cast<char *>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Read until the child is gone and nothing more is buffered; the terminal reports EIO once
    // the last slave descriptor closed.
    char buffer[4096];
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, 30000) <= 0) {
            break;
        }
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        run.shown.append(buffer, static_cast<std::size_t>(got));
    }
    int raw = 0;
    waitpid(child, &raw, 0);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    close(master);
    return run;
}

TEST(QuantiseProgress, PalconvShowsOneUpdatingLineOnATerminalAndWipesIt) {
    ScratchDir dir;
    ASSERT_NO_FATAL_FAILURE(write_picture(dir / "art.png", pictures::photo_like(320, 200)));
    const TerminalRun run = run_on_terminal(dir.path(), {"quantise", "art.png", "out.vga"});
    ASSERT_EQ(run.status, 0) << run.shown;

    // Each report rewrites the one line from its start.
    const std::regex report("\\rpalconv: quantising +([0-9]+)% \\[(#*) *\\]");
    std::vector<int> percents;
    for (auto it = std::sregex_iterator(run.shown.begin(), run.shown.end(), report);
         it != std::sregex_iterator(); ++it) {
        percents.push_back(std::stoi((*it)[1]));
        EXPECT_EQ((*it)[2].length(), percents.back() / 5) << "the bar of " << (*it)[0];
        EXPECT_EQ((*it)[0].length(), 48u) << "one width for every line: " << (*it)[0];
    }
    ASSERT_GE(percents.size(), 3u) << run.shown;
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    for (std::size_t i = 1; i < percents.size(); ++i) {
        EXPECT_GT(percents[i], percents[i - 1]);
    }
    EXPECT_NE(run.shown.find("\rpalconv: quantising 100% [####################]"),
              std::string::npos);
    // The line ends wiped, so what follows starts on a clean line; no line was ever ended.
    EXPECT_TRUE(run.shown.ends_with("\r" + std::string(47, ' ') + "\r")) << run.shown;
    EXPECT_EQ(run.shown.find('\n'), std::string::npos) << run.shown;
    EXPECT_EQ(palconv_test::read_bytes(dir / "out.vga").size(), 768u);
}

TEST(QuantiseProgress, NoneGoesIntoAPipeOrAFile) {
    ScratchDir dir;
    ASSERT_NO_FATAL_FAILURE(write_picture(dir / "art.png", pictures::photo_like(320, 200)));
    const std::string command = "cd '" + dir.path().string() + "' && '" + HUE13_BINARY_DIR +
                                "/palconv' quantise art.png out.vga 2>&1 >/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[512];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        said.append(buffer, got);
    }
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(said, "") << "standard error into a pipe";

    const auto into_file = palconv_test::run_palconv(dir.path(), {"quantise", "art.png", "b.vga"});
    EXPECT_EQ(into_file.status, 0);
    EXPECT_EQ(into_file.err, "") << "standard error into a file";
}

TEST(QuantiseProgress, TheLineForEachPercentage) {
    EXPECT_EQ(palconv_tool::progress_text(0), "palconv: quantising   0% [                    ]");
    EXPECT_EQ(palconv_tool::progress_text(7), "palconv: quantising   7% [#                   ]");
    EXPECT_EQ(palconv_tool::progress_text(99), "palconv: quantising  99% [################### ]");
    EXPECT_EQ(palconv_tool::progress_text(150), "palconv: quantising 100% [####################]");
}

// The OpenMP runtime says how it was set up when it starts (OMP_DISPLAY_ENV); its spin count is
// what a waiting thread burns before it sleeps.
std::string runtime_settings(const char *wait_policy) {
    ScratchDir dir;
    write_picture(dir / "art.png", pictures::photo_like(64, 40));
    setenv("OMP_DISPLAY_ENV", "verbose", 1);
    if (wait_policy != nullptr) {
        setenv("OMP_WAIT_POLICY", wait_policy, 1);
    } else {
        unsetenv("OMP_WAIT_POLICY");
    }
    const auto run = palconv_test::run_palconv(dir.path(), {"quantise", "art.png", "out.vga"});
    unsetenv("OMP_DISPLAY_ENV");
    unsetenv("OMP_WAIT_POLICY");
    EXPECT_EQ(run.status, 0) << run.err;
    return run.err;
}

TEST(QuantiseThreads, PalconvsThreadsSleepAtOnceWhenTheyWaitUnlessTheUserSaysOtherwise) {
    const std::string chosen = runtime_settings(nullptr);
    EXPECT_NE(chosen.find("OMP_WAIT_POLICY = 'PASSIVE'"), std::string::npos) << chosen;
    EXPECT_NE(chosen.find("GOMP_SPINCOUNT = '0'"), std::string::npos) << chosen;

    const std::string users = runtime_settings("active");
    EXPECT_NE(users.find("OMP_WAIT_POLICY = 'ACTIVE'"), std::string::npos) << users;
}

// The runtime keeps the threads it started until the process ends: one run on one thread, then
// one on three, each seen while the library maps the picture. On three, hue13's remapping
// dithers beside the library's mapping on one thread more; on one, after it.
TEST(QuantiseThreads, TheLibraryRunsOnTheThreadsItIsGiven) {
    struct Case {
        int threads;
        std::size_t seen;
    };
    for (const Case c : {Case{1, 1}, Case{3, 4}}) {
        palconv::QuantiseOptions options;
        options.threads = c.threads;
        std::size_t most = 0;
        palconv::Quantised q;
        ASSERT_EQ(palconv::quantise(pictures::photo_like(160, 100),
                                    palconv::vga_default_registers(), options, q,
                                    palconv::SixBit::least_error,
                                    [&most](int) {
                                        most = std::max(most, support::threads_now());
                                        return true;
                                    })
                      .why,
                  "");
        EXPECT_EQ(most, c.seen) << c.threads << " asked for";
    }
}

TEST(QuantiseThreads, AsManyAsThePictureIsWorthAndTheFreeCoresAllow) {
    struct Case {
        std::size_t pixels;
        int free_cores;
        int threads;
    };
    const Case cases[] = {
        {64 * 40, 15, 1},     {160 * 100, 15, 1},   {200 * 82, 15, 2},   {320 * 200, 15, 7},
        {1920 * 1080, 15, 8}, {1920 * 1080, 2, 2},  {1920 * 1080, 1, 1}, {1920 * 1080, 0, 1},
        {8000 * 8000, 64, 8}, {1920 * 1080, -3, 1}, {0, 4, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(palconv::threads_for(c.pixels, c.free_cores), c.threads)
            << c.pixels << " pixels, " << c.free_cores << " cores free";
    }
}

// The two mappings run side by side on two threads or more, and on hue13's one thread for want of
// free cores when the picture is worth two; never on one the user or the caller chose.
TEST(QuantiseThreads, TheMappingsRunSideBySideUnlessOneThreadWasChosen) {
    struct Case {
        int threads;
        bool chosen;
        std::size_t pixels;
        bool side_by_side;
    };
    const Case cases[] = {
        {2, true, 160 * 100, true},    {3, false, 320 * 200, true},  {1, true, 1920 * 1080, false},
        {1, false, 1920 * 1080, true}, {1, false, 200 * 82, true},   {1, false, 160 * 100, false},
        {1, false, 64 * 40, false},    {0, false, 160 * 100, false}, {8, true, 64 * 40, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(palconv::mappings_side_by_side(c.threads, c.chosen, c.pixels), c.side_by_side)
            << c.threads << " threads" << (c.chosen ? " chosen" : "") << ", " << c.pixels
            << " pixels";
    }
}

TEST(QuantiseThreads, TheThreadsReadyToRunAreReadFromTheKernelsCounters) {
    const std::string stat = "cpu  10 0 20 30 0 0 0 0 0 0\n"
                             "cpu0 10 0 20 30 0 0 0 0 0 0\n"
                             "ctxt 123\nbtime 1700000000\nprocesses 4567\n"
                             "procs_running 9\nprocs_blocked 1\n";
    EXPECT_EQ(palconv::running_threads(stat), 9);
    EXPECT_EQ(palconv::running_threads("procs_running 1\n"), 1);
    EXPECT_EQ(palconv::running_threads("cpu 1 2 3\nprocs_blocked 0\n"), -1);
    EXPECT_EQ(palconv::running_threads("xprocs_running 5\n"), -1);
    EXPECT_EQ(palconv::running_threads("procs_running x\n"), -1);
}

} // namespace
