// Palette files end to end: Save as, Load, their messages, and Dither through the menu.
#include "editor_scenario.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

using editor::at;
using editor::Font;
using editor::Menus;
using test::Dump;
using test::Scenario;

const std::string kLoadPrompt = "What would you like to load";
const std::string kSavePrompt = "What would you like to save it as?";

// GoogleTest builds a new fixture for each test, so files, dumps and the start-up snapshot never
// carry over from one test to another. A test writes its input files first, then calls run(), then
// reads the dumps. The member start is filled by run(), so same_screen() and start.dac mean
// nothing before that call.
class Files : public ::testing::Test {
  protected:
    // Runs `script` after a dump of the start-up screen (start.bin) and ends the program.
    test::RunResult run(const std::string &script) {
        // The quit line is glued straight onto the script, so a script passed in must end with a
        // newline or its last command would merge with it.
        auto r = scenario.run_script("dump start.bin\n" + script + "quit\n");
        start = scenario.read_dump("start.bin");
        return r;
    }
    Dump dump(const std::string &name) const { return scenario.read_dump(name); }
    static std::string load(const std::string &name) { return editor::Menus::load(name); }
    static std::string save(const std::string &name) { return editor::Menus::save(name); }
    // Makes a recognisable palette whose values stay within 0..63. Byte i is (5 * i + seed) mod
    // 64, so seed 1 gives 1, 6, 11 and so on. Two of the small seeds used here differ at every
    // position, which lets a test tell which file a byte came from.
    std::string bytes(std::size_t n, int seed) const {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i) {
            s[i] = static_cast<char>((i * 5 + static_cast<std::size_t>(seed)) % 64);
        }
        return s;
    }
    // Compares pixels and not the registers, so it holds after a load that changes colours without
    // redrawing. Tests that care about the colours compare dac as well.
    bool same_screen(const Dump &d) const { return d.screen == start.screen; }

    const Menus menus{};
    const Font font = Font::startup();
    const editor::MenuScenario scenario;
    Dump start;
};

// Changes colours 17 (red by dragging) and 0..17 (dithered from 0 to 17).
std::string edit_some_colours() {
    // The first click makes entry 17 active, the drag changes its red, and the right click puts
    // the other end of the range on entry 0. Dither is not chosen here: a caller that wants the
    // entries between blended must add it, and without it entry 17 alone is edited.
    return "click 30 30\nmove 161 21\npress left\nmickeys 0 100\nrelease left\n"
           "click 21 21 right\n";
}

TEST_F(Files, SaveAsWritesThe768BytesAndLoadBringsThemBack) {
    // The second drag comes after the save so that the registers no longer match the file. Without
    // it, a load that did nothing would pass the last check.
    const auto r = run(edit_some_colours() + menus.choose("Dither") + "dump edited.bin\n" +
                       save("saved.pal") + "dump saved.bin\n" +
                       "move 161 21\npress left\nmickeys 0 -100\nrelease left\n"
                       "dump changed.bin\n" +
                       load("saved.pal") + "dump loaded.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Dump edited = dump("edited.bin"), changed = dump("changed.bin"),
               loaded = dump("loaded.bin");
    ASSERT_NE(edited.dac, start.dac);
    ASSERT_NE(changed.dac, edited.dac);
    const std::string file = scenario.read_file("saved.pal");
    // 256 entries of three bytes each, with no header.
    ASSERT_EQ(file.size(), 768u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.end()), edited.dac);
    EXPECT_EQ(dump("saved.bin").dac, edited.dac) << "saving leaves the registers alone";
    EXPECT_EQ(loaded.dac, edited.dac) << "all 768 bytes back";
}

TEST_F(Files, LoadTakesAShortFileAsFarAsItGoesAndALongOnesFirst768Bytes) {
    // Different seeds, so the second load has to replace what the first one left: byte 299 is 24
    // in the short file and 25 in the long one.
    scenario.write_file("short.pal", bytes(300, 1));
    scenario.write_file("long.pal", bytes(1000, 2));
    const auto r =
        run(load("short.pal") + "dump short.bin\n" + load("long.pal") + "dump long.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Dump s = dump("short.bin"), l = dump("long.bin");
    ASSERT_FALSE(l.dac.empty());
    const std::string short_bytes = bytes(300, 1), long_bytes = bytes(1000, 2);
    for (std::size_t i = 0; i < 768; ++i) {
        // The 300 bytes cover entries 0..99; from entry 100 on, the start-up colours must remain.
        ASSERT_EQ(s.dac[i], i < 300 ? static_cast<uint8_t>(short_bytes[i]) : start.dac[i])
            << "byte " << i;
        ASSERT_EQ(l.dac[i], static_cast<uint8_t>(long_bytes[i])) << "byte " << i;
    }
    EXPECT_TRUE(same_screen(s)) << "the dialog is gone and nothing was redrawn";
}

TEST_F(Files, EscAndAnEmptyNameDoNothing) {
    scenario.write_file("in.pal", bytes(768, 3));
    // Four dialogs in turn: Load and then Save as, each left once by Esc with a name typed and
    // once by Enter with none. The name typed for Load belongs to a real file, so an Esc that
    // loaded it anyway would show in the registers.
    const auto r =
        run(menus.choose("Load") + "type in.pal\nkey esc\ndump esc.bin\n" + menus.choose("Load") +
            "key enter\ndump empty.bin\n" + menus.choose("Save as...") + "type out.pal\nkey esc\n" +
            menus.choose("Save as...") + "key enter\n" + "dump end.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char *name : {"esc.bin", "empty.bin", "end.bin"}) {
        const Dump d = dump(name);
        EXPECT_TRUE(same_screen(d)) << name << ": no message";
        EXPECT_EQ(d.dac, start.dac) << name;
    }
    EXPECT_FALSE(scenario.exists("out.pal"));
}

TEST_F(Files, AMissingFileIsReportedAndTheBoxAnswersEnterOrAClickOnOkay) {
    const auto okay = editor::kOkayOfMessage;
    // The message is raised twice, since each way of closing it needs its own box. In the second
    // round the letter and Esc come first, and still.bin shows the box outlasting them before the
    // click closes it.
    const auto r =
        run(menus.choose("Load") + "type missing.pal\ndump dialog.bin\nkey enter\n" +
            "dump message.bin\nkey enter\ndump after-enter.bin\n" + load("missing.pal") +
            "type o\nkey esc\ndump still.bin\n" + at("click", okay) + "dump after-click.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(editor::shows_box(dump("dialog.bin"), font, kLoadPrompt));
    EXPECT_TRUE(editor::shows_box(dump("message.bin"), font, "Unable to open file."));
    EXPECT_TRUE(same_screen(dump("after-enter.bin")));
    EXPECT_TRUE(editor::shows_box(dump("still.bin"), font, "Unable to open file."))
        << "o and Esc are not the box's keys";
    EXPECT_TRUE(same_screen(dump("after-click.bin")));
    EXPECT_EQ(dump("after-click.bin").dac, start.dac);
}

TEST_F(Files, DitherThroughTheMenuBlendsBetweenTheTwoSelectedCells) {
    // Entries 16 (0, 0, 0) and 31 (63, 63, 63) of the default colours: 15 steps of 4.2.
    const auto r =
        run("click 141 29\nclick 21 29 right\n" + menus.choose("Dither") + "dump dithered.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Dump d = dump("dithered.bin");
    ASSERT_FALSE(d.dac.empty());
    // The fractions are cut off, not rounded: entry 17 is 4.2 and gives 4, entry 20 is 16.8 and
    // gives 16, entry 21 is exactly 21, and entry 30 is 58.8 and gives 58.
    const std::vector<int> want = {4, 8, 12, 16, 21, 25, 29, 33, 37, 42, 46, 50, 54, 58};
    for (std::size_t n = 17; n <= 30; ++n) {
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(d.dac[3 * n + k], want[n - 17]) << "entry " << n;
        }
    }
    // Byte 48 is 3 * 16, so this covers entries 0..15; the check below starts at 93, which is 3 *
    // 31, and covers entry 31 to the end.
    EXPECT_EQ(std::vector<uint8_t>(d.dac.begin(), d.dac.begin() + 48),
              std::vector<uint8_t>(start.dac.begin(), start.dac.begin() + 48));
    EXPECT_EQ(std::vector<uint8_t>(d.dac.begin() + 93, d.dac.end()),
              std::vector<uint8_t>(start.dac.begin() + 93, start.dac.end()));
    // The readout still shows the figures of entry 31 drawn at its selection.
    EXPECT_TRUE(font.shows(d, 200, 50, "63 ", 127, 0));
}

// --- mended faults: a failed save never loses a file nor passes for a success ---

TEST_F(Files, SavingIntoAFolderThatDoesNotExistSaysItCannotCreateTheFile) {
    const auto r = run(save("nowhere/p.pal") + "dump message.bin\nkey enter\ndump after.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(editor::shows_box(dump("message.bin"), font, "Unable to create file."));
    EXPECT_TRUE(same_screen(dump("after.bin")));
    EXPECT_FALSE(scenario.exists("nowhere"));
}

TEST_F(Files, SavingOnAFullDiskKeepsTheOldFileAndSaysTheWriteFailed) {
    const auto disk = scenario.path("disk");
    std::filesystem::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << std::strerror(errno);
    }
    // Declared once the mount has succeeded, so that it is undone even when an ASSERT returns
    // early, and before the fixture's own members are destroyed.
    struct Unmount {
        std::filesystem::path p;
        ~Unmount() { ::umount(p.c_str()); }
    } unmount{disk};
    const std::string old = bytes(768, 4);
    scenario.write_file("disk/old.pal", old); // takes the disk's only page
    const auto r = run(edit_some_colours() + save("disk/old.pal") +
                       "dump message.bin\nkey enter\ndump after.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(editor::shows_box(dump("message.bin"), font, "Unable to write file."));
    EXPECT_EQ(scenario.read_file("disk/old.pal"), old);
    // Counts the names left on the small disk: old.pal must be alone there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk),
                            std::filesystem::directory_iterator()),
              1)
        << "the unfinished copy is removed";
}

TEST_F(Files, LoadingAFolderSaysItCannotOpenTheFile) {
    // Linux lets a directory be opened for reading and fails at the read, so a successful open
    // does not prove there is a file to load.
    std::filesystem::create_directory(scenario.path("folder"));
    const auto r = run(load("folder") + "dump message.bin\nkey enter\ndump after.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(editor::shows_box(dump("message.bin"), font, "Unable to open file."));
    EXPECT_TRUE(same_screen(dump("after.bin")));
    EXPECT_EQ(dump("after.bin").dac, start.dac);
}

TEST_F(Files, ANameLongerThan255CharactersIsRefusedNotCut) {
    const std::string name(300, 'p');
    const std::string cut = name.substr(0, 255);
    const std::string old = bytes(768, 5);
    // This file sits under the name that cutting at 255 would produce. A cut name would therefore
    // load its colours or overwrite it, and both are checked below.
    scenario.write_file(cut, old);
    const auto r = run(load(name) + "dump load.bin\nkey enter\n" + edit_some_colours() +
                       save(name) + "dump save.bin\nkey enter\ndump after.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(editor::shows_box(dump("load.bin"), font, "Unable to open file."));
    EXPECT_NE(std::vector<uint8_t>(old.begin(), old.end()), dump("load.bin").dac);
    EXPECT_TRUE(editor::shows_box(dump("save.bin"), font, "Unable to create file."));
    EXPECT_EQ(scenario.read_file(cut), old) << "the file of the first 255 characters is intact";
    // The four dumps are start.bin, written by run(), and load.bin, save.bin and after.bin. Adding
    // a dump to the script means raising this count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scenario.folder()),
                            std::filesystem::directory_iterator()),
              std::ptrdiff_t(3 + 1 + 1 + 4))
        << "the start-up files, the script, that file and the dumps; nothing else";
}

TEST_F(Files, APipeIsNeverWaitedOnBySaveAsOrLoad) {
    ASSERT_EQ(::mkfifo(scenario.path("pipe").c_str(), 0644), 0);
    // Nobody reads or writes the pipe: a save or a load that waited would never end.
    const auto r = run(save("pipe") + "dump save.bin\nkey enter\n" + load("pipe") +
                       "dump load.bin\nkey enter\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(editor::shows_box(dump("save.bin"), font, "Unable to create file."));
    EXPECT_TRUE(editor::shows_box(dump("load.bin"), font, "Unable to open file."));
    // The save must also not have put an ordinary file in the pipe's place.
    EXPECT_TRUE(std::filesystem::is_fifo(scenario.path("pipe")));
}

TEST_F(Files, SaveAsOverAFileWithTwoNamesChangesBoth) {
    const std::string old = bytes(768, 6);
    scenario.write_file("one.pal", old);
    // Both names now refer to one file. A save that wrote a new file and renamed it over one.pal
    // would leave two.pal with the old bytes, so the contents have to be written into the existing
    // file.
    std::filesystem::create_hard_link(scenario.path("one.pal"), scenario.path("two.pal"));
    const auto r = run(edit_some_colours() + "dump edited.bin\n" + save("one.pal"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<uint8_t> edited = dump("edited.bin").dac;
    const std::string one = scenario.read_file("one.pal"), two = scenario.read_file("two.pal");
    EXPECT_EQ(std::vector<uint8_t>(one.begin(), one.end()), edited);
    EXPECT_EQ(two, one) << "the links were not split";
}

TEST(StartupPipes, AStartUpFileThatIsAPipeIsPassedOverNotWaitedOn) {
    const Scenario scenario({"MORWA.MNU"});
    // mkfifo fails if the name is already taken, so this scenario must start without its menu
    // file.
    ASSERT_EQ(::mkfifo(scenario.path("MORWA.MNU").c_str(), 0644), 0);
    const test::RunResult run = scenario.run_script("state\nquit\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(R"("mode":19)"), std::string::npos) << "the editor runs, without menus";

    // The same pipe named on the command line is an error with status 1, whereas at start-up it is
    // passed over and the editor still ends with status 0.
    const test::RunResult preview = scenario.run({"--preview", "MORWA.MNU", "--script", "none"});
    EXPECT_EQ(preview.status, 1);
    EXPECT_NE(preview.err.find("MORWA.MNU: a pipe"), std::string::npos) << preview.err;
}

} // namespace
