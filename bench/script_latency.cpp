// bench/script_latency.cpp — how long the editor takes to answer one input step, headless.
//
// The script host delivers a step when the program waits and takes the next when it waits
// again; the time between the two is what the step cost: the program's own work, the redraw,
// and the polls that tell it is waiting with the changed screen. The script has no presentation,
// so this is the processing alone. Two kinds of step are timed, 500 of each: a press on a grid
// cell (a new active colour: frames, swatch and figures redrawn) and a motion step of a colour
// drag (one colour register moved). A step that changed nothing would be a broken benchmark,
// so each is checked for its effect.
//
// Run in a folder holding the three start-up files.
#include "app/editor.h"
#include "bench/figure.h"
#include "files/native_file_system.h"
#include "host/script/runner.h"
#include "pc/machine.h"

#include <chrono>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClicks = 499; // and one more on cell 1 before the drag
constexpr int kDragSteps = 500;

enum class Kind { Other, Click, Drag };

class TimedRunner : public script::Runner {
  public:
    TimedRunner(std::ostream &out, std::ostream &err) : Runner("latency", out, err) {}

    void on_idle(pc::Machine &machine) override {
        const Clock::time_point idle = Clock::now();
        if (kind_ != Kind::Other) {
            const double us = std::chrono::duration<double, std::micro>(idle - delivered_).count();
            const bool changed = kind_ == Kind::Click
                                     ? std::memcmp(before_.data(), machine.video().pixels().data(),
                                                   before_.size()) != 0
                                     : machine.dac().generation() != dac_before_;
            (kind_ == Kind::Click ? clicks : drags).push_back(us);
            unchanged += changed ? 0 : 1;
        }
        // What the step will be compared with, taken before the clock starts.
        const auto pixels = machine.video().pixels();
        before_.assign(pixels.begin(), pixels.end());
        dac_before_ = machine.dac().generation();
        const uint16_t buttons = machine.mouse().buttons();
        const int16_t x = machine.mouse().x() >> 1;
        const pc::MotionCounts motion = machine.mouse().pending_motion();

        Runner::on_idle(machine); // delivers the next step, or ends the program

        const pc::MotionCounts after = machine.mouse().pending_motion();
        const bool pressed =
            (buttons & pc::kLeftButton) == 0 && (machine.mouse().buttons() & pc::kLeftButton) != 0;
        if (pressed && x < 150) {
            kind_ = Kind::Click; // the grid lies left of x 150, the colour buttons right of it
        } else if (buttons != 0 && (after.dx != motion.dx || after.dy != motion.dy)) {
            kind_ = Kind::Drag;
        } else {
            kind_ = Kind::Other;
        }
        delivered_ = Clock::now();
    }

    std::vector<double> clicks, drags;
    int unchanged = 0;

  private:
    Kind kind_ = Kind::Other;
    Clock::time_point delivered_;
    std::vector<uint8_t> before_;
    uint64_t dac_before_ = 0;
};

// Cell i of the grid: 16 cells of 8 pixels a row from (20, 20); a point inside the cell.
std::string click_cell(int i) {
    return "click " + std::to_string(24 + 8 * (i % 16)) + " " + std::to_string(24 + 8 * (i / 16));
}

std::string latency_script() {
    std::ostringstream s;
    for (int n = 0; n < kClicks; ++n) {
        // Cells 2..255 in turn and never the same twice running, so each press selects anew.
        s << click_cell(2 + n % 254) << '\n';
    }
    // Cell 1 (red 0 in the standard registers), then a drag on the red button: each step of
    // 10 mickeys down or up moves red by 2, down first so it never meets the 0..63 limits.
    s << click_cell(1) << '\n' << "move 163 24\npress left\n";
    for (int n = 0; n < kDragSteps; ++n) {
        s << "mickeys 0 " << (n % 2 == 0 ? 10 : -10) << '\n';
    }
    s << "release left\nquit\n";
    return s.str();
}

} // namespace

int main() {
    std::ostringstream out;
    TimedRunner runner(out, std::cerr);
    if (std::string error = runner.add_script(latency_script()); !error.empty()) {
        std::cerr << error << '\n';
        return 1;
    }
    files::mount_current_folder(pc::machine().disk()); // the editor's files, as hue13 has them
    pc::machine().power_on();
    runner.run(program_main);
    if (runner.program_ended_itself() || runner.clicks.empty()) {
        bench::skipped("script_latency", "the editor did not run (start-up files in this folder?)");
        return 1;
    }
    std::vector<double> all = runner.clicks;
    all.insert(all.end(), runner.drags.begin(), runner.drags.end());
    const bench::Spread a = bench::spread(all), c = bench::spread(runner.clicks),
                        d = bench::spread(runner.drags);
    const std::string effect = runner.unchanged == 0
                                   ? "each changed the screen or the DAC"
                                   : std::to_string(runner.unchanged) + " changed NOTHING";
    bench::figure("script_latency_p99", a.p99, "us",
                  "median " + bench::num(a.median) + " us, max " + bench::num(a.max) + " us, " +
                      std::to_string(a.count) + " steps: " + std::to_string(c.count) +
                      " grid clicks, " + std::to_string(d.count) + " drag steps, " + effect,
                  "p99 < 1000 us", a.p99 < 1000 && runner.unchanged == 0);
    bench::figure("script_latency_click_p99", c.p99, "us",
                  "median " + bench::num(c.median) + " us, a press on a grid cell");
    bench::figure("script_latency_drag_p99", d.p99, "us",
                  "median " + bench::num(d.median) + " us, a drag step moving one register");
    return 0;
}
