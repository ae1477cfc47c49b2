// tests/host_settings/settings_test.cpp — the settings file and the recent files read and
// written as host/settings/settings.h promises, in folders of the tests' own.
#include "host/settings/settings.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using settings::Values;

// The stream is binary so that line ends come back exactly as they were written. A file that
// cannot be opened gives an empty string.
std::string read_all(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Settings, TheFolderIsXdgConfigHomesElseHomes) {
    // A null pointer stands for a variable that is not set. XDG's folder gets only /hue13 added,
    // the home folder /.config/hue13, and when neither is an absolute path the result is an empty
    // path.
    const struct {
        const char *xdg, *home, *folder;
    } cases[] = {
        {"/x/conf", "/home/me", "/x/conf/hue13"},
        {nullptr, "/home/me", "/home/me/.config/hue13"},
        {"relative/conf", "/home/me", "/home/me/.config/hue13"}, // not absolute: ignored
        {"", "/home/me", "/home/me/.config/hue13"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(settings::config_folder(c.xdg, c.home), fs::path(c.folder))
            << (c.xdg ? c.xdg : "(none)") << " " << (c.home ? c.home : "(none)");
    }
}

TEST(Settings, ReadsEachSettingAndSaysWhatIsWrongWithItsLine) {
    const settings::Read read = settings::parse_settings("# comment\n"
                                                         "steady-screens = on\n"
                                                         "  scale=3  \r\n"
                                                         "aspect = off\n"
                                                         "cycling-rate = 60\n"
                                                         "preview-place = -40, 120\n"
                                                         "\n"
                                                         "scale = 33\n"
                                                         "cycling-rate = fast\n"
                                                         "steady-screens = maybe\n"
                                                         "preview-place = 3\n"
                                                         "colour = red\n"
                                                         "just words\n",
                                                         "S");
    // The whole struct is compared, so a setting that no good line gave must still be as it is in
    // a fresh Values.
    Values expected;
    expected.steady_screens = true;
    expected.scale = 3;
    expected.aspect = false;
    expected.cycling_rate = 60;
    expected.preview_place = std::pair(-40, 120);
    EXPECT_EQ(read.values, expected);
    EXPECT_EQ(read.problems, (std::vector<std::string>{
                                 "S:8: scale '33' is out of range 1..32",
                                 "S:9: cycling-rate 'fast' is not a whole number",
                                 "S:10: steady-screens 'maybe' is not on or off",
                                 "S:11: preview-place '3' is not a place X,Y",
                                 "S:12: no setting 'colour'",
                                 "S:13: no setting 'just words'",
                             }));
}

TEST(Settings, WritingChangesOnlyTheSettingsThatChanged) {
    Values changed;
    // False is a value that was set, not the lack of one: it has to come out as "steady-screens =
    // off", while scale, left unset in this struct, keeps whatever line the file has.
    changed.steady_screens = false;
    changed.preview_place = std::pair(10, 20);
    // A setting with a line is rewritten there in the "name = value" spacing, and one without a
    // line is added at the end. The second text ends without a line feed, so one must be put after
    // "scale = 1" before preview-place is appended.
    const struct {
        const char *before, *after;
    } cases[] = {
        // Comments, unknown and faulty lines, order and the other settings stay.
        {"# mine\nscale = 2\nsteady-screens = on\nodd line\n",
         "# mine\nscale = 2\nsteady-screens = off\nodd line\npreview-place = 10,20\n"},
        // A repeat of a setting written goes; the first line takes the value.
        {"steady-screens=on\nsteady-screens = on\nscale = 1",
         "steady-screens = off\nscale = 1\npreview-place = 10,20\n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(settings::merged_settings(c.before, changed), c.after) << c.before;
    }
    // Empty text stands for a new file, which gets a heading of its own. Parsing the result again
    // shows that the heading does not change the values read.
    const std::string fresh = settings::merged_settings("", changed);
    EXPECT_TRUE(fresh.starts_with("# hue13's settings")) << fresh;
    EXPECT_TRUE(fresh.ends_with("\nsteady-screens = off\npreview-place = 10,20\n")) << fresh;
    EXPECT_EQ(settings::parse_settings(fresh, "S").values, changed) << "read back as written";
}

TEST(Settings, WritesTheFileInAFolderItMakesAndNeverOverOneItCannotRead) {
    test::TempFolder root("settings");
    // Neither "deep" nor "hue13" exists yet, so the write has to make both levels.
    const fs::path folder = root.path() / "deep" / "hue13";
    Values changed;
    changed.cycling_rate = 7;
    // This must come before the real write, which makes the folder. An empty set of changes counts
    // as success.
    EXPECT_TRUE(settings::write_settings(folder, Values{}));
    EXPECT_FALSE(fs::exists(folder)) << "nothing changed, nothing written";
    EXPECT_TRUE(settings::write_settings(folder, changed));
    EXPECT_EQ(settings::read_settings(folder).values, changed);

    fs::remove(folder / "settings");
    // A folder in the file's place exists but cannot be read as a file, even by root, whom
    // permission bits would not stop.
    fs::create_directory(folder / "settings");
    const settings::Read read = settings::read_settings(folder);
    EXPECT_FALSE(read.readable);
    ASSERT_EQ(read.problems.size(), 1U);
    // A fault of the whole file is reported with its path and no line number.
    EXPECT_TRUE(read.problems[0].starts_with((folder / "settings").string() + ": "))
        << read.problems[0];
    // Since writing merges into the text already there, it must refuse when that text cannot be
    // read, and leave what is there in place.
    EXPECT_FALSE(settings::write_settings(folder, changed));
    EXPECT_TRUE(fs::is_directory(folder / "settings"));
    // A missing file counts as readable, unlike one that is there but fails to read; otherwise the
    // first write could never happen.
    EXPECT_TRUE(settings::read_settings(root.path() / "none").readable) << "no file is no fault";
}

TEST(Settings, RecentFilesAreNewestFirstOnceEachAndSafeToPrint) {
    test::TempFolder root("recent");
    const fs::path folder = root.path() / "hue13";
    EXPECT_EQ(settings::read_recent(folder), std::vector<fs::path>{});
    // Adding one.gpl again moves it to the front instead of listing it twice, and the path with
    // ".." is stored in its plain form, /a/three.pal.
    for (const char *file : {"/a/one.gpl", "/a/two.png", "/a/one.gpl", "/a/../a/three.pal"}) {
        EXPECT_TRUE(settings::add_recent(folder, file));
    }
    // The list holds one path a line, so a line break in a name would split it into two entries.
    // Such names are left out, yet the call still returns true.
    EXPECT_TRUE(settings::add_recent(folder, "/a/bad\nname.gpl"));
    EXPECT_TRUE(settings::add_recent(folder, "/a/esc\x1b[2J.gpl"));
    EXPECT_EQ(read_all(folder / "recent"), "/a/three.pal\n/a/one.gpl\n/a/two.png\n");

    // A relative name is stored as an absolute path, resolved against the folder the test runs in.
    const fs::path here = fs::current_path();
    EXPECT_TRUE(settings::add_recent(folder, "relative.gpl"));
    EXPECT_EQ(settings::read_recent(folder).front(), here / "relative.gpl");

    // Thirty new paths overflow the list. The newest, 29 down to 10, remain, which is 20 entries,
    // and all the earlier files are pushed out.
    for (int i = 0; i < 30; ++i) {
        EXPECT_TRUE(settings::add_recent(folder, "/many/" + std::to_string(i)));
    }
    const std::vector<fs::path> recent = settings::read_recent(folder);
    // The size is asserted first because front and back need a list that is not empty.
    ASSERT_EQ(recent.size(), settings::kMaxRecent);
    EXPECT_EQ(recent.front(), "/many/29");
    EXPECT_EQ(recent.back(), "/many/10");

    // A file edited by hand: relative paths, control bytes and repeats are left out.
    std::ofstream(folder / "recent", std::ios::binary)
        << "/ok/a\nrelative\n/ok/b\x07\n/ok/a\n\n/ok/c\r\n";
    // The carriage return ending the last line is taken as part of the line end, not as a control
    // byte, so /ok/c stays. The empty line gives no entry.
    EXPECT_EQ(settings::read_recent(folder), (std::vector<fs::path>{"/ok/a", "/ok/c"}));
}

} // namespace
