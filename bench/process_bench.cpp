// bench/process_bench.cpp — the figures that need hue13 as its own process.
//
//   bench_process headless HUE13 [BARE]   start-up to the first idle, headless, and peak memory
//                                         (BARE: the same built without the window host)
//   bench_process window-startup HUE13 PROBE   start-up to the first present, and peak memory
//   bench_process idle-cpu HUE13 PROBE    CPU while the editor waits, beside --no-idle
//   bench_process window-latency HUE13 PROBE   input event to presented frame, through X
//
// Each runs hue13 in the current folder, which must hold the three start-up files; the window
// figures need DISPLAY (an X server of their own: run-all.sh starts Xvfb) and xdotool. PROBE is
// the preloaded library of present_probe.cpp. Every figure is printed as one line (figure.h).
#include "bench/figure.h"

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC, as the probe's notes

int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

struct Child {
    pid_t pid = -1;
    int64_t started_ns = 0;
    int out = -1; // the read end of its standard output, when asked for
};

// Starts argv with the extra environment; its standard output to a pipe or to /dev/null.
Child spawn(const std::vector<std::string> &argv, const std::map<std::string, std::string> &env,
            bool pipe_out) {
    int fds[2] = {-1, -1};
    if (pipe_out && pipe(fds) != 0) {
        return {};
    }
    Child child;
    child.started_ns = now_ns();
    child.pid = fork();
    if (child.pid == 0) {
        for (const auto &[name, value] : env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        if (pipe_out) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
        } else if (FILE *null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), STDOUT_FILENO);
        }
        std::vector<char *> args;
        for (const std::string &a : argv) {
            args.push_back(const_cast<char *>(a.c_str()));
        }
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (pipe_out) {
        close(fds[1]);
        child.out = fds[0];
    }
    return child;
}

struct Ended {
    int status = -1;
    double maxrss_mb = 0;
    int64_t ended_ns = 0;
};

Ended reap(pid_t pid) {
    Ended e;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
        e.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        e.maxrss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    }
    e.ended_ns = now_ns();
    return e;
}

// Whether the child has ended, leaving it to be reaped.
bool ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Asks a window host to end as closing its window would (SDL turns SIGTERM into a quit), and
// kills it if it does not within three seconds.
Ended stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 300 && !ended(pid); ++i) {
        sleep_ms(10);
    }
    if (!ended(pid)) {
        kill(pid, SIGKILL);
    }
    return reap(pid);
}

// Reaps a child that should end by itself; one that has not ended within `ms` is stopped.
Ended reap_within(pid_t pid, int ms) {
    for (int waited = 0; waited < ms && !ended(pid); waited += 5) {
        sleep_ms(5);
    }
    return ended(pid) ? reap(pid) : stop(pid);
}

bool wait_for_file(const std::string &path, int timeout_ms) {
    for (int waited = 0; waited < timeout_ms; waited += 5) {
        if (access(path.c_str(), F_OK) == 0) {
            return true;
        }
        sleep_ms(5);
    }
    return false;
}

double median(std::vector<double> v) {
    return bench::spread(std::move(v)).median;
}

std::string temp_path(const std::string &what) {
    return "/tmp/hue13-bench-" + std::to_string(getpid()) + "-" + what;
}

// ---- headless start-up ------------------------------------------------------------------------

struct Headless {
    double idle_ms = -1, exit_ms = 0, rss_mb = 0;
    int status = 0;
};

Headless headless_of(const std::string &hue13) {
    const std::string script = temp_path("state.txt");
    std::ofstream(script) << "state\n";
    std::vector<double> to_idle, to_exit, rss;
    Headless result;
    for (int run = 0; run < 20; ++run) {
        Child c = spawn({hue13, "--script", script}, {}, true);
        char buffer[256];
        int64_t first_line = 0;
        ssize_t got = 0;
        while ((got = read(c.out, buffer, sizeof buffer)) > 0) {
            if (first_line == 0 && std::memchr(buffer, '\n', static_cast<size_t>(got))) {
                first_line = now_ns();
            }
        }
        close(c.out);
        const Ended e = reap(c.pid);
        result.status = e.status;
        if (first_line == 0 || e.status != 4) {
            std::remove(script.c_str());
            return result;
        }
        to_idle.push_back(static_cast<double>(first_line - c.started_ns) / 1e6);
        to_exit.push_back(static_cast<double>(e.ended_ns - c.started_ns) / 1e6);
        rss.push_back(e.maxrss_mb);
    }
    std::remove(script.c_str());
    result.idle_ms = median(to_idle);
    result.exit_ms = median(to_exit);
    result.rss_mb = bench::spread(rss).max;
    return result;
}

// `bare` is the same program built without the window host, when there is one to compare.
int headless(const std::string &hue13, const std::string &bare) {
    const Headless h = headless_of(hue13);
    if (h.idle_ms < 0) {
        bench::skipped("startup_headless", "hue13 --script gave status " +
                                               std::to_string(h.status) +
                                               " and no state line (start-up files here?)");
        return 1;
    }
    const Headless b = bare.empty() ? Headless{} : headless_of(bare);
    const bool compared = b.idle_ms >= 0 && !bare.empty();
    bench::figure(
        "startup_headless", h.idle_ms, "ms",
        "process start to the first idle (its state line), median of 20; to the "
        "process's end: " +
            bench::num(h.exit_ms) + " ms" +
            (compared ? "; built without the window host: " + bench::num(b.idle_ms) + " ms" : ""),
        "< 10 ms", h.idle_ms < 10);
    bench::figure("startup_headless_rss", h.rss_mb, "MB",
                  "peak resident set (ru_maxrss), largest of 20" +
                      (compared ? "; built without the window host (no SDL loaded): " +
                                      bench::num(b.rss_mb) + " MB"
                                : ""),
                  "< 5 MB", h.rss_mb < 5);
    return 0;
}

// ---- the probe's notes ------------------------------------------------------------------------

struct Note {
    char kind = 0;
    int64_t ns = 0;
    uint32_t type = 0;
    int a = 0, b = 0, state = 0;
};

struct Log {
    std::string renderer = "none";
    std::vector<Note> notes;
};

Log read_log(const std::string &path) {
    Log log;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        if (line.rfind("renderer ", 0) == 0) {
            log.renderer = line.substr(9);
            continue;
        }
        Note n;
        long long ns = 0;
        s >> n.kind >> ns >> n.type >> n.a >> n.b >> n.state;
        n.ns = ns;
        log.notes.push_back(n);
    }
    return log;
}

std::optional<int64_t> first(const Log &log, char kind) {
    for (const Note &n : log.notes) {
        if (n.kind == kind) {
            return n.ns;
        }
    }
    return std::nullopt;
}

// ---- window start-up --------------------------------------------------------------------------

struct Startup {
    double present_ms = 0, idle_ms = 0, rss_mb = 0;
    std::string breakdown; // where the time to the first present went
    std::string renderer;
    bool ok = false;
};

// The host draws into the window's surface, which on X11 is shared memory the server reads; the
// comparison is an OpenGL texture behind that surface (under Xvfb, Mesa's llvmpipe), as a user
// asks for it.
const std::map<std::string, std::string> kOpenGl = {{"SDL_FRAMEBUFFER_ACCELERATION", "opengl"}};
const std::string kOpenGlName = "SDL_FRAMEBUFFER_ACCELERATION=opengl";

Startup window_startup_with(const std::string &hue13, const std::string &probe,
                            const std::map<std::string, std::string> &extra) {
    std::vector<double> present, idle, rss;
    std::map<std::string, std::vector<double>> parts;
    std::string renderer;
    for (int run = 0; run < 10; ++run) {
        const std::string log = temp_path("startup.log");
        std::map<std::string, std::string> env = {
            {"LD_PRELOAD", probe}, {"HUE13_PROBE_LOG", log}, {"HUE13_PROBE_QUIT_AT_IDLE", "1"}};
        env.insert(extra.begin(), extra.end());
        Child c = spawn({hue13, "--scale", "2"}, env, false);
        const Ended e = reap_within(c.pid, 10000);
        const Log notes = read_log(log);
        std::remove(log.c_str());
        const auto p = first(notes, 'P'), w = first(notes, 'W');
        if (!p || !w) {
            return {};
        }
        present.push_back(static_cast<double>(*p - c.started_ns) / 1e6);
        // Each stretch from the end of one milestone to the next (the first surface or renderer
        // made: the window's own; the host asks for its surface again at each frame).
        const auto at = [&](char kind, bool last) {
            std::optional<int64_t> found;
            for (const Note &n : notes.notes) {
                if (n.kind == kind) {
                    found = n.ns;
                    if (!last) {
                        break;
                    }
                }
            }
            return found.value_or(c.started_ns);
        };
        const int64_t loaded = at('L', false), init = at('I', false), inited = at('i', false),
                      window = at('C', false), windowed = at('c', false), rendered = at('r', false);
        const auto ms = [](int64_t from, int64_t to) {
            return static_cast<double>(to - from) / 1e6;
        };
        parts["load"].push_back(ms(c.started_ns, loaded));
        parts["main"].push_back(ms(loaded, init));
        parts["init"].push_back(ms(init, inited));
        parts["window"].push_back(ms(window, windowed));
        parts["renderer"].push_back(ms(windowed, rendered));
        parts["program"].push_back(ms(rendered, *p));
        idle.push_back(static_cast<double>(*w - c.started_ns) / 1e6);
        rss.push_back(e.maxrss_mb);
        renderer = notes.renderer;
    }
    Startup s{median(present), median(idle), bench::spread(rss).max, {}, renderer, true};
    s.breakdown = "exec and libraries " + bench::num(median(parts["load"])) +
                  ", main to SDL_Init (the window module, the keyboard map) " +
                  bench::num(median(parts["main"])) + ", SDL_Init " +
                  bench::num(median(parts["init"])) + ", window " +
                  bench::num(median(parts["window"])) + ", its surface " +
                  bench::num(median(parts["renderer"])) + ", editor to its first present " +
                  bench::num(median(parts["program"])) + " ms";
    return s;
}

int window_startup(const std::string &hue13, const std::string &probe) {
    const Startup host = window_startup_with(hue13, probe, {});
    if (!host.ok) {
        bench::skipped("startup_window", "hue13 showed no frame in the window");
        return 1;
    }
    const Startup gl = window_startup_with(hue13, probe, kOpenGl);
    const std::string other =
        gl.ok ? "; with " + kOpenGlName + ": " + bench::num(gl.rss_mb) + " MB" : "";
    bench::figure("startup_window", host.present_ms, "ms",
                  "process start to the first presented frame, median of 10, renderer " +
                      host.renderer + " (" + host.breakdown +
                      "); to the first wait: " + bench::num(host.idle_ms) + " ms" +
                      (gl.ok ? "; with " + kOpenGlName + ": " + bench::num(gl.present_ms) +
                                   " ms (" + gl.breakdown + ")"
                             : ""),
                  "< 50 ms", host.present_ms < 50);
    bench::figure("startup_window_rss", host.rss_mb, "MB",
                  "peak resident set (ru_maxrss), largest of 10, renderer " + host.renderer + other,
                  "< 20 MB", host.rss_mb < 20);
    return 0;
}

// ---- idle CPU ---------------------------------------------------------------------------------

// CPU time of every thread of the process so far, in seconds (the scheduler's nanoseconds).
double cpu_seconds(pid_t pid) {
    double total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (dir == nullptr) {
        return -1;
    }
    while (dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long ns = 0;
        if (in >> ns) {
            total += static_cast<double>(ns) / 1e9;
        }
    }
    closedir(dir);
    return total;
}

// utime + stime of /proc/PID/stat, in seconds (clock ticks: a coarse cross-check).
double stat_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream s(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && s >> field; ++i) {
        if (i == 14) {
            utime = std::stoull(field);
        } else if (i == 15) {
            stime = std::stoull(field);
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct IdleCpu {
    double rate = -1, stat_rate = -1;
};

IdleCpu idle_cpu_of(const std::string &hue13, const std::string &probe, bool no_idle) {
    const std::string ready = temp_path("ready");
    std::remove(ready.c_str());
    std::vector<std::string> argv = {hue13, "--scale", "2"};
    if (no_idle) {
        argv.push_back("--no-idle");
    }
    Child c = spawn(argv, {{"LD_PRELOAD", probe}, {"HUE13_PROBE_READY", ready}}, false);
    IdleCpu result;
    if (wait_for_file(ready, 10000)) {
        sleep_ms(1000); // let the start settle
        const double cpu0 = cpu_seconds(c.pid), stat0 = stat_seconds(c.pid);
        const int64_t t0 = now_ns();
        sleep_ms(5000);
        const double cpu1 = cpu_seconds(c.pid), stat1 = stat_seconds(c.pid);
        const double wall = static_cast<double>(now_ns() - t0) / 1e9;
        result.rate = (cpu1 - cpu0) / wall;
        result.stat_rate = (stat1 - stat0) / wall;
    }
    stop(c.pid);
    std::remove(ready.c_str());
    return result;
}

int idle_cpu(const std::string &hue13, const std::string &probe) {
    const IdleCpu blocking = idle_cpu_of(hue13, probe, false);
    const IdleCpu spinning = idle_cpu_of(hue13, probe, true);
    if (blocking.rate < 0 || spinning.rate < 0) {
        bench::skipped("idle_cpu", "hue13 showed no frame in the window");
        return 1;
    }
    // The scheduler counts nanoseconds: a waiting editor that never ran at all is at least
    // this much cheaper than the spinning one.
    const double floor = 1e-9 / 5.0;
    const double ratio = spinning.rate / std::max(blocking.rate, floor);
    const std::string times = blocking.rate < floor ? "> " + bench::num(ratio) : bench::num(ratio);
    bench::figure("idle_cpu", blocking.rate, "cpu-s/s",
                  "spinning (--no-idle): " + bench::num(spinning.rate) + ", ratio " + times +
                      "x; 5 s waiting, all threads, from schedstat; "
                      "utime+stime: " +
                      bench::num(blocking.stat_rate) + " vs " + bench::num(spinning.stat_rate),
                  "<= 0.002 and >= 100x", blocking.rate <= 0.002 && ratio >= 100);
    return 0;
}

// ---- window latency ---------------------------------------------------------------------------

constexpr int kScale = 2;
// SDL's event types, as the probe notes them (this program does not include SDL).
constexpr uint32_t kMotion = 0x400, kButtonDown = 0x401, kButtonUp = 0x402;
constexpr int64_t kRefreshNs = 16666667; // the host's pace when the display tells no rate (Xvfb)

// A screen pixel as a point of the --scale 2 window with its 4:3 picture (200 rows shown as 240).
int window_x(int x) {
    return kScale * x + kScale / 2;
}
int window_y(int y) {
    return static_cast<int>((y + 0.5) * 240.0 / 200.0 * kScale);
}

std::string find_window() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (FILE *p = popen("xdotool search --name '^hue13 - ' 2>/dev/null", "r")) {
            char line[64] = {};
            const bool got = std::fgets(line, sizeof line, p) != nullptr;
            pclose(p);
            if (got && line[0] >= '0' && line[0] <= '9') {
                return std::string(line, std::strcspn(line, "\n"));
            }
        }
        sleep_ms(50);
    }
    return {};
}

constexpr int kClicks = 500, kDragSteps = 500;

// The host presents at most once a display refresh, so an event that comes sooner after the
// last present waits for the next refresh. The events are spaced by more than a refresh (60 Hz)
// so that, but for the odd late xdotool, no frame is held back by the one before.
std::vector<std::string> xdotool_chain(const std::string &window) {
    std::vector<std::string> a = {"xdotool"};
    const auto pause = [&](const char *seconds) { a.insert(a.end(), {"sleep", seconds}); };
    const auto move = [&](int x, int y) {
        a.insert(a.end(), {"mousemove", "--window", window, std::to_string(window_x(x)),
                           std::to_string(window_y(y))});
        pause("0.025");
    };
    for (int n = 0; n < kClicks; ++n) {
        const int cell = n == kClicks - 1 ? 1 : 2 + n % 254; // a new cell each time; then cell 1
        move(24 + 8 * (cell % 16), 24 + 8 * (cell / 16));
        a.insert(a.end(), {"mousedown", "1"});
        pause("0.025");
        a.insert(a.end(), {"mouseup", "1"});
        pause("0.002"); // a release changes nothing on the screen
    }
    // Red of cell 1 by drag on the red button, 12 window pixels down, then up, and so on: about
    // 10 mickeys a step, enough to move red at every step.
    move(163, 24);
    a.insert(a.end(), {"mousedown", "1"});
    pause("0.05");
    for (int n = 0; n < kDragSteps; ++n) {
        a.insert(a.end(), {"mousemove_relative", "--", "0", n % 2 == 0 ? "12" : "-12"});
        pause("0.025");
    }
    a.insert(a.end(), {"mouseup", "1"});
    pause("0.05");
    return a;
}

struct Latency {
    bench::Spread all, clicks, drags, uploads, presents;
    int click_events = 0, drag_events = 0, without_frame = 0;
    int paced = 0;     // events that came within a refresh of the frame before theirs
    double cpu_us = 0; // the editor's CPU while the events came, all threads
    std::string renderer, failure;
};

Latency window_latency_with(const std::string &hue13, const std::string &probe,
                            const std::map<std::string, std::string> &extra) {
    const std::string log = temp_path("latency.log"), ready = temp_path("ready");
    std::remove(ready.c_str());
    std::map<std::string, std::string> env = {{"LD_PRELOAD", probe},
                                              {"HUE13_PROBE_LOG", log},
                                              {"HUE13_PROBE_READY", ready},
                                              {"SDL_RENDER_VSYNC", "0"}};
    env.insert(extra.begin(), extra.end());
    Child c = spawn({hue13, "--scale", std::to_string(kScale)}, env, false);
    Latency result;
    if (!wait_for_file(ready, 10000)) {
        stop(c.pid);
        result.failure = "hue13 showed no frame in the window";
        return result;
    }
    const std::string window = find_window();
    if (window.empty()) {
        stop(c.pid);
        result.failure = "xdotool found no window named hue13";
        return result;
    }
    sleep_ms(300);
    const double cpu_before = cpu_seconds(c.pid);
    Child x = spawn(xdotool_chain(window), {}, false);
    const Ended xe = reap(x.pid);
    result.cpu_us = (cpu_seconds(c.pid) - cpu_before) * 1e6;
    sleep_ms(300);
    stop(c.pid);
    const Log notes = read_log(log);
    std::remove(log.c_str());
    std::remove(ready.c_str());
    if (xe.status != 0) {
        result.failure = "xdotool failed (status " + std::to_string(xe.status) + ")";
        return result;
    }
    result.renderer = notes.renderer;

    // An input event's frame is the first present after it, unless another input event comes
    // first (then it showed nothing of its own); its processing ends where the upload of that
    // frame begins.
    std::vector<double> clicks, drags, all, uploads, presents;
    struct Pending {
        int64_t ns = 0;
        bool click = false, open = false;
        bool paced = false; // came within a refresh of the last present: its frame may wait
    } pending;
    int64_t upload = 0, last_present = 0;
    bool held = false;
    int presses = 0;
    const auto close_batch = [&] {
        if (pending.open) {
            ++result.without_frame;
        }
        pending.open = false;
    };
    const auto presented = [&](int64_t ns) {
        if (!pending.open) {
            return;
        }
        const double us = static_cast<double>(ns - pending.ns) / 1e3;
        (pending.click ? clicks : drags).push_back(us);
        all.push_back(us);
        if (pending.paced) {
            ++result.paced;
        } else if (upload > pending.ns) {
            uploads.push_back(static_cast<double>(upload - pending.ns) / 1e3);
            presents.push_back(static_cast<double>(ns - upload) / 1e3);
        }
        pending.open = false;
    };
    for (const Note &n : notes.notes) {
        switch (n.kind) {
        case 'E':
            if (n.type != kButtonDown && n.type != kButtonUp && n.type != kMotion) {
                break;
            }
            close_batch();
            if (n.type == kButtonDown && n.state == 1) {
                held = true;
                // The presses come in the order sent: the grid's first, then the red button's.
                if (++presses <= kClicks) {
                    pending = {n.ns, true, true, n.ns < last_present + kRefreshNs};
                    ++result.click_events;
                }
            } else if (n.type == kButtonUp && n.state == 1) {
                held = false;
            } else if (n.type == kMotion && held && (n.state & 1) != 0) {
                pending = {n.ns, false, true, n.ns < last_present + kRefreshNs};
                ++result.drag_events;
            }
            break;
        case 'U':
            upload = n.ns;
            break;
        case 'P':
            presented(n.ns);
            last_present = n.ns;
            break;
        default:
            break;
        }
    }
    close_batch();
    close_batch();
    if (all.empty()) {
        result.failure = "no input event reached the host";
    }
    result.all = bench::spread(all);
    result.clicks = bench::spread(clicks);
    result.drags = bench::spread(drags);
    result.uploads = bench::spread(uploads);
    result.presents = bench::spread(presents);
    return result;
}

int window_latency(const std::string &hue13, const std::string &probe) {
    const Latency host = window_latency_with(hue13, probe, {});
    if (!host.failure.empty()) {
        bench::skipped("window_latency", host.failure);
        return 1;
    }
    const Latency gl = window_latency_with(hue13, probe, kOpenGl);
    const auto counts = [](const Latency &l) {
        return std::to_string(l.clicks.count) + " of " + std::to_string(l.click_events) +
               " grid presses and " + std::to_string(l.drags.count) + " of " +
               std::to_string(l.drag_events) + " drag steps presented, " +
               std::to_string(l.without_frame) + " without a frame of their own, " +
               std::to_string(l.paced) + " within a refresh of the frame before";
    };
    const auto line = [](const bench::Spread &s) {
        return "median " + bench::num(s.median) + " us, p99 " + bench::num(s.p99) + " us";
    };
    const bool with_gl = gl.failure.empty();
    bench::figure("window_latency_p99", host.all.p99, "us",
                  "event received -> present finished, renderer " + host.renderer +
                      ", vsync off, " + line(host.all) + ", max " + bench::num(host.all.max) +
                      " us; " + counts(host) +
                      (with_gl ? "; with " + kOpenGlName + ": " + line(gl.all) + ", " + counts(gl)
                               : "; with " + kOpenGlName + ": " + gl.failure),
                  "p99 < 1000 us", host.all.p99 < 1000);
    bench::figure("window_latency_processing_p99", host.uploads.p99, "us",
                  "event received -> the frame's upload begins: the program's work, the idle "
                  "polls, the host's look at the screen, its conversion and scaling of what "
                  "changed, events not held to the refresh pace, renderer " +
                      host.renderer + ", " + line(host.uploads) +
                      (with_gl ? "; opengl: " + line(gl.uploads) : ""),
                  "p99 < 1000 us", host.uploads.p99 < 1000);
    bench::figure("window_present_p99", host.presents.p99, "us",
                  "the frame's upload begins -> present finished (SDL sending the rows that "
                  "changed to the X server), renderer " +
                      host.renderer + ", " + line(host.presents) +
                      (with_gl ? "; opengl: " + line(gl.presents) : ""));
    // CPU time does not count the waits for the scheduler and the X server that the latency does,
    // so it tells two builds apart where the latency's tail, run to run, cannot.
    const auto per_event = [](const Latency &l) {
        return l.cpu_us / std::max(1, l.click_events + l.drag_events);
    };
    bench::figure("window_cpu_per_event", per_event(host), "us",
                  "the editor's CPU, all threads, over the " + std::to_string(host.click_events) +
                      " grid clicks (each with its move and release) and " +
                      std::to_string(host.drag_events) + " drag steps, per click or step" +
                      (with_gl ? "; opengl: " + bench::num(per_event(gl)) + " us" : ""));
    bench::figure("window_latency_click_p99", host.clicks.p99, "us",
                  "a press on a grid cell, to present finished, " + line(host.clicks) +
                      (with_gl ? "; opengl: " + line(gl.clicks) : ""));
    bench::figure("window_latency_drag_p99", host.drags.p99, "us",
                  "a drag step on the red button, to present finished, " + line(host.drags) +
                      (with_gl ? "; opengl: " + line(gl.drags) : ""));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if ((args.size() == 2 || args.size() == 3) && args[0] == "headless") {
        return headless(args[1], args.size() == 3 ? args[2] : std::string());
    }
    if (args.size() == 3 && args[0] == "window-startup") {
        return window_startup(args[1], args[2]);
    }
    if (args.size() == 3 && args[0] == "idle-cpu") {
        return idle_cpu(args[1], args[2]);
    }
    if (args.size() == 3 && args[0] == "window-latency") {
        return window_latency(args[1], args[2]);
    }
    std::fprintf(stderr, "usage: bench_process headless HUE13 | window-startup HUE13 PROBE | "
                         "idle-cpu HUE13 PROBE | window-latency HUE13 PROBE\n");
    return 2;
}
