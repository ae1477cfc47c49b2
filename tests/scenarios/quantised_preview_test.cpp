// A truecolour `--preview` picture end to end: quantised onto the start colours, the editor's own
// entries kept unless --keep says otherwise, the editor started in the result, and the picture
// shown in it exactly as `palconv quantise` writes it.
#include "host/preview_start.h"
#include "palette/quantise/quantise_files.h"
#include "png/png_file.h"
#include "support/pictures.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using test::Scenario;

// The ASSERT_ macros return from the function they stand in, so this one returns void, and a
// failure here leaves only the helper. Callers wrap it in ASSERT_NO_FATAL_FAILURE to end the test
// as well, before hue13 runs on a picture that was never written.
void write_picture(const Scenario &scenario, const std::string &name,
                   const png::RgbaImage &picture) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(png::encode_rgba(picture, bytes).why, "");
    scenario.write_file(name, std::string(bytes.begin(), bytes.end()));
}

// `palconv quantise` in the scenario's folder.
int palconv(const Scenario &scenario, const std::string &arguments) {
    // The folder and the program's path are quoted for the shell, but the arguments are not: the
    // shell splits them into words, so a name with a blank would need its own quotes. Standard
    // error is dropped, so a failure shows only in the status.
    const std::string command = "cd '" + scenario.folder().string() + "' && '" + HUE13_BINARY_DIR +
                                "/palconv' quantise " + arguments + " 2>/dev/null";
    // This is the raw status of std::system, not an exit code: 0 means that both the cd and
    // palconv succeeded, and callers compare with nothing else.
    return std::system(command.c_str());
}

struct Case {
    std::string name;
    std::vector<std::string> options; // hue13's
    std::string palconv_options;      // the same for palconv quantise
    // Compared with the end of standard error; an empty note matches whatever the line ends with,
    // so it checks nothing.
    std::string note;                 // how the line on standard error goes on
};

TEST(QuantisedPreview, TheEditorStartsInThePicturesPaletteAndShowsItAsPalconvWritesIt) {
    // The two option lists of a case must ask for the same result, though the defaults differ:
    // hue13 without --keep is matched by palconv's `--keep editor`, and hue13's `--keep none` by
    // palconv without --keep.
    const Case cases[] = {
        {"the editor's own kept",
         {},
         " --keep editor",
         "the editor's own entries (0, 1, 7, 8, 14, 15, 17, 18, 20, 22, 23, 63, 80, 127) kept as "
         "they were (--keep none quantises into them too)\n"},
        {"none kept, 32 from 100",
         {"--keep", "none", "--colours", "32", "--at", "100", "--dither", "0"},
         " --colours 32 --at 100 --dither 0",
         ""},
        {"16-31 kept", {"--keep", "16-31"}, " --keep 16-31", "entries 16-31 kept as they were\n"},
        {"the editor's own and 200-202 named",
         {"--keep", "editor", "--keep", "200-202"},
         " --keep editor --keep 200-202",
         "entries 0, 1, 7, 8, 14, 15, 17, 18, 20, 22, 23, 63, 80, 127, 200-202 kept as they "
         "were\n"},
    };
    for (const Case &c : cases) {
        // A new folder for each case, so a picture or dump left by the case before cannot be read
        // as this one's.
        const Scenario scenario;
        ASSERT_NO_FATAL_FAILURE(write_picture(scenario, "art.png", pictures::photo_like(96, 60)));
        std::vector<std::string> args = {"--script", "look.txt", "--preview", "art.png"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        scenario.write_file("look.txt", "preview shown.png\ndump start.bin\nquit\n");
        const test::RunResult run = scenario.run(args);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        const std::string said = "hue13: art.png is a truecolour picture: quantised to ";
        // rfind from position 0 tests for a prefix. What stands between this prefix and the note
        // is not checked.
        EXPECT_EQ(run.err.rfind(said, 0), 0u) << c.name << ": " << run.err;
        EXPECT_TRUE(run.err.ends_with(c.note)) << c.name << ": " << run.err;

        ASSERT_EQ(palconv(scenario, c.palconv_options + " art.png q.vga --image q.png"), 0)
            << c.name;
        png::IndexedImage shown, written;
        ASSERT_EQ(png::read_indexed(scenario.path("shown.png"), shown).why, "");
        ASSERT_EQ(png::read_indexed(scenario.path("q.png"), written).why, "");
        // The entry numbers are compared, not just the colours seen: the same picture with its
        // palette in another order would fail.
        EXPECT_EQ(shown.pixels, written.pixels) << c.name;
        EXPECT_EQ(shown.palette, written.palette) << c.name;
        const test::Dump dump = scenario.read_dump("start.bin");
        const std::string palette = scenario.read_file("q.vga");
        EXPECT_EQ(dump.dac, std::vector<uint8_t>(palette.begin(), palette.end()))
            << c.name << ": the start colours";
    }
}

TEST(QuantisedPreview, APaletteGivesTheColoursItIsQuantisedOnto) {
    const Scenario scenario;
    ASSERT_NO_FATAL_FAILURE(write_picture(scenario, "art.png", pictures::gradients(64, 40)));
    scenario.write_file("mine.gpl", "GIMP Palette\n255 0 0\n0 255 0\n0 0 255\n");
    scenario.write_file("look.txt", "dump start.bin\nquit\n");
    const test::RunResult run =
        scenario.run({"--script", "look.txt", "--preview", "art.png", "--keep", "0-2", "--colours",
                      "64", "--at", "3", "mine.gpl"});
    ASSERT_EQ(run.status, 0) << run.err;
    const test::Dump dump = scenario.read_dump("start.bin");
    // The registers hold six bits a channel, so the file's 255 is 63 here.
    const std::vector<uint8_t> mine = {63, 0, 0, 0, 63, 0, 0, 0, 63};
    EXPECT_TRUE(std::equal(mine.begin(), mine.end(), dump.dac.begin()));
    const pc::Registers defaults = palconv::vga_default_registers();
    // `--colours 64 --at 3` spans entries 3 to 66, so the first one past it is 67, at byte 3 * 67
    // = 201.
    EXPECT_TRUE(std::equal(dump.dac.begin() + 3 * 67, dump.dac.end(), defaults.begin() + 3 * 67))
        << "entries past the span are the VGA defaults";
}

TEST(QuantisedPreview, ABadKeepIsABadCommandLine) {
    const Scenario scenario;
    // x.txt is never written: the exact message expected below shows that the bad option is
    // reported and not the missing script.
    const test::RunResult run = scenario.run({"--script", "x.txt", "--keep", "3-1"});
    // Status 2 is a bad command line; a picture that cannot be quantised at the start gives 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "hue13: --keep: '3-1' is not an entry (0..255), a range of them (A-B, A not "
                       "above B), editor nor none (hue13 --help lists the options)\n");
}

TEST(QuantisedPreview, AReplayLineGivesTheQuantisingOptionsBackAsTheyWereParsed) {
    struct Case {
        std::vector<std::string> given;
        std::string replayed;
    };
    const Case cases[] = {
        {{}, ""},
        {{"--keep", "none"}, "--keep none"},
        {{"--keep", "0-15", "--keep", "20"}, "--keep 0-15 --keep 20"},
        {{"--colours", "64", "--at", "16", "--dither", "0.5"}, "--colours 64 --at 16 --dither 0.5"},
    };
    for (const Case &c : cases) {
        std::vector<const char *> argv = {"hue13", "--preview", "art.png"};
        for (const std::string &word : c.given) {
            // argv borrows the characters of c.given, which outlives the parse.
            argv.push_back(word.c_str());
        }
        host::Options options;
        std::ostringstream out, err;
        ASSERT_FALSE(
            host::parse_options(static_cast<int>(argv.size()), argv.data(), options, out, err))
            << err.str();
        // Values must come back in their short form, 0.5 and not 0.500000, and options not given
        // must stay out; --preview is no part of this text.
        EXPECT_EQ(host::quantise_arguments(options), c.replayed);
    }
}

TEST(QuantisedPreview, WithoutItsQuantiserModuleATruecolourPictureIsRefusedSayingSo) {
    const Scenario scenario;
    ASSERT_NO_FATAL_FAILURE(write_picture(scenario, "art.png", pictures::gradients(32, 20)));
    // A hue13 alone in a folder: no libhue13-quantise.so beside it, nor in ../lib/hue13.
    const std::filesystem::path alone = scenario.path("bin") / "hue13";
    std::filesystem::create_directories(alone.parent_path());
    std::filesystem::copy_file(Scenario::binary(), alone);
    scenario.write_file("look.txt", "quit\n");
    const test::RunResult run =
        scenario.run({"--script", "look.txt", "--preview", "art.png"}, alone);
    EXPECT_EQ(run.status, 1);
    // Only the start is compared, since the folders named after it change with the scenario.
    EXPECT_EQ(run.err.rfind("hue13: art.png is a truecolour picture, and the quantiser cannot be "
                            "loaded: libhue13-quantise.so is neither in ",
                            0),
              0u)
        << run.err;
}

} // namespace

namespace {

// The OpenMP runtime says how it was set up when it starts (OMP_DISPLAY_ENV): hue13 loads its
// quantiser only after setting a passive wait, so a waiting thread spins for no time at all.
TEST(QuantisedPreview, TheQuantisersThreadsSleepAtOnceWhenTheyWait) {
    const Scenario scenario;
    ASSERT_NO_FATAL_FAILURE(write_picture(scenario, "art.png", pictures::gradients(32, 20)));
    scenario.write_file("look.txt", "quit\n");
    // A policy inherited from the caller's environment could satisfy the check below without hue13
    // setting one.
    unsetenv("OMP_WAIT_POLICY");
    // hue13 inherits this from the test process. The plain setting lists only the standard
    // variables; GOMP_SPINCOUNT is libgomp's own and needs `verbose`.
    setenv("OMP_DISPLAY_ENV", "verbose", 1);
    const test::RunResult run = scenario.run({"--script", "look.txt", "--preview", "art.png"});
    // Removed as soon as the run ends, or later runs from this process would have the listing on
    // standard error, which other tests compare exactly.
    unsetenv("OMP_DISPLAY_ENV");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("OMP_WAIT_POLICY = 'PASSIVE'"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("GOMP_SPINCOUNT = '0'"), std::string::npos) << run.err;
}

} // namespace
