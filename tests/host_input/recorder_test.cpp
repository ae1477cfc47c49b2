// Tests of the script lines the window writes for what the person did.
#include "host/input/recorder.h"
#include "host/script/commands.h"
#include "support/read_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using host_input::Recorder;

// The bytes DOS character input delivers for these keystrokes.
std::vector<int> dos_bytes(const std::vector<pc::Keystroke> &keys) {
    // Each call has a keyboard of its own, so bytes left over from one list of keys cannot turn up
    // in the next.
    pc::Keyboard keyboard;
    std::vector<int> bytes;
    for (const pc::Keystroke key : keys) {
        keyboard.push(key);
        // One keystroke can give two bytes, so the buffer is drained after each push; this also
        // keeps a long list from filling it. The loop tests whether a byte came, not its value:
        // {0x4B, 0} gives 0 and then 75, and the 0 does not end it.
        while (const auto byte = keyboard.read_char()) {
            bytes.push_back(*byte);
        }
    }
    return bytes;
}

TEST(Recorder, KeyLinesReadBackAsTheKeysTheProgramSaw) {
    struct Case {
        pc::Keystroke key;
        std::string line;
    };
    // A key is its scan code and then its character. The pair decides the line: scan code 0x0F is
    // "key tab" with character 9 but "key 0 15" with character 0, and 0x1C is "key enter" with 13
    // but "key 10" with 10. A key with character 0 and no name is written as 0 and its scan code,
    // so 0x54 becomes "key 0 84".
    const Case cases[] = {
        {{0x1E, 'a'}, "key 97"},      {{0x39, ' '}, "key 32"},   {{0, 0x82}, "key 130"},
        {{0x1E, 1}, "key 1"},         {{0x1C, 13}, "key enter"}, {{0x01, 27}, "key esc"},
        {{0x0E, 8}, "key backspace"}, {{0x0F, 9}, "key tab"},    {{0x4B, 0}, "key left"},
        {{0x53, 0}, "key del"},       {{0x3B, 0}, "key f1"},     {{0x44, 0}, "key f10"},
        {{0x85, 0}, "key f11"},       {{0x86, 0}, "key f12"},    {{0x54, 0}, "key 0 84"},
        {{0x0F, 0}, "key 0 15"},      {{0x1C, 10}, "key 10"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Recorder::key_line(c.key), c.line);
        // Replayed, the line hands DOS character input the same bytes: the character, or 0
        // and then the scan code.
        const script::ParsedLine parsed = script::parse_line(c.line, 1);
        ASSERT_TRUE(parsed.command.has_value()) << c.line << ": " << parsed.error;
        std::vector<pc::Keystroke> typed{c.key};
        // Bytes are compared, not keystrokes, because a line such as "key 97" does not carry the
        // scan code 0x1E that the key had.
        EXPECT_EQ(dos_bytes(parsed.command->keys), dos_bytes(typed)) << c.line;
    }
}

TEST(Recorder, WritesEachStepAsTheScriptLineThatReplaysIt) {
    test::TempFolder folder;
    const auto file = folder / "session.txt";
    {
        // The recorder is never closed by hand here. Its destruction at the end of this block has
        // to finish the file before the lines are read.
        Recorder recorder;
        ASSERT_EQ(recorder.open(file).why, "");
        recorder.move(12, 34);
        // The arguments are the buttons held before and after, and only the difference is written:
        // left to left and right gives "press right" alone, while both to none gives two lines,
        // left first. That is how seven calls make eight lines.
        recorder.buttons(0, pc::kLeftButton);
        recorder.mickeys(-3, 250);
        recorder.buttons(pc::kLeftButton, pc::kLeftButton | pc::kRightButton);
        recorder.buttons(pc::kLeftButton | pc::kRightButton, 0);
        recorder.key({0x4B, 0});
        recorder.quit();
    }
    std::vector<std::string> lines = test::read_lines(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].starts_with("#")) << lines[0];
    lines.erase(lines.begin());
    const std::vector<std::string> expected = {"move 12 34",  "press left",   "mickeys -3 250",
                                               "press right", "release left", "release right",
                                               "key left",    "quit"};
    EXPECT_EQ(lines, expected);
    // The whole file is parsed, heading included, so the equal count also shows that the heading
    // yields no command.
    const script::ParsedScript parsed = script::parse_script(test::read_file(file), "session.txt");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.commands.size(), expected.size());
}

TEST(Recorder, TheFirstLineSaysHowToReplayWithTheSameStartColours) {
    test::TempFolder folder;
    const auto file = folder / "session.txt";
    for (const std::string arguments : {"", "--preview art.png mine.gpl"}) {
        {
            Recorder recorder;
            ASSERT_EQ(recorder.open(file, arguments).why, "");
        }
        const std::vector<std::string> lines = test::read_lines(file);
        ASSERT_FALSE(lines.empty());
        // The heading has the bare file name although open was given the full path, and empty
        // arguments leave no trailing space.
        EXPECT_EQ(lines[0], "# hue13 session; replay with: hue13 --script session.txt" +
                                (arguments.empty() ? "" : " " + arguments));
    }
}

// The replay line is pasted into a shell: a name the shell would split or read otherwise is
// quoted, and one with a line break stays on the comment's one line. Each printed word, read
// back by bash, is the name again.
TEST(Recorder, TheReplayLineQuotesANameForTheShell) {
    // There are three forms: bare, single quotes, and $'...' once a control byte is in the name.
    // Inside single quotes an apostrophe closes them, is escaped, and opens them again. In $'...'
    // bash reads at most two hex digits after \x, so the letter a after \x09 stays a letter.
    const struct {
        std::string name, printed;
    } cases[] = {
        {"session.txt", "session.txt"},
        {"my session.txt", "'my session.txt'"},
        {"ann's.txt", "'ann'\\''s.txt'"},
        {"$HOME*.txt", "'$HOME*.txt'"},
        {"two\nlines.txt", "$'two\\x0Alines.txt'"},
        {"it's\ta\\b.txt", "$'it\\'s\\x09a\\\\b.txt'"},
    };
    test::TempFolder folder;
    for (const auto &c : cases) {
        {
            Recorder recorder;
            ASSERT_EQ(recorder.open(folder / c.name, "").why, "") << c.printed;
        }
        const std::vector<std::string> lines = test::read_lines(folder / c.name);
        ASSERT_FALSE(lines.empty()) << c.printed;
        EXPECT_EQ(lines[0], "# hue13 session; replay with: hue13 --script " + c.printed);
        std::filesystem::remove(folder / c.name);
        const std::string back = (folder / "back").string();
        // The word goes into a script run by bash because std::system starts sh, which need not
        // know $'...'. The unnamed stream closes at the end of this statement, so the script is
        // complete before it runs.
        std::ofstream(folder / "say.sh") << "printf %s " << c.printed << '\n';
        const std::string command = "bash '" + (folder / "say.sh").string() + "' >'" + back + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.printed;
        // printf %s adds no line feed, so the output must equal the name exactly. A name split in
        // two would show: my session.txt unquoted would print as mysession.txt.
        EXPECT_EQ(test::read_file(back), c.name) << c.printed;
    }
}

TEST(Recorder, ReportsAFileItCannotWriteAndThenWritesNothing) {
    test::TempFolder folder;
    Recorder recorder;
    // The folder "missing" is never made, so open must fail, and its message has to name the file.
    const std::string error = recorder.open(folder / "missing" / "session.txt").why;
    EXPECT_NE(error.find("session.txt"), std::string::npos) << error;
    EXPECT_FALSE(recorder.active());
    recorder.move(1, 2); // harmless
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

} // namespace
