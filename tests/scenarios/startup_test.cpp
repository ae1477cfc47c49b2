// Start-up and the script host end to end: the built hue13 run in a folder of its own.
#include "png/png_file.h"
#include "support/scenario.h"

#include "support/vga_defaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test::lines_of;
using test::Scenario;

// Runs the built hue13 as a separate process, gives it a script or command-line options, and
// judges the run by its exit status, its two output streams and the files it leaves. A Scenario
// owns the folder of a run, and the names passed to its constructor are the start-up files left
// out of it. Script lines act on the program as a user would, while state, dump and shot only
// observe it and still work after it has ended. The status tells how a run went: 0 for a proper
// end, 1 for a failed start, 2 for a refused script or command line, 3 for input left over, 4 for
// a script that ran out while the program waited.
TEST(Startup, WithoutAFontAnywhereTheProgramEndsAtOnceAndTheProcessFailsNamingIt) {
    const Scenario scenario({"6x6.blf"});
    scenario.write_file("script.txt", "state\n");
    // The lone binary has no installed start-up files to fall back on. With the usual binary the
    // missing font would be taken from the installation and the run would succeed.
    const test::RunResult run = scenario.run({"--script", "script.txt"}, scenario.lone_binary());
    EXPECT_EQ(run.status, 1) << run.err;
    // The state line is answered although the program never got going: mode 3 is still in force,
    // there is no cursor, and running is false.
    EXPECT_EQ(lines_of(run.out),
              (std::vector<std::string>{
                  R"({"mode":3,"cursor":-1,"x":160,"y":100,"buttons":0,"running":false})"}));
    EXPECT_NE(run.err.find("without its font: 6x6.blf: no such font"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("MORWA.MNU"), std::string::npos) << run.err;
    // Exactly one line, so a failed start does not bury the font message under others.
    EXPECT_EQ(lines_of(run.err).size(), 1u) << run.err;
}

TEST(Startup, AFontTheEditorRefusesIsNamedWithTheReasonAndTheProcessFails) {
    struct Case {
        std::string bytes;
        const char *reason;
    };
    // The first two bytes of a font are its width and height, which the messages repeat as 0x6 and
    // 8x8. The explicit length 2 is needed because a string built from the bare literal would stop
    // at the leading zero byte and come out empty. The last case is a single byte, too short to
    // hold both dimensions.
    const Case cases[] = {
        {std::string("\x00\x06", 2) + std::string(40, '\xff'), "6x6.blf: a font of 0x6 pixel"},
        {std::string("\x08\x08", 2) + std::string(300, '\xff'), "6x6.blf: a font of 8x8 pixel"},
        {"\x06", "6x6.blf: not a font"},
    };
    for (const Case &c : cases) {
        // The font is left out and then written by hand, so the folder's own file is the bad one.
        // The usual binary could reach an installed font, so status 1 also shows that a refused
        // font is not quietly replaced by that one.
        const Scenario scenario({"6x6.blf"});
        scenario.write_file("6x6.blf", c.bytes);
        const test::RunResult run = scenario.run_script("state\n");
        EXPECT_EQ(run.status, 1) << c.reason;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_NE(run.out.find(R"("running":false)"), std::string::npos) << "the program ended";
    }
    const Scenario scenario({"6x6.blf"});
    // An ordinary open of a pipe for reading waits until someone opens it for writing, and nobody
    // does here. The run can only finish if the program recognises the pipe without waiting on it.
    ASSERT_EQ(::mkfifo(scenario.path("6x6.blf").c_str(), 0644), 0);
    const test::RunResult pipe = scenario.run_script("state\n");
    EXPECT_EQ(pipe.status, 1);
    EXPECT_NE(pipe.err.find("6x6.blf: a pipe"), std::string::npos) << pipe.err;
}

TEST(Startup, InputMeantForAProgramThatEndedIsLeftOver) {
    const Scenario scenario;
    // One menu titled File with the single item Exit, so the two clicks below are enough to end
    // the program.
    scenario.write_file("MORWA.MNU", "1\nFile\n1\nExit\n");
    // Exit from the menu (x 3, y 3 is the title, y 12 the item), then a click nobody takes.
    const test::RunResult run = scenario.run_script("click 3 3\nclick 6 12\nclick 10 10\nstate\n");
    // Status 3 comes from the third click, which arrives after Exit. The state line behind it is
    // an observation and does not count as input left over.
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(lines_of(run.out).size(), 1u); // the observation still ran
}

TEST(Startup, AScriptLineOverTheLimitIsABadLineSoAnEndlessInputIsRefused) {
    const Scenario scenario;
    const test::RunResult endless = scenario.run({"--script", "/dev/zero"});
    EXPECT_EQ(endless.status, 2);
    EXPECT_EQ(endless.err, "/dev/zero:1: a line longer than 4096 bytes\n");

    // Two bytes of "# " and 4094 of x make 4096, exactly the limit, so the line break itself is
    // not counted. Being a comment does not exempt a line from the limit.
    const test::RunResult longest =
        scenario.run_script("# " + std::string(4094, 'x') + "\nstate\nquit\n");
    EXPECT_EQ(longest.status, 0) << longest.err;
    const test::RunResult too_long =
        scenario.run_script("state\n# " + std::string(4095, 'x') + "\nquit\n", "long.txt");
    EXPECT_EQ(too_long.status, 2);
    EXPECT_EQ(too_long.err, "long.txt:2: a line longer than 4096 bytes\n");
    EXPECT_EQ(too_long.out, "") << "nothing ran";
}

// The editor started and waits in mode 19 with the cursor shown at the centre, and the host said
// nothing about its files.
void expect_editor_waits_without_a_word(const test::RunResult &run) {
    // Status 0 needs the script to end with quit. Without it the same healthy start would give
    // status 4.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(lines_of(run.out),
              (std::vector<std::string>{
                  R"({"mode":19,"cursor":0,"x":160,"y":100,"buttons":0,"running":true})"}));
}

TEST(Startup, NoMessageWhenEveryStartupFileIsThere) {
    // With no names passed, the folder holds all the start-up files, which is the plain case the
    // tests with missing files are measured against.
    const Scenario scenario;
    expect_editor_waits_without_a_word(scenario.run_script("state\nquit\n"));
}

TEST(Startup, StartUpFilesMissingHereAreTakenFromWhereHue13IsInstalled) {
    // All three start-up files are left out, yet the run must look just like one with the files
    // present, with no message about the fallback.
    const Scenario scenario({"6x6.blf", "MORWA.MNU", "BUTTON.PIC"});
    expect_editor_waits_without_a_word(scenario.run_script("state\nquit\n"));
    EXPECT_FALSE(scenario.exists("6x6.blf")) << "read where it is, not copied";
}

TEST(Startup, AStartUpFileOfTheCurrentFolderComesFirst) {
    // A menu file of one menu here: the installed one (three menus) is not read.
    const Scenario scenario({"MORWA.MNU"});
    scenario.write_file("MORWA.MNU", "1\nOnly\n1\nExit\n");
    // The second folder keeps the usual menu file, and the menu file is the only thing in which
    // the two runs differ. That matters because the check at the end asks only for unequal
    // screens, and any other difference would satisfy it too.
    const Scenario installed;
    const test::RunResult own = scenario.run_script("dump own.bin\nquit\n");
    const test::RunResult usual = installed.run_script("dump usual.bin\nquit\n");
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(usual.status, 0) << usual.err;
    EXPECT_NE(scenario.read_dump("own.bin").screen, installed.read_dump("usual.bin").screen);
}

TEST(Startup, AScriptOfEveryCommandRuns) {
    const Scenario scenario;
    // The comment line and the empty line are passed over. Several keys may share one key line,
    // given by name or by number. The second state line stands after quit on purpose, to show that
    // observations go on once the program has ended.
    const test::RunResult run = scenario.run_script("# every command once\n"
                                                    "\n"
                                                    "move 200 150\n"
                                                    "mickeys 4 -6\n"
                                                    "press right\n"
                                                    "release right\n"
                                                    "click 60 60\n"
                                                    "click 300 190 middle\n"
                                                    "key enter esc f1 f12 0 75 200\n"
                                                    "type Hello, world\n"
                                                    "state\n"
                                                    "dump a.bin\n"
                                                    "shot a.png\n"
                                                    "quit\n"
                                                    "state\n");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    // One line for each state command. The test stops here if the number is wrong, since both
    // entries are indexed below.
    ASSERT_EQ(lines.size(), 2u) << run.out << run.err;
    // The last pointer command was the click at 300,190, so the pointer rests there, and no button
    // is down because each press was followed by its release.
    EXPECT_EQ(lines[0], R"({"mode":19,"cursor":0,"x":300,"y":190,"buttons":0,"running":true})");
    // Ended by quit: the mode in force before the program is back.
    EXPECT_EQ(lines[1].rfind(R"({"mode":3,)", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(R"("running":false})"), std::string::npos) << lines[1];
    EXPECT_TRUE(scenario.exists("a.bin"));
    EXPECT_TRUE(scenario.exists("a.png"));
}

TEST(Startup, ScriptEndingWhileTheProgramWaitsEndsIt) {
    const Scenario scenario;
    const test::RunResult run = scenario.run_script("move 10 10\nstate\n");
    // Status 4 tells this end apart from quit, although the commands before it were carried out
    // and state printed its line.
    EXPECT_EQ(run.status, 4) << run.err;
    ASSERT_EQ(lines_of(run.out).size(), 1u);
    EXPECT_NE(run.out.find("\"running\":true"), std::string::npos);
}

TEST(Startup, DumpAndShotShowTheStartScreen) {
    const Scenario scenario;
    // There is no quit, so status 4 is the expected end here. Both files are taken from the same
    // waiting screen, which is what lets them be compared below.
    const test::RunResult run = scenario.run_script("dump start.bin\nshot start.png\n");
    EXPECT_EQ(run.status, 4) << run.err;
    const test::Dump dump = scenario.read_dump("start.bin");
    // One byte for each pixel of a 320x200 screen: 320 * 200 = 64000.
    ASSERT_EQ(dump.screen.size(), 64000u);
    // The grid shows every colour.
    EXPECT_EQ(std::set<uint8_t>(dump.screen.begin(), dump.screen.end()).size(), 256u);
    // A colour register holds 6 bits, so its values run from 0 to 63.
    for (uint8_t v : dump.dac) {
        ASSERT_LT(v, 64);
    }

    png::IndexedImage shot;
    ASSERT_EQ(png::read_indexed(scenario.path("start.png"), shot).why, "");
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 200);
    EXPECT_EQ(shot.pixels, dump.screen); // no cursor in it
    ASSERT_EQ(shot.palette.size(), 256u);
    // The registers at start are the VGA defaults, scaled to 8 bits as v << 2 | v >> 4:
    // 0, 5, 21, 42 and 63 become 0, 20, 85, 170 and 255.
    const struct {
        std::size_t entry;
        png::Rgb rgb;
    } known[] = {
        {0, {0, 0, 0}},    {1, {0, 0, 170}},      {6, {170, 85, 0}},
        {8, {85, 85, 85}}, {15, {255, 255, 255}}, {17, {20, 20, 20}},
    };
    // These colours are written out as finished numbers, so they catch a wrong scaling even if the
    // formula in the loop below were wrong in the same way.
    for (const auto &k : known) {
        EXPECT_EQ(shot.palette[k.entry], k.rgb) << "entry " << k.entry;
    }
    EXPECT_EQ(dump.dac, std::vector<uint8_t>(test::kVgaDefaults.begin(), test::kVgaDefaults.end()));
    // Byte i belongs to entry i / 3 and component i % 3. Byte 19 is the green of entry 6: its
    // register value 21 gives 84 | 1 = 85, the green listed for entry 6 above.
    for (std::size_t i = 0; i < 768; ++i) {
        const int v = dump.dac[i];
        const png::Rgb &rgb = shot.palette[i / 3];
        const uint8_t got = i % 3 == 0 ? rgb.r : i % 3 == 1 ? rgb.g : rgb.b;
        ASSERT_EQ(got, (v << 2) | (v >> 4)) << "entry " << i / 3 << " component " << i % 3;
    }
}

TEST(Startup, ABadScriptLineIsReportedBeforeTheProgramStarts) {
    const Scenario scenario;
    // The bad line is the second. The state line before it is valid, so the empty output below
    // shows that nothing ran.
    const test::RunResult run = scenario.run_script("state\nmoov 1 2\n", "bad.txt");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "bad.txt:2: unknown command 'moov'\n");
    EXPECT_EQ(run.out, "");

    const test::RunResult missing = scenario.run({"--script", "none.txt"});
    EXPECT_EQ(missing.status, 2);
    // A script that cannot be read has no line to point at, so the message starts with the
    // program's name instead of a file and line.
    EXPECT_EQ(missing.err, "hue13: cannot read the script none.txt\n");
}

TEST(CommandLine, ABadCommandLineIsOneLineThatSaysWhatIsWrongAndStatus2) {
    const Scenario scenario;
    // Both files exist and are usable, so the refusals below come from the arguments and not from
    // a missing script or palette. The palette is 256 entries of 3 bytes.
    scenario.write_file("s.txt", "state\nquit\n");
    scenario.write_file("palette.pal", std::string(768, '\1'));
    struct Case {
        std::vector<std::string> args;
        const char *says; // the message, between "hue13: " and the pointer to --help
    };
    // Each case breaks one rule and spells out the message it must give. The out-of-range bank
    // comes with a palette, since --bank without one is refused for another reason. The scale
    // 99999999999 does not fit a 32-bit number and must still be reported as out of range with its
    // digits intact.
    const Case cases[] = {
        {{"--bogus"}, "no option --bogus"},
        {{"-x"}, "no option -x"},
        {{"--script"}, "--script: 1 required FILE missing"},
        {{"--scale", "big"}, "--scale: 'big' is not a number"},
        {{"--scale", "3x"}, "--scale: '3x' is not a number"},
        {{"--scale", "0"}, "--scale: 0 is out of range 1..32"},
        {{"--scale", "99999999999"}, "--scale: 99999999999 is out of range 1..32"},
        {{"--colours", "big"}, "--colours: 'big' is not a whole number"},
        {{"--at", "3x"}, "--at: '3x' is not a whole number"},
        {{"--dither", "z"}, "--dither: 'z' is not a number"},
        {{"--dither", "2"}, "--dither: 2 is out of range 0..1"},
        {{"--dither", "-0.5"}, "--dither: -0.5 is out of range 0..1"},
        {{"--colours", "0"}, "--colours: 0 is out of range 1..256"},
        {{"--at", "256"}, "--at: 256 is out of range 0..255"},
        {{"--bank", "256", "palette.pal"}, "--bank: 256 is out of range 0..255"},
        {{"--keep", "9-3"},
         "--keep: '9-3' is not an entry (0..255), a range of them (A-B, A not above B), editor "
         "nor none"},
        {{"palette.pal", "--script", "s.txt", "saved.gpl"},
         "one PALETTE at most: 'saved.gpl' is a second one"},
        {{"palette.pal", "saved.gpl"}, "one PALETTE at most: 'saved.gpl' is a second one"},
        {{"--bank", "2"}, "--bank takes the bank of PALETTE: name the file"},
        {{"--bank", "x", "palette.pal"}, "--bank: 'x' is not a whole number"},
        // An option that would do nothing in this run, the first one given named.
        {{"--script", "s.txt", "--record", "r.txt"},
         "--record works only in the window, not with --script"},
        {{"--colours", "32"}, "--colours works only with --preview"},
        {{"--at", "16", "--colours", "32", "--script", "s.txt"}, "--at works only with --preview"},
        {{"--keep", "none", "palette.pal"}, "--keep works only with --preview"},
        {{"--dither", "0", "--script", "s.txt"}, "--dither works only with --preview"},
    };
    // The cases share one folder, which works because a refused command line leaves nothing behind
    // for the next one.
    for (const Case &c : cases) {
        const test::RunResult run = scenario.run(c.args);
        EXPECT_EQ(run.status, 2) << c.args.back();
        // The whole error output is compared, so a second line or a changed ending fails too.
        EXPECT_EQ(run.err, std::string("hue13: ") + c.says + " (hue13 --help lists the options)\n")
            << c.args.back();
        EXPECT_EQ(run.out, "") << c.args.back();
    }
    EXPECT_FALSE(scenario.exists("r.txt")) << "no recording begun";
    // The window's own options are taken with --script, so one command line serves both hosts.
    const test::RunResult run = scenario.run({"palette.pal", "--script", "s.txt", "--scale", "2"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines_of(run.out).size(), 1u);
}

TEST(CommandLine, VersionAndHelp) {
    const Scenario scenario;
    const test::RunResult version = scenario.run({"--version"});
    EXPECT_EQ(version.status, 0);
    // Only the start is fixed, so the test does not change with the version number.
    EXPECT_EQ(version.out.rfind("hue13 ", 0), 0u) << version.out;
    const test::RunResult help = scenario.run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char *option : {"--scale", "--no-aspect", "--fullscreen", "--record", "--script",
                               "--init", "--version", "--no-status", "--bank", "PALETTE"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    // The window's own keys, which the editor never sees.
    for (const char *key :
         {"Alt+Enter", "Ctrl+F5", "Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z", "Ctrl+F6", "Alt+F4"}) {
        EXPECT_NE(help.out.find(key), std::string::npos) << key;
    }
}

TEST(CommandLine, InitCopiesTheStartupFilesWithoutOverwriting) {
    const Scenario scenario({"6x6.blf", "MORWA.MNU", "BUTTON.PIC"});
    // Of the three files left out, this one is put back with contents no installed file has, so
    // overwriting it would show.
    scenario.write_file("MORWA.MNU", "mine");
    const test::RunResult run = scenario.run({"--init"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(scenario.read_file("MORWA.MNU"), "mine");
    // The copy is compared byte for byte with the file in the data folder, opened as binary so
    // that nothing is translated on the way.
    EXPECT_EQ(scenario.read_file("6x6.blf"), [] {
        std::ifstream in(Scenario::data_folder() / "6x6.blf", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }());
    EXPECT_TRUE(scenario.exists("BUTTON.PIC"));
    EXPECT_NE(run.out.find("copied 6x6.blf, BUTTON.PIC"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("kept MORWA.MNU"), std::string::npos) << run.out;

    // Now all three files are there, so a second run has nothing to copy, and that counts as
    // success.
    const test::RunResult again = scenario.run({"--init"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out.find("copied"), std::string::npos) << again.out;
}

TEST(CommandLine, InitIntoAFolderThatTakesNoFileSaysTheFolderRefuses) {
    // The kernel's /proc takes no new file from anyone, so nothing can be written there: to
    // root it answers "no such file", which is said as what it means; to anyone else it says
    // "Permission denied" itself.
    const Scenario scenario;
    const test::RunResult run = scenario.run_in("/proc", {"--init"});
    EXPECT_EQ(run.status, 1);
    // The program runs as the same user as this test, so the test's own user id tells which answer
    // to expect.
    EXPECT_EQ(run.err, geteuid() == 0 ? "hue13: cannot write into /proc: it takes no new files\n"
                                      : "hue13: cannot write into /proc: Permission denied\n");
    EXPECT_EQ(run.out, "");
}

TEST(CommandLine, InitWithoutInstalledFilesFails) {
    const Scenario scenario({"6x6.blf", "MORWA.MNU", "BUTTON.PIC"});
    // Without installed files beside the binary there is nothing to copy from. The run must fail
    // and leave no font behind.
    const test::RunResult run = scenario.run({"--init"}, scenario.lone_binary());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot find the start-up files"), std::string::npos) << run.err;
    EXPECT_FALSE(scenario.exists("6x6.blf"));
}

} // namespace

namespace {

TEST(Installed, AnInstalledHue13StartsInAnEmptyFolderAndWithoutAFontFailsNamingIt) {
    const test::Scenario scenario({"6x6.blf", "MORWA.MNU", "BUTTON.PIC"});
    // The installation goes beside the scenario's folder, not into it, so the current folder stays
    // without start-up files.
    const std::filesystem::path prefix = scenario.folder().parent_path() / "prefix";
    ASSERT_EQ(scenario.install(prefix), "");
    const std::filesystem::path installed = prefix / "bin" / "hue13";
    ASSERT_TRUE(std::filesystem::exists(installed));

    scenario.write_file("s.txt", "state\nquit\n");
    const test::RunResult run = scenario.run({"--script", "s.txt"}, installed);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find(R"("mode":19)"), std::string::npos) << run.out;

    // The same command worked a moment ago. Its failing now shows that the font came from
    // share/hue13 under the prefix and that no other place supplies it.
    std::filesystem::remove(prefix / "share" / "hue13" / "6x6.blf");
    const test::RunResult without = scenario.run({"--script", "s.txt"}, installed);
    EXPECT_EQ(without.status, 1);
    EXPECT_NE(without.err.find("6x6.blf"), std::string::npos) << without.err;
    EXPECT_EQ(scenario.read_file("s.txt"), "state\nquit\n");
}

} // namespace
