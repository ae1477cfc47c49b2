// bench/quantise_bench.cpp — quantising for the VGA: how well and how fast, beside pngquant and
// ImageMagick, on a machine alone and with every core busy.
//
//   bench_quantise PALCONV [WORKDIR]
//
// First the three ways of turning the library's 8-bit colours into 6-bit registers
// (palette/quantise/quantise.h), in process: the error each shows through the DAC. Then, for a
// 320x200 and a 1920x1080 picture, `palconv quantise PICTURE OUT --image OUT.png`, `pngquant 256`
// and ImageMagick's `convert -colors 256` on the same PNG file: the error of each one's result
// once shown through a 6-bit DAC (every component rounded to 6 bits and widened again, as a
// mode-13h program loading that palette would show it), the root mean square per component in
// 8-bit levels; goal: hue13's below both.
//
// Then the time of palconv and pngquant, each as it runs by default (its threads its own choice),
// reading and writing the files included, their runs taken in turns: the median wall time of five
// runs, and beside it the median CPU time (user and system), which depends less on what else the
// machine does. First alone, that is with whatever the machine runs besides (its load is printed
// first: on a machine others share, "alone" is only as alone as they leave it); then, for the
// 1920x1080 pictures, with every core busy: one spinning process per core, started before the runs
// and killed after them. Goals: palconv within 0.9x pngquant's wall time alone, within 0.5x busy.
#include "bench/figure.h"
#include "palette/palette.h"
#include "palette/quantise/quantise.h"
#include "palette/quantise/quantise_files.h"
#include "support/pictures.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Sample {
    std::string name;
    png::RgbaImage picture;
};

double rounded_error(const png::RgbaImage &source, const png::RgbaImage &result) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < source.rgba.size() && i + 3 < result.rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            const int shown = palconv::to_8bit(palconv::to_6bit(result.rgba[i + c]));
            const double d = source.rgba[i + c] - shown;
            sum += d * d;
        }
        ++n;
    }
    return n == 0 ? 0 : std::sqrt(sum / (3.0 * static_cast<double>(n)));
}

bool read_png(const std::filesystem::path &file, png::RgbaImage &image) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return png::decode_rgba(bytes, file.string(), image).why.empty();
}

bool write_png(const std::filesystem::path &file, const png::RgbaImage &image) {
    std::vector<uint8_t> bytes;
    if (!png::encode_rgba(image, bytes).why.empty()) {
        return false;
    }
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool have(const char *program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// One run of a program: its wall time and the CPU time it and its threads took, in
// milliseconds; negative when it could not be run or failed.
struct Timing {
    double wall_ms = -1, cpu_ms = -1;
};

Timing run_timed(const std::vector<std::string> &command) {
    std::vector<char *> argv;
    for (const std::string &word : command) {
        argv.push_back(const_cast<char *>(word.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0) {
        return {};
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return {};
    }
    const auto ms = [](const timeval &t) {
        return 1e3 * static_cast<double>(t.tv_sec) + 1e-3 * static_cast<double>(t.tv_usec);
    };
    Timing timing;
    timing.wall_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    timing.cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
    return timing;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The medians of `runs` runs of each of two commands, taken in turns so that both see the same
// machine.
struct Contest {
    Timing ours, theirs;
};

Contest contest(const std::vector<std::string> &ours, const std::vector<std::string> &theirs,
                int runs) {
    std::vector<double> our_wall, our_cpu, their_wall, their_cpu;
    for (int run = 0; run < runs; ++run) {
        const Timing a = run_timed(ours);
        const Timing b = run_timed(theirs);
        if (a.wall_ms < 0 || b.wall_ms < 0) {
            return {};
        }
        our_wall.push_back(a.wall_ms);
        our_cpu.push_back(a.cpu_ms);
        their_wall.push_back(b.wall_ms);
        their_cpu.push_back(b.cpu_ms);
    }
    return {{median(our_wall), median(our_cpu)}, {median(their_wall), median(their_cpu)}};
}

// One process per core, each spinning, while it lives; killed at its end.
class BusyCores {
  public:
    explicit BusyCores(unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            const pid_t child = fork();
            if (child == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive the bench
                volatile unsigned long spin = 0;
                for (;;) {
                    spin = spin + 1;
                }
            }
            if (child > 0) {
                children_.push_back(child);
            }
        }
    }
    ~BusyCores() {
        for (const pid_t child : children_) {
            kill(child, SIGKILL);
        }
        for (const pid_t child : children_) {
            waitpid(child, nullptr, 0);
        }
    }
    BusyCores(const BusyCores &) = delete;
    BusyCores &operator=(const BusyCores &) = delete;
    std::size_t count() const { return children_.size(); }

  private:
    std::vector<pid_t> children_;
};

// How busy the machine is besides: the 1-minute load average, and the threads ready to run now.
std::string machine_load() {
    std::ifstream load("/proc/loadavg");
    double one_minute = -1;
    load >> one_minute;
    std::ifstream stat("/proc/stat");
    std::string line;
    int running = -1;
    while (std::getline(stat, line)) {
        if (line.rfind("procs_running ", 0) == 0) {
            running = std::atoi(line.c_str() + 14);
        }
    }
    return "load average " + bench::num(one_minute) + ", " + std::to_string(running) +
           " threads ready to run, " + std::to_string(std::thread::hardware_concurrency()) +
           " cores";
}

void methods(const Sample &sample) {
    const pc::Registers base = palconv::vga_default_registers();
    const struct {
        const char *name;
        palconv::SixBit method;
    } ways[] = {{"posterise", palconv::SixBit::posterise},
                {"round", palconv::SixBit::round},
                {"remap", palconv::SixBit::remap},
                {"least_error", palconv::SixBit::least_error}};
    for (const float dither : {0.0f, 1.0f}) {
        std::string line;
        double errors[4] = {};
        for (int w = 0; w < 4; ++w) {
            palconv::QuantiseOptions options;
            options.dither = dither;
            palconv::Quantised q;
            if (!palconv::quantise(sample.picture, base, options, q, ways[w].method).why.empty()) {
                std::printf("quantise_%s skipped (the quantiser failed)\n", sample.name.c_str());
                return;
            }
            errors[w] = palconv::shown_error(sample.picture, q.pixels, q.registers);
        }
        const std::string name =
            "quantise_method_" + sample.name + (dither == 0 ? "_nodither" : "_dither");
        bench::figure(name, errors[3], "levels",
                      "hue13's way; posterise " + bench::num(errors[0]) + ", round " +
                          bench::num(errors[1]) + ", remap " + bench::num(errors[2]),
                      "no worse than round", errors[3] <= errors[1]);
    }
}

struct Commands {
    std::vector<std::string> ours, pngquant;
};

// The errors beside pngquant's and ImageMagick's; the commands that made palconv's and
// pngquant's results, for the times.
Commands versus_tools(const Sample &sample, const std::string &palconv,
                      const std::filesystem::path &work) {
    const std::filesystem::path picture = work / (sample.name + ".png");
    if (!write_png(picture, sample.picture)) {
        bench::skipped("quantise_" + sample.name, "cannot write " + picture.string());
        return {};
    }
    const std::filesystem::path ours = work / (sample.name + "-hue13.png");
    const Commands commands{{palconv, "quantise", picture.string(),
                             (work / (sample.name + ".vga")).string(), "--image", ours.string()},
                            {"pngquant", "--force", "--output",
                             (work / (sample.name + "-pngquant.png")).string(), "256",
                             picture.string()}};
    png::RgbaImage result;
    if (run_timed(commands.ours).wall_ms < 0 || !read_png(ours, result)) {
        bench::skipped("quantise_" + sample.name, "palconv quantise failed");
        return {};
    }
    const double our_error = rounded_error(sample.picture, result);
    double pq_error = -1, im_error = -1;
    if (have("pngquant") && run_timed(commands.pngquant).wall_ms >= 0 &&
        read_png(commands.pngquant[3], result)) {
        pq_error = rounded_error(sample.picture, result);
    }
    const std::filesystem::path im = work / (sample.name + "-convert.png");
    if (have("convert") &&
        run_timed({"convert", picture.string(), "-colors", "256", im.string()}).wall_ms >= 0 &&
        read_png(im, result)) {
        im_error = rounded_error(sample.picture, result);
    }
    const auto shown = [](double v) { return v < 0 ? std::string("n/a") : bench::num(v); };
    bench::figure("quantise_error_" + sample.name, our_error, "levels",
                  "pngquant " + shown(pq_error) + ", convert -colors 256 " + shown(im_error) +
                      ", all shown through a 6-bit DAC",
                  "below both",
                  pq_error >= 0 && im_error >= 0 && our_error < pq_error && our_error < im_error);
    return pq_error >= 0 ? commands : Commands{};
}

void times(const std::string &name, const Commands &commands, int runs, double goal,
           const std::string &setting) {
    const Contest c = contest(commands.ours, commands.pngquant, runs);
    if (c.ours.wall_ms < 0) {
        bench::skipped(name, "a run failed");
        return;
    }
    bench::figure(name, c.ours.wall_ms, "ms",
                  "pngquant " + bench::num(c.theirs.wall_ms) + " ms, " +
                      bench::num(c.ours.wall_ms / c.theirs.wall_ms) + "x; CPU " +
                      bench::num(c.ours.cpu_ms) + " ms against " + bench::num(c.theirs.cpu_ms) +
                      " ms; medians of " + std::to_string(runs) + ", " + setting,
                  "at most " + bench::num(goal) + "x pngquant's",
                  c.ours.wall_ms <= goal * c.theirs.wall_ms);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_quantise PALCONV [WORKDIR]\n");
        return 2;
    }
    const std::string palconv = argv[1];
    const std::filesystem::path work = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
    const Sample samples[] = {
        {"gradients_320x200", pictures::gradients(320, 200)},
        {"photo_320x200", pictures::photo_like(320, 200)},
        {"gradients_1920x1080", pictures::gradients(1920, 1080)},
        {"photo_1920x1080", pictures::photo_like(1920, 1080)},
    };
    for (const Sample &sample : samples) {
        methods(sample);
    }
    std::vector<Commands> commands;
    for (const Sample &sample : samples) {
        commands.push_back(versus_tools(sample, palconv, work));
    }
    if (!have("pngquant")) {
        bench::skipped("quantise_time", "pngquant is not installed (Debian package pngquant)");
        return 0;
    }
    const std::string alone = machine_load();
    bench::figure("quantise_machine_load", std::thread::hardware_concurrency(), "cores",
                  "before the runs alone: " + alone);
    for (std::size_t i = 0; i < std::size(samples); ++i) {
        if (!commands[i].ours.empty()) {
            times("quantise_time_alone_" + samples[i].name, commands[i], 5, 0.9, alone);
        }
    }
    const BusyCores busy(std::thread::hardware_concurrency());
    const std::string setting = std::to_string(busy.count()) + " spinning processes besides";
    for (std::size_t i = 0; i < std::size(samples); ++i) {
        if (!commands[i].ours.empty() && samples[i].picture.width >= 1920) {
            times("quantise_time_busy_" + samples[i].name, commands[i], 3, 0.5, setting);
        }
    }
    return 0;
}
