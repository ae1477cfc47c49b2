// tests/scenarios/colour_tools_test.cpp — the colour tools as script lines: what they do to the
// registers and the working palette, one undo step each, and the lines refused.
#include "editor_scenario.h"
#include "palette/tool_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using editor::Menus;

// A point inside the grid cell of entry i.
std::string cell(int i) {
    return std::to_string(24 + 8 * (i % 16)) + ' ' + std::to_string(24 + 8 * (i / 16));
}

// Entries 10..13 red, green, blue and (40, 20, 10), typed through `set`; then the marker on 10
// and the active colour on 13, the range given high end first.
const std::string kFourColours = "click " + cell(10) + "\nset 63 0 0\n" + "click " + cell(11) +
                                 "\nset #00FF00\n" + "click " + cell(12) + "\nset 0 0 63\n" +
                                 "click " + cell(13) + "\nset 40 20 10\n" + "click " + cell(10) +
                                 " right\n";

std::string entry_of(const test::Dump &d, int i) {
    const std::size_t at = 3u * static_cast<std::size_t>(i);
    return std::to_string(d.dac.at(at)) + ' ' + std::to_string(d.dac.at(at + 1)) + ' ' +
           std::to_string(d.dac.at(at + 2));
}

// True when the readout beside the buttons shows entry i's values as the registers hold them.
bool readout_shows(const test::Dump &d, int i) {
    static const editor::Font font = editor::Font::startup();
    for (int c = 0; c < 3; ++c) {
        const std::string value = std::to_string(d.dac.at(3u * static_cast<std::size_t>(i) + c));
        if (!font.shows(d, 200, 50 + 10 * c, value + ' ', 127, 0)) {
            return false;
        }
    }
    return true;
}

TEST(ColourToolLines, EachToolChangesTheRegistersAsItsOperationAndIsOneUndoStep) {
    const char *lines[] = {"swap",           "copy",           "reverse",     "sort hue",
                           "sort lightness", "sort luminance", "ramp hsv",    "ramp oklab",
                           "negative",       "grey",           "lighter",     "darker",
                           "rotate 1",       "rotate -1",      "set #102030", "move-range 20",
                           "copy-range 40"};
    for (const char *line : lines) {
        test::Scenario scenario;
        const auto r = scenario.run_script(kFourColours + "dump before.bin\n" + line +
                                           "\ndump after.bin\nundo\ndump undone.bin\nredo\n"
                                           "dump redone.bin\n");
        ASSERT_EQ(r.status, 4) << line << ": " << r.err;
        const test::Dump before = scenario.read_dump("before.bin");
        ASSERT_EQ(entry_of(before, 10), "63 0 0");
        ASSERT_EQ(entry_of(before, 11), "0 63 0");
        ASSERT_EQ(entry_of(before, 13), "40 20 10");

        std::string error;
        const palconv::ToolCall call = palconv::parse_tool(line, error).value();
        pc::Registers want{};
        std::copy(before.dac.begin(), before.dac.end(), want.begin());
        palconv::apply(call, want, {13, 10});
        const test::Dump after = scenario.read_dump("after.bin");
        EXPECT_TRUE(std::equal(want.begin(), want.end(), after.dac.begin())) << line;
        EXPECT_NE(after.dac, before.dac) << line << " changed nothing";
        EXPECT_TRUE(readout_shows(after, 13)) << line << ": the readout";
        EXPECT_TRUE(readout_shows(scenario.read_dump("undone.bin"), 13)) << line << ": undone";
        EXPECT_EQ(scenario.read_dump("undone.bin").dac, before.dac) << line << ": undo";
        EXPECT_EQ(scenario.read_dump("redone.bin").dac, after.dac) << line << ": redo";
    }
}

// The tools set the working palette with the registers: Dither, which writes the working palette
// whole, keeps what a swap did to its ends.
TEST(ColourToolLines, TheWorkingPaletteKeepsWhatAToolDid) {
    test::Scenario scenario;
    const auto r = scenario.run_script(kFourColours + "swap\n" + Menus::choose("Dither") +
                                       "dump dithered.bin\n");
    ASSERT_EQ(r.status, 4) << r.err;
    const test::Dump d = scenario.read_dump("dithered.bin");
    EXPECT_EQ(entry_of(d, 10), "40 20 10");
    EXPECT_EQ(entry_of(d, 13), "63 0 0");
    // (40, 20, 10) to (63, 0, 0) over three steps, in single precision, truncated
    EXPECT_EQ(entry_of(d, 11), "47 13 6");
    EXPECT_EQ(entry_of(d, 12), "55 6 3");
}

TEST(ColourToolLines, UndoStepsBackThroughDragsAndToolsAlike) {
    test::Scenario scenario;
    const auto r = scenario.run_script(kFourColours +
                                       "dump start.bin\nnegative\nundo\nundo\ndump two_back.bin\n"
                                       "redo\nredo\ndump again.bin\nredo\ndump still.bin\n");
    ASSERT_EQ(r.status, 4) << r.err;
    const test::Dump start = scenario.read_dump("start.bin");
    const test::Dump two_back = scenario.read_dump("two_back.bin");
    // two steps back: before the negative and before the last set of entry 13
    EXPECT_EQ(entry_of(two_back, 10), "63 0 0");
    EXPECT_NE(entry_of(two_back, 13), "40 20 10");
    EXPECT_EQ(entry_of(scenario.read_dump("again.bin"), 10), "0 63 63");
    // nothing ahead: redo does nothing
    EXPECT_EQ(scenario.read_dump("still.bin").dac, scenario.read_dump("again.bin").dac);
    EXPECT_NE(start.dac, two_back.dac);
}

TEST(ColourToolLines, ABadArgumentIsABadLineAndNothingRuns) {
    struct Refused {
        std::string line, message;
    };
    const Refused cases[] = {
        {"sort colour", "script.txt:2: sort needs hue|lightness|luminance"},
        {"set 64 0 0", "script.txt:2: set needs #RRGGBB or R G B (0..63)"},
        {"rotate 3", "script.txt:2: rotate needs 1|-1"},
        {"swap 1", "script.txt:2: swap takes no argument"},
        {"undo 2", "script.txt:2: undo takes nothing after it"},
    };
    for (const Refused &c : cases) {
        test::Scenario scenario;
        const auto r = scenario.run_script("dump start.bin\n" + c.line + "\n");
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(r.err, c.message + "\n") << c.line;
        EXPECT_FALSE(scenario.exists("start.bin")) << c.line << ": the script ran";
    }
}

// A script line's words are split at spaces and tabs: `set` takes its numbers split either way.
TEST(ColourToolLines, SetTakesItsNumbersBetweenTabsAsBetweenSpaces) {
    test::Scenario scenario;
    const auto r = scenario.run_script("click " + cell(10) + "\nset 10\t20\t30\nclick " + cell(11) +
                                       "\nset\t\t#FF8000\t\ndump d.bin\n");
    ASSERT_EQ(r.status, 4) << r.err;
    const test::Dump d = scenario.read_dump("d.bin");
    EXPECT_EQ(entry_of(d, 10), "10 20 30");
    EXPECT_EQ(entry_of(d, 11), "63 32 0");
}

// In a dialog the program is not in its main loop: a tool there changes nothing, is reported and
// the script ends with status 1; the lines after it still run.
TEST(ColourToolLines, AToolMetInADialogChangesNothingAndIsReported) {
    editor::MenuScenario scenario;
    const auto r = scenario.run_script(kFourColours + "dump before.bin\n" + Menus::choose("Load") +
                                       "swap\nundo\ndump in_dialog.bin\nkey esc\nquit\n");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(": swap: the editor is not waiting in its main loop"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(": undo: the editor is not waiting in its main loop"), std::string::npos)
        << r.err;
    EXPECT_EQ(scenario.read_dump("in_dialog.bin").dac, scenario.read_dump("before.bin").dac);
}

// An open drop-down menu is part of the main loop, which goes on polling the pointer alone: a
// tool there acts as it does with the menu closed, and the menu stays open over the grid.
TEST(ColourToolLines, AToolActsUnderAnOpenDropDownMenu) {
    editor::MenuScenario scenario;
    const editor::Point title = Menus::title(0);
    const auto r = scenario.run_script(kFourColours + "click " + std::to_string(title.x) + ' ' +
                                       std::to_string(title.y) + "\nnegative\ndump open.bin\n");
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_EQ(r.err, "");
    const test::Dump open = scenario.read_dump("open.bin");
    EXPECT_EQ(entry_of(open, 13), "23 43 53");
    EXPECT_EQ(entry_of(open, 10), "0 63 63");
    const editor::Rect menu = Menus::drop_down(0);
    EXPECT_NE(open.pixel(menu.x1 + 1, menu.y1 + 1), open.pixel(menu.x1 + 1, 40))
        << "the menu is still drawn";
}

// --help names each tool's key beside the line it applies, and the other colour keys.
TEST(ColourToolLines, HelpListsEveryToolsKey) {
    test::Scenario scenario;
    const test::RunResult help = scenario.run({"--help"});
    ASSERT_EQ(help.status, 0);
    // Written out as the README lists them, not taken from the table --help is made from.
    const std::pair<const char *, const char *> listed[] = {
        {"Alt+S", "swap"},     {"Alt+C", "copy"},           {"Alt+R", "reverse"},
        {"Alt+H", "sort hue"}, {"Alt+L", "sort lightness"}, {"Alt+U", "sort luminance"},
        {"Alt+M", "ramp hsv"}, {"Alt+K", "ramp oklab"},     {"Alt+N", "negative"},
        {"Alt+G", "grey"},     {"Alt+=", "lighter"},        {"Alt+-", "darker"},
        {"Alt+.", "rotate 1"}, {"Alt+,", "rotate -1"},
    };
    for (const auto &[key_name, line] : listed) {
        std::string key(key_name);
        key.resize(24, ' ');
        EXPECT_NE(help.out.find(key + line + '\n'), std::string::npos) << line;
    }
    for (const char *key : {"Alt+V", "Alt+Y", "Alt+[, Alt+]"}) {
        EXPECT_NE(help.out.find(key), std::string::npos) << key;
    }
}

} // namespace
