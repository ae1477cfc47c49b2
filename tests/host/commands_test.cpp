// Parsing script lines: every command, the key names, and the messages for bad lines.
#include "host/input/key_names.h"
#include "host/script/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using script::Verb;

// Turns keystrokes into pairs of int, which compare with == and which a failed check prints as
// numbers instead of characters.
std::vector<std::pair<int, int>> pairs(const std::vector<pc::Keystroke> &keys) {
    std::vector<std::pair<int, int>> out;
    for (const pc::Keystroke &k : keys) {
        out.emplace_back(k.scan, k.character);
    }
    return out;
}

TEST(ScriptParser, ReadsEveryCommand) {
    struct Case {
        std::string text;
        Verb verb;
        int x, y;
        uint8_t button;
        std::string file;
    };
    // The rows also fix the limits and the blanks: x goes up to 16383 while y and the mickeys go
    // up to 32767, a leading plus is allowed, and a carriage return at the end counts as a blank.
    // A file name is the rest of the line with its outer blanks cut and its inner ones kept. A
    // click that names no button is a left click.
    const Case cases[] = {
        {"move 10 20", Verb::Move, 10, 20, pc::kLeftButton, ""},
        {"  move\t-3   +7  ", Verb::Move, -3, 7, pc::kLeftButton, ""},
        {"move 16383 -32768", Verb::Move, 16383, -32768, pc::kLeftButton, ""},
        {"mickeys -5 32767", Verb::Mickeys, -5, 32767, pc::kLeftButton, ""},
        {"press left", Verb::Press, 0, 0, pc::kLeftButton, ""},
        {"press right", Verb::Press, 0, 0, pc::kRightButton, ""},
        {"release middle", Verb::Release, 0, 0, pc::kMiddleButton, ""},
        {"click 5 6", Verb::Click, 5, 6, pc::kLeftButton, ""},
        {"click 5 6 right", Verb::Click, 5, 6, pc::kRightButton, ""},
        {"dump out.bin", Verb::Dump, 0, 0, pc::kLeftButton, "out.bin"},
        {"shot  my shots/a.png  ", Verb::Shot, 0, 0, pc::kLeftButton, "my shots/a.png"},
        {"preview out/b c.png", Verb::Preview, 0, 0, pc::kLeftButton, "out/b c.png"},
        {"state", Verb::State, 0, 0, pc::kLeftButton, ""},
        {"quit\r", Verb::Quit, 0, 0, pc::kLeftButton, ""},
    };
    for (const Case &c : cases) {
        // The 7 is arbitrary: the parser sees a single line and cannot count, so it must hand back
        // the number it was given.
        const script::ParsedLine parsed = script::parse_line(c.text, 7);
        // This has to stop the test, because the checks below dereference the command.
        ASSERT_TRUE(parsed.command) << c.text << ": " << parsed.error;
        EXPECT_EQ(parsed.command->verb, c.verb) << c.text;
        EXPECT_EQ(parsed.command->line, 7) << c.text;
        EXPECT_EQ(parsed.command->x, c.x) << c.text;
        EXPECT_EQ(parsed.command->y, c.y) << c.text;
        // For the other verbs the button column is only filler to complete the row, so it is not
        // compared.
        if (c.verb == Verb::Press || c.verb == Verb::Release || c.verb == Verb::Click) {
            EXPECT_EQ(parsed.command->button, c.button) << c.text;
        }
        EXPECT_EQ(parsed.command->file, c.file) << c.text;
    }
}

TEST(ScriptParser, KeysAreDeliveredAsDosWould) {
    struct Case {
        std::string text;
        std::vector<std::pair<int, int>> keys; // scan, character
    };
    // Numbers become characters with scan code 0, so "key 0 75" stays two keystrokes and is not
    // merged into one extended key. Named keys carry their scan code, with character 0 where they
    // have no ASCII code. Key names ignore case, although command words do not. For type, only the
    // first blank separates: "type  x " types blank, x, blank, and a # is ordinary text.
    const Case cases[] = {
        {"key 65 0 255", {{0, 65}, {0, 0}, {0, 255}}},
        {"key 0 75", {{0, 0}, {0, 75}}},
        {"key enter esc backspace tab", {{0x1C, 13}, {0x01, 27}, {0x0E, 8}, {0x0F, 9}}},
        {"key up down left right", {{0x48, 0}, {0x50, 0}, {0x4B, 0}, {0x4D, 0}}},
        {"key home end pgup pgdn ins del",
         {{0x47, 0}, {0x4F, 0}, {0x49, 0}, {0x51, 0}, {0x52, 0}, {0x53, 0}}},
        {"key f1 f2 f9 f10 f11 f12",
         {{0x3B, 0}, {0x3C, 0}, {0x43, 0}, {0x44, 0}, {0x85, 0}, {0x86, 0}}},
        {"key Enter F1", {{0x1C, 13}, {0x3B, 0}}},
        // The rest of the line after one blank, as it stands.
        {"type Ab", {{0, 'A'}, {0, 'b'}}},
        {"type  x ", {{0, ' '}, {0, 'x'}, {0, ' '}}},
        {"type #1\r", {{0, '#'}, {0, '1'}}},
    };
    for (const Case &c : cases) {
        const script::ParsedLine parsed = script::parse_line(c.text, 1);
        ASSERT_TRUE(parsed.command) << c.text << ": " << parsed.error;
        EXPECT_EQ(pairs(parsed.command->keys), c.keys) << c.text;
    }
}

TEST(ScriptParser, KeyWordsNameWhatTheyType) {
    struct Case {
        pc::Keystroke key;
        std::string words;
    };
    // A name is used only when scan code and character both match, so character 13 without enter's
    // scan code is "13". A key with a character but no name is given by the character alone, and
    // an extended key without a name by 0 and its scan code: 0x77 gives "0 119".
    const Case cases[] = {
        {{0x1C, 13}, "enter"}, {{0x86, 0}, "f12"},   {{0, 13}, "13"},
        {{0x1E, 'a'}, "97"},   {{0x77, 0}, "0 119"}, {{0, 0}, "0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(host_input::key_words(c.key), c.words);
        // What the words say parses back to what DOS delivers for the key.
        const script::ParsedLine parsed = script::parse_line("key " + c.words, 1);
        ASSERT_TRUE(parsed.command) << c.words;
        // Compares the bytes a program would read, not the keystrokes, because the two can differ
        // in shape. "f12" parses to one keystroke, read as 0 then 134, while "0 119" parses to
        // two, which read as 0 then 119 just as the single key {0x77, 0} does.
        std::vector<int> delivered;
        for (const pc::Keystroke &k : parsed.command->keys) {
            delivered.push_back(k.character);
            // A zero scan code adds nothing, so the key {0, 0} gives one 0 and not two.
            if (k.character == 0 && k.scan != 0) {
                delivered.push_back(k.scan);
            }
        }
        std::vector<int> expected{c.key.character};
        if (c.key.character == 0 && c.key.scan != 0) {
            expected.push_back(c.key.scan);
        }
        EXPECT_EQ(delivered, expected) << c.words;
    }
}

TEST(ScriptParser, SkipsBlankAndCommentLines) {
    // Such lines have a third outcome, neither a command nor an error, so a caller must not take a
    // missing command for a failure.
    for (const char *text : {"", "   ", "\t", "# move 1 2", "   # quit", "\r"}) {
        const script::ParsedLine parsed = script::parse_line(text, 1);
        EXPECT_FALSE(parsed.command) << '"' << text << '"';
        EXPECT_EQ(parsed.error, "") << '"' << text << '"';
    }
}

TEST(ScriptParser, SaysWhatIsWrongWithABadLine) {
    struct Case {
        std::string text;
        std::string message_part;
    };
    // Only part of each message is compared, so the wording around it may change. The twenty-digit
    // number fits no 64-bit integer and must still be called out of range, not malformed. "type "
    // fails because its one blank is the separator and leaves no text.
    const Case cases[] = {
        {"moov 1 2", "unknown command 'moov'"},
        {"MOVE 1 2", "unknown command"},
        {"move", "move needs X and Y"},
        {"move 5", "move needs X and Y"},
        {"move a 5", "'a' is not a whole number"},
        {"move 5 6x", "'6x' is not a whole number"},
        {"move 1.5 2", "not a whole number"},
        {"move +-3 2", "not a whole number"},
        {"move 16384 0", "out of range"},
        {"move 0 32768", "out of range"},
        {"move 99999999999999999999 0", "out of range"},
        {"move 1 2 3", "unexpected '3'"},
        {"mickeys 1", "mickeys needs DX and DY"},
        {"mickeys 1 -40000", "out of range"},
        {"press", "needs a button"},
        {"release up", "unknown button 'up'"},
        {"click 1 2 centre", "unknown button 'centre'"},
        {"click 1 2 left left", "unexpected"},
        {"key", "key needs at least one key"},
        {"key 256", "256 is out of range (0..255)"},
        {"key -1", "out of range"},
        {"key enter f13", "unknown key 'f13'"},
        {"type", "type needs text"},
        {"type ", "type needs text"},
        {"dump", "dump needs a file name"},
        {"shot   ", "shot needs a file name"},
        {"state now", "state takes nothing"},
        {"quit 0", "quit takes nothing"},
        {"preview ", "preview needs a file name"},
    };
    for (const Case &c : cases) {
        const script::ParsedLine parsed = script::parse_line(c.text, 1);
        EXPECT_FALSE(parsed.command) << c.text;
        EXPECT_NE(parsed.error.find(c.message_part), std::string::npos)
            << c.text << " gave: " << parsed.error;
    }
}

TEST(ScriptParser, NamesTheFileAndLineOfTheFirstBadLine) {
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(script::parse_script("moov 1 2\n", "bad.txt").error.rfind("bad.txt:1: ", 0), 0u);

    const script::ParsedScript script =
        script::parse_script("# a comment\r\n\r\nmove 1 2\r\nmove 3\r\nkey 300\r\n", "dir/s.txt");
    EXPECT_FALSE(script.ok());
    EXPECT_EQ(script.error, "dir/s.txt:4: move needs X and Y");
    EXPECT_TRUE(script.commands.empty());
}

TEST(ScriptParser, NumbersCommandsByTheirLines) {
    // The last line has no newline and must still be read.
    const script::ParsedScript script = script::parse_script("\n# c\nstate\n\nquit", "s.txt");
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].line, 3);
    EXPECT_EQ(script.commands[1].line, 5);
}

} // namespace
