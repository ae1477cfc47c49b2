// The script runner against small fake programs that use the PC's services as the editor does.
#include "host/script/observe.h"
#include "host/script/runner.h"
#include "host/script/script_host.h"
#include "pc/machine.h"
#include "pc/services.h"
#include "png/png_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// --- the services a fake program calls ---

void set_mode(uint8_t mode) {
    REGS r;
    // Function 0 of the video interrupt is chosen by a zero high byte of AX, and the mode goes in
    // the low byte. Bit 7 of the mode asks to keep display memory.
    r.ax = mode;
    int86(0x10, r);
}

// buttons is a bit mask, and x and y are the driver's own coordinates. In mode 13h its x runs
// twice as fast as the picture's, so picture column 10 reads as 20.
struct MouseState {
    uint16_t buttons;
    int16_t x, y;
};

MouseState mouse_state() {
    REGS r;
    // Mouse function 3 returns the buttons in BX and the position in CX and DX. Calling it in a
    // loop is how the fake programs wait for mouse input.
    r.ax = 3;
    int86(0x33, r);
    return {r.bx, static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx)};
}

// For calls that need nothing but a function number: 0 resets the driver and hides the cursor, 1
// shows it.
void mouse_call(uint16_t function) {
    REGS r;
    r.ax = function;
    int86(0x33, r);
}

uint8_t read_key() {
    REGS r;
    // DOS function 8 waits for a key and returns it without echo. A key such as left arrow comes
    // as two reads, first 0 and then its scan code.
    r.ax = 0x0800;
    int86(0x21, r);
    return static_cast<uint8_t>(r.ax & 0xFF);
}

void wait_for_buttons(uint16_t bits) {
    // Any one of the bits is enough. If none goes down the loop has no end of its own, and the
    // runner has to end the program.
    while ((mouse_state().buttons & bits) == 0) {
    }
}

void wait_forever() {
    // Used where the script, not the program, decides when the run is over. The poll inside
    // matters: it keeps the program calling a service, where the runner can act.
    for (;;) {
        mouse_state();
    }
}

class ScriptRunner : public ::testing::Test {
  protected:
    // The machine is shared by all tests in the process, so buttons, keys and the video mode left
    // by one test would otherwise reach the next.
    void SetUp() override { pc::machine().power_on(); }

    // Runs `program` against `text`; the exit status.
    int run(const std::string &text, const std::function<void()> &program) {
        // The name given here is what error messages begin with, as in "test.txt:2: ".
        script::Runner runner("test.txt", out_, err_);
        const std::string error = runner.add_script(text);
        EXPECT_EQ(error, "");
        return runner.run(program);
    }
    std::vector<std::string> out_lines() const {
        std::vector<std::string> lines;
        std::istringstream in(out_.str());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    fs::path file(const std::string &name) const { return folder_ / name; }

    // folder_ refers into temp_, so temp_ has to be declared first.
    test::TempFolder temp_{"runner"};
    const fs::path &folder_ = temp_.path();
    std::ostringstream out_, err_;
};

TEST_F(ScriptRunner, DeliversEachStepOnlyWhenTheProgramWaits) {
    // The program is busy drawing for 500 polls; input that came during them would be a fault.
    int busy_polls = 0;
    // -1 means that no button was seen during the busy phase; 0 would be a real poll number.
    int seen_after = -1;
    int early = 0;
    std::vector<int16_t> xs;
    auto program = [&] {
        set_mode(pc::kMode13h);
        uint8_t *screen = display_memory();
        for (busy_polls = 0; busy_polls < 500; ++busy_polls) {
            // The mode set cleared the screen, and | 1 keeps the value from being 0, so each write
            // really changes a byte before the poll that follows.
            screen[busy_polls] = static_cast<uint8_t>(busy_polls | 1);
            if (mouse_state().buttons != 0) {
                seen_after = busy_polls;
            }
        }
        for (int i = 0; i < 3; ++i) {
            // Between steps the program does more work; each move must wait for it.
            const int16_t x = mouse_state().x;
            // The position is recorded before each move arrives: 320 is the middle of the driver's
            // 640 columns, then 20 and 40 for picture columns 10 and 20. The third move ends the
            // last wait and is not recorded.
            xs.push_back(x);
            for (int j = 0; j < 100; ++j) {
                // x differs from one round to the next, so these writes change the same bytes
                // again and the program still looks busy.
                screen[1000 + j] = static_cast<uint8_t>(x + j);
                if (mouse_state().x != x) {
                    ++early;
                }
            }
            while (mouse_state().x == x) {
            }
        }
        wait_for_buttons(pc::kLeftButton);
        // The program has to stay for the release as well. If it returned on the press, the second
        // half of the click would be left over and the status would be kExitInputLeft.
        while (mouse_state().buttons != 0) {
        }
    };
    EXPECT_EQ(run("move 10 0\nmove 20 0\nmove 30 0\nclick 40 0\n", program), script::kExitOk);
    EXPECT_EQ(seen_after, -1);
    EXPECT_EQ(early, 0);
    EXPECT_EQ(xs, (std::vector<int16_t>{320, 20, 40}));
}

TEST_F(ScriptRunner, TypedTextIsReadInFullBeforeTheNextLine) {
    int letters = 0;
    // Kept apart from letters so that the count at the moment of the press can be checked; -1
    // means the press never came.
    int letters_at_press = -1;
    auto program = [&] {
        for (;;) {
            REGS r;
            // DOS function 0Bh tells whether a key is waiting, without taking it: the low byte of
            // AX is 0 when there is none.
            r.ax = 0x0B00;
            int86(0x21, r);
            if ((r.ax & 0xFF) != 0) {
                if (read_key() == 'q') {
                    ++letters;
                }
            } else if (mouse_state().buttons != 0) {
                letters_at_press = letters;
                return;
            }
        }
    };
    // 300 letters are far more than the 15 keys a PC's BIOS buffer holds, so the text cannot
    // simply be put there at once.
    EXPECT_EQ(run("type " + std::string(300, 'q') + "\npress left\n", program), script::kExitOk);
    EXPECT_EQ(letters, 300);
    EXPECT_EQ(letters_at_press, 300);
}

TEST_F(ScriptRunner, DeliversKeysAsDosDoes) {
    std::vector<int> bytes;
    auto program = [&] {
        for (;;) {
            // The loop has no exit; quit ends the program while it waits for another key, so no
            // extra byte is added.
            bytes.push_back(read_key());
        }
    };
    EXPECT_EQ(run("key left 0 75 enter\ntype a b\nkey 0\nquit\n", program), script::kExitOk);
    // The named key left and the numbers 0 75 read the same, and enter is 13. The last 0 stands
    // alone, with no second byte after it.
    EXPECT_EQ(bytes, (std::vector<int>{0, 75, 0, 75, 13, 'a', ' ', 'b', 0}));
}

TEST_F(ScriptRunner, MovesPressesAndStateLines) {
    auto program = [&] {
        set_mode(pc::kMode13h);
        // The reset must come before the show call, because it hides the cursor again. Shown once
        // after a reset, the cursor counter is 0, as the state lines report.
        mouse_call(0);
        mouse_call(1);
        wait_for_buttons(pc::kMiddleButton);
    };
    // The third state follows from the default mouse speeds. 10 mickeys across are 10 driver
    // columns, or 5 picture columns, and 4 mickeys up are 2 rows, so 100, 50 becomes 105, 48. The
    // right button is released before the middle one goes down, so the last line shows 4 and not
    // 6.
    const std::string text = "state\n"
                             "move 100 50\nstate\n"
                             "mickeys 10 -4\npress right\nstate\n"
                             "release right\nmove 400 300\npress middle\nstate\n";
    EXPECT_EQ(run(text, program), script::kExitOk);
    EXPECT_EQ(out_lines(),
              (std::vector<std::string>{
                  R"({"mode":19,"cursor":0,"x":160,"y":100,"buttons":0,"running":true})",
                  R"({"mode":19,"cursor":0,"x":100,"y":50,"buttons":0,"running":true})",
                  R"({"mode":19,"cursor":0,"x":105,"y":48,"buttons":2,"running":true})",
                  // Clamped by the driver; the middle button was held when the program ended.
                  R"({"mode":19,"cursor":0,"x":319,"y":199,"buttons":4,"running":false})",
              }));
}

// Three outcomes are told apart: the program ended with no input left over, it ended before taking
// all input, or the script ran out while it was still running. Observations such as state are not
// input, so they may follow the end without changing the status.
TEST_F(ScriptRunner, ExitStatusSaysHowTheScriptAndTheProgramEnded) {
    struct Case {
        std::string text;
        int status;
        std::string last_state;
    };
    // The program ends by itself when the left button goes down.
    const Case cases[] = {
        {"press left\nstate\n", script::kExitOk, R"("running":false)"},
        {"press left\nrelease left\nstate\n", script::kExitInputLeft, R"("running":false)"},
        {"click 1 1\n", script::kExitInputLeft, ""}, // the release is left over
        {"press right\nstate\n", script::kExitScriptEnded, R"("running":true)"},
        {"", script::kExitScriptEnded, ""},
        {"state\nquit\nstate\n", script::kExitOk, R"("running":false)"},
        {"quit\nmove 1 1\n", script::kExitInputLeft, ""},
        {"press left\nquit\n", script::kExitOk, ""}, // ending what has ended leaves nothing over
    };
    for (const Case &c : cases) {
        // SetUp runs once for the whole test, so each case needs its own restart; otherwise a left
        // button still held from the case before would end the program at once.
        pc::machine().power_on();
        // Emptied so that the last line looked at below belongs to this case.
        out_.str("");
        auto program = [&] { wait_for_buttons(pc::kLeftButton); };
        EXPECT_EQ(run(c.text, program), c.status) << c.text;
        const std::vector<std::string> lines = out_lines();
        if (!c.last_state.empty()) {
            ASSERT_FALSE(lines.empty()) << c.text;
            EXPECT_NE(lines.back().find(c.last_state), std::string::npos) << c.text;
        }
    }
}

TEST_F(ScriptRunner, ObservationsAfterTheEndSeeTheFinalState) {
    auto program = [&] {
        set_mode(pc::kMode13h);
        wait_for_buttons(pc::kLeftButton);
        // The write comes after the press and just before the program returns, so both
        // observations can only see it if they are made on the machine as the program left it.
        display_memory()[0] = 77;
        set_mode(pc::kTextMode | 0x80); // keeps display memory
    };
    EXPECT_EQ(run("press left\nstate\ndump " + file("end.bin").string() + "\n", program),
              script::kExitOk);
    // 131 is text mode 3 with bit 7 set, reported as the program asked for it.
    EXPECT_EQ(out_lines().at(0).rfind(R"({"mode":131,)", 0), 0u) << out_.str();
    std::ifstream in(file("end.bin"), std::ios::binary);
    // The dump starts with display memory, so its first byte is the one written last.
    EXPECT_EQ(in.get(), 77);
}

TEST_F(ScriptRunner, HostEndingTheProgramRestoresTheModeBeforeLaterObservations) {
    auto program = [&] {
        set_mode(pc::kMode13h);
        wait_forever();
    };
    // A program that returns by itself leaves its mode standing, as in MovesPressesAndStateLines,
    // where the last line still says 19. Here quit ends it, and the second state finds text mode
    // 3.
    EXPECT_EQ(run("state\nquit\nstate\n", program), script::kExitOk);
    const std::vector<std::string> lines = out_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(R"({"mode":19,)", 0), 0u);
    EXPECT_EQ(lines[1].rfind(R"({"mode":3,)", 0), 0u);
}

void draw_test_screen() {
    // This has to come first: setting the mode clears display memory and loads the default
    // palette, which would undo the drawing and the colours below.
    set_mode(pc::kMode13h);
    uint8_t *screen = display_memory();
    for (std::size_t i = 0; i < pc::kDisplayBytes; ++i) {
        // The row number is added so that rows next to each other differ and a shifted row is
        // noticed.
        screen[i] = static_cast<uint8_t>(i * 7 + i / 320);
    }
    // Register 5 through the ports, register 255 through the BIOS.
    outportb(pc::kDacWriteIndexPort, 5);
    // After the index is written, three writes to the data port give red, green and blue of that
    // register, in this order.
    for (uint8_t v : {63, 32, 1}) {
        outportb(pc::kDacDataPort, v);
    }
    REGS r;
    // BIOS function 1010h sets one register: its number in BX, red in the high byte of DX, green
    // and blue in the two bytes of CX.
    r.ax = 0x1010;
    r.bx = 255;
    r.dx = 0x3F00; // red 63
    r.cx = 0x1F2A; // green 31, blue 42
    int86(0x10, r);
    mouse_call(0);
    mouse_call(1); // the cursor is shown, and must not appear in the shot
}

TEST_F(ScriptRunner, DumpIsDisplayMemoryThenTheDac) {
    auto program = [&] {
        draw_test_screen();
        wait_forever();
    };
    EXPECT_EQ(run("dump " + file("a.bin").string() + "\n", program), script::kExitScriptEnded);
    std::ifstream in(file("a.bin"), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // 320 * 200 is 64000 bytes of display, followed by 256 * 3, or 768, bytes of registers.
    ASSERT_EQ(bytes.size(), 64768u);
    // The samples are the two ends of the screen and both sides of the first row's end.
    for (std::size_t i : {0u, 1u, 319u, 320u, 63999u}) {
        EXPECT_EQ(bytes[i], static_cast<uint8_t>(i * 7 + i / 320)) << i;
    }
    // Register 5 begins 5 * 3, or 15, bytes into the DAC part.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 64000 + 15, bytes.begin() + 64000 + 18),
              (std::vector<uint8_t>{63, 32, 1}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 3, bytes.end()),
              (std::vector<uint8_t>{63, 31, 42}));
    // The rest of the registers are the mode's defaults: register 15 is white.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 64045, bytes.begin() + 64048),
              (std::vector<uint8_t>{63, 63, 63}));
}

TEST_F(ScriptRunner, ShotIsAnIndexedPngOfTheScreenWithTheScaledPalette) {
    auto program = [&] {
        draw_test_screen();
        wait_forever();
    };
    EXPECT_EQ(run("shot " + file("a.png").string() + "\n", program), script::kExitScriptEnded);
    png::IndexedImage image;
    ASSERT_EQ(png::read_indexed(file("a.png"), image).why, "");
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 200);
    ASSERT_EQ(image.pixels.size(), 64000u);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        // ASSERT stops at the first wrong pixel, where EXPECT could print thousands of failures.
        ASSERT_EQ(image.pixels[i], static_cast<uint8_t>(i * 7 + i / 320)) << i;
    }
    ASSERT_EQ(image.palette.size(), 256u);
    // Six-bit values are widened by v << 2 | v >> 4: 63 becomes 255, 32 becomes 130 and 1 becomes
    // 4.
    EXPECT_EQ(image.palette[5], (png::Rgb{255, 130, 4}));
    EXPECT_EQ(image.palette[255], (png::Rgb{255, 125, 170}));
    EXPECT_EQ(image.palette[0], (png::Rgb{0, 0, 0}));
}

TEST_F(ScriptRunner, AFailedObservationIsReportedWithItsLine) {
    auto program = [&] { wait_for_buttons(pc::kLeftButton); };
    const fs::path nowhere = file("no-such-folder") / "x.bin";
    EXPECT_EQ(run("\ndump " + nowhere.string() + "\nstate\npress left\n", program),
              script::kExitFailed);
    EXPECT_EQ(err_.str().rfind("test.txt:2: ", 0), 0u) << err_.str();
    EXPECT_EQ(out_lines().size(), 1u); // the run went on
}

TEST_F(ScriptRunner, TakesLinesFromASourceWhileTheProgramRuns) {
    std::vector<std::string> lines = {"press left", "state", "moov"};
    std::size_t next = 0;
    int presses = 0;
    auto program = [&] {
        for (;;) {
            wait_for_buttons(pc::kLeftButton);
            ++presses;
            while (mouse_state().buttons != 0) {
            }
        }
    };
    script::Runner runner("live", out_, err_);
    // Lines are asked for one at a time during the run, so a bad line is found only when its turn
    // comes and the lines before it have already taken effect.
    runner.set_line_source([&]() -> std::optional<std::string> {
        if (next == lines.size()) {
            // No value means the source has no more lines.
            return std::nullopt;
        }
        return lines[next++];
    });
    EXPECT_EQ(runner.run(program), script::kExitBadUsage);
    // The button is never released, so the program stays in its inner loop after one press until
    // the bad line ends the run.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(err_.str(), "live:3: unknown command 'moov'\n");
}

TEST_F(ScriptRunner, ScriptFileIsParsedWholeBeforeTheProgramStarts) {
    const fs::path script = file("bad.txt");
    // The stream closes at the end of the statement, so the file is complete before it is read.
    std::ofstream(script) << "state\nclick 1 2\nclick 1\n";
    bool started = false;
    EXPECT_EQ(script::run_script_file(
                  script, [&] { started = true; }, out_, err_),
              script::kExitBadUsage);
    // Two good lines come before the bad one, yet neither the program nor the first state may have
    // run.
    EXPECT_FALSE(started);
    EXPECT_EQ(err_.str(), script.string() + ":3: click needs X and Y\n");
    EXPECT_EQ(out_.str(), "");

    err_.str("");
    EXPECT_EQ(script::run_script_file(
                  file("missing.txt"), [&] { started = true; }, out_, err_),
              script::kExitBadUsage);
    EXPECT_FALSE(started);
    EXPECT_NE(err_.str().find("missing.txt"), std::string::npos);
}

TEST_F(ScriptRunner, ScriptFileRunsOnAFreshMachine) {
    // The program below never reads a key, so this one can only disappear if the machine is
    // started afresh.
    pc::machine().keyboard().push({0, 'x'});
    const fs::path script = file("ok.txt");
    std::ofstream(script) << "state\n";
    EXPECT_EQ(script::run_script_file(
                  script, [] { wait_forever(); }, out_, err_),
              script::kExitScriptEnded);
    // Text mode 3 and a hidden cursor, counter -1, are the state after power on, since the program
    // sets neither.
    EXPECT_EQ(out_.str(),
              "{\"mode\":3,\"cursor\":-1,\"x\":160,\"y\":100,\"buttons\":0,\"running\":true}\n");
    EXPECT_EQ(pc::machine().keyboard().waiting(), 0u);
}

} // namespace
