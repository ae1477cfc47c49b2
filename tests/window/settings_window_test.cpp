// What the editor's window remembers between two starts (host/settings/settings.h), tried as a
// person works it: the keys' settings kept and taken up again, a setting of the command line
// over the file's, the recent files `hue13 --recent` prints, --no-settings, and settings files
// that cannot be read. Each test's hue13 keeps its settings in the test's own configuration
// folder (xserver_test.h).
#include "tests/window/editor_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace editor_window;
namespace fs = std::filesystem;

constexpr const char *kUntitled = "hue13 — untitled";
constexpr const char *kSteadyTitle = "hue13 — untitled — steady screens";

std::string read_all(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const fs::path &file, const std::string &text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class SettingsWindowTest : public EditorWindowTest {
  protected:
    fs::path settings_file() const { return config_home() / "hue13" / "settings"; }
    fs::path recent_file() const { return config_home() / "hue13" / "recent"; }

    // `hue13 --recent ARGS` with the test's configuration folder: its output and status.
    xtest::Ran recent(std::vector<std::string> args = {}) {
        args.insert(args.begin(), {test::Scenario::binary().string(), "--recent"});
        return xtest::run(args, {{"XDG_CONFIG_HOME", config_home().string()}});
    }

    // Closes the window, which asks nothing without changes; its exit status.
    int close() {
        const int status = close_window();
        editor_.reset();
        return status;
    }
};

TEST_F(SettingsWindowTest, TheKeysSettingsAreKeptAndTakenUpAtTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(x_->wait_title(window_, kUntitled), kUntitled);
    x_->key("ctrl+F7");
    EXPECT_EQ(x_->wait_title(window_, kSteadyTitle), kSteadyTitle);
    x_->key("alt+bracketright");
    x_->key("alt+bracketright");
    x_->key("alt+bracketright");
    x_->key("alt+bracketleft");
    // The keys above are taken in turn: a title change after them says they all arrived.
    x_->key("ctrl+F7");
    EXPECT_EQ(x_->wait_title(window_, kUntitled), kUntitled);
    x_->key("ctrl+F7");
    EXPECT_EQ(x_->wait_title(window_, kSteadyTitle), kSteadyTitle);
    EXPECT_EQ(close(), 0);
    const std::string settings = read_all(settings_file());
    EXPECT_NE(settings.find("\nsteady-screens = on\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\ncycling-rate = 12\n"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("\nscale"), std::string::npos) << "the scale did not change";

    // The second start takes them up: steady screens from the start.
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(x_->wait_title(window_, kSteadyTitle), kSteadyTitle);
    x_->key("ctrl+F7");
    EXPECT_EQ(x_->wait_title(window_, kUntitled), kUntitled);
    EXPECT_EQ(close(), 0);
    const std::string after = read_all(settings_file());
    EXPECT_NE(after.find("\nsteady-screens = off\n"), std::string::npos) << after;
    EXPECT_NE(after.find("\ncycling-rate = 12\n"), std::string::npos) << "kept as it was";
}

TEST_F(SettingsWindowTest, TheCommandLineWinsAndTheFilesOwnLinesStay) {
    // scale 1 in the file; the fixture's --scale 2 wins (the window waited for is 640 wide).
    write_all(settings_file(), "# mine\nscale = 1\nfuture-thing = 7\nsteady-screens = on\n");
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(x_->wait_title(window_, kSteadyTitle), kSteadyTitle) << "the file's own setting";
    x_->key("ctrl+F7");
    EXPECT_EQ(x_->wait_title(window_, kUntitled), kUntitled);
    EXPECT_EQ(close(), 0);
    EXPECT_EQ(read_all(settings_file()),
              "# mine\nscale = 1\nfuture-thing = 7\nsteady-screens = off\n");
    EXPECT_NE(files_.read_file("stderr.txt").find("settings:3: no setting 'future-thing'"),
              std::string::npos)
        << files_.read_file("stderr.txt");
}

TEST_F(SettingsWindowTest, RecentFilesAreTheOpenedPalettesAndPicturesNewestFirst) {
    EXPECT_EQ(recent().out, "") << "none before the first start";
    files_.write_file("mine.pal", default_palette());
    std::string other = default_palette();
    other[0] = 9;
    files_.write_file("other.pal", other);
    ASSERT_NO_FATAL_FAILURE(open({"mine.pal"}));
    EXPECT_EQ(x_->wait_title(window_, "hue13 — mine.pal"), "hue13 — mine.pal");
    ASSERT_NO_FATAL_FAILURE(choose("Load"));
    x_->type("other.pal");
    x_->key("Return");
    EXPECT_EQ(x_->wait_title(window_, "hue13 — other.pal"), "hue13 — other.pal");
    ASSERT_NO_FATAL_FAILURE(choose("Load"));
    x_->type("mine.pal");
    x_->key("Return");
    EXPECT_EQ(x_->wait_title(window_, "hue13 — mine.pal"), "hue13 — mine.pal");
    EXPECT_EQ(close(), 0);
    const std::string folder = fs::canonical(files_.folder()).string();
    const xtest::Ran listed = recent();
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, folder + "/mine.pal\n" + folder + "/other.pal\n")
        << "newest first, each once, whole paths; the start-up files are none";
    EXPECT_EQ(recent({"--no-settings"}).out, "");
}

TEST_F(SettingsWindowTest, NoSettingsNeitherReadsNorWritesThem) {
    const std::string mine = "steady-screens = on\n";
    write_all(settings_file(), mine);
    files_.write_file("mine.pal", default_palette());
    ASSERT_NO_FATAL_FAILURE(open({"--no-settings", "mine.pal"}));
    EXPECT_EQ(x_->wait_title(window_, "hue13 — mine.pal"), "hue13 — mine.pal")
        << "no steady screens from the file";
    x_->key("ctrl+F7");
    EXPECT_EQ(x_->wait_title(window_, "hue13 — mine.pal — steady screens"),
              "hue13 — mine.pal — steady screens");
    EXPECT_EQ(close(), 0);
    EXPECT_EQ(read_all(settings_file()), mine);
    EXPECT_FALSE(fs::exists(recent_file()));
}

TEST_F(SettingsWindowTest, ASettingsFileThatCannotBeReadIsSaidAndLeftAlone) {
    // A folder where the file should be: no file to read, and none to write over.
    fs::create_directories(settings_file());
    ASSERT_NO_FATAL_FAILURE(open());
    x_->key("ctrl+F7");
    EXPECT_EQ(x_->wait_title(window_, kSteadyTitle), kSteadyTitle);
    EXPECT_EQ(close(), 0);
    EXPECT_TRUE(fs::is_directory(settings_file()));
    const std::string said = files_.read_file("stderr.txt");
    EXPECT_NE(said.find("hue13: " + settings_file().string()), std::string::npos) << said;
    EXPECT_NE(said.find("(starting without the settings)"), std::string::npos) << said;

    // A value out of range is said with its line, and the lines around it still count.
    fs::remove(settings_file());
    write_all(settings_file(), "cycling-rate = 99\nsteady-screens = on\n");
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(x_->wait_title(window_, kSteadyTitle), kSteadyTitle);
    EXPECT_EQ(close(), 0);
    EXPECT_NE(files_.read_file("stderr.txt")
                  .find("settings:1: cycling-rate '99' is out of range 1..60 (ignored)"),
              std::string::npos)
        << files_.read_file("stderr.txt");
}

} // namespace
