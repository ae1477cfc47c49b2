// A script file as hue13 reads it: within its bounds of lines and bytes (past them it is refused
// with status 2 before anything runs), a byte-order mark skipped, and the script's own control
// bytes never sent raw to the terminal in a message.
#include "host/script/runner.h"
#include "host/script/script_host.h"
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every test gets a new folder and a freshly powered machine. The program handed to the runner
// does nothing but set started_, so that flag alone tells whether a script was refused before the
// program began. out_ and err_ keep growing over several runs in one test, so a test that compares
// them exactly must clear them, and started_, between runs.
class ScriptFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and afterwards
        // pattern holds the real name. folder_ is set only once the folder exists, so TearDown
        // cannot remove a path this test did not create.
        std::string pattern = (fs::temp_directory_path() / "hue13-script-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        pc::machine().power_on();
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs the script `file` against a program that ends at once; the exit status.
    int run(const fs::path &file) {
        return script::run_script_file(
            file, [this] { started_ = true; }, out_, err_);
    }
    fs::path write(const std::string &name, const std::string &text) const {
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // the path is handed to run.
        std::ofstream(folder_ / name, std::ios::binary) << text;
        return folder_ / name;
    }

    fs::path folder_;
    std::ostringstream out_, err_;
    bool started_ = false;
};

std::string repeated(const std::string &line, std::size_t times) {
    std::string text;
    text.reserve(line.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

TEST_F(ScriptFile, AScriptPastItsBoundsIsRefusedBeforeAnythingRuns) {
    const std::string comment = "#" + std::string(4000, 'c') + "\n";
    struct Case {
        const char *what;
        std::string text;
        std::string message; // after "FILE:"
    };
    // Each text goes just one line past a bound, and the message names that line. A comment line
    // is 4002 bytes, so the rounded-down quotient plus one is the smallest count that exceeds the
    // byte bound: were it 10000, 10000 / 4002 = 2 lines would fit and the third, reaching 12006,
    // would not.
    const Case cases[] = {
        {"endless short lines", repeated("state\n", script::kMaxScriptLines + 1),
         std::to_string(script::kMaxScriptLines + 1) + ": the script is longer than " +
             std::to_string(script::kMaxScriptLines) + " lines"},
        {"long lines past the bytes",
         repeated(comment, script::kMaxScriptBytes / comment.size() + 1),
         std::to_string(script::kMaxScriptBytes / comment.size() + 1) +
             ": the script is longer than " + std::to_string(script::kMaxScriptBytes) + " bytes"},
    };
    for (const Case &c : cases) {
        err_.str("");
        started_ = false;
        const fs::path file = write("long.txt", c.text);
        EXPECT_EQ(run(file), script::kExitBadUsage) << c.what;
        EXPECT_FALSE(started_) << c.what;
        EXPECT_EQ(err_.str(), file.string() + ":" + c.message + "\n") << c.what;
        EXPECT_EQ(out_.str(), "") << c.what << ": no state line ran";
    }
    // At the bounds a script runs.
    const fs::path longest = write("longest.txt", repeated("state\n", script::kMaxScriptLines));
    // Exactly the greatest number of lines is accepted, so the line bound is inclusive. started_
    // is still false from the last refused case, so the check after this belongs to this run.
    EXPECT_EQ(run(longest), script::kExitOk);
    EXPECT_TRUE(started_);
}

TEST_F(ScriptFile, AnEndlessDeviceIsRefusedWithoutReadingItWhole) {
    // The device never reports an end, so a reader without a bound would hang here. Its bytes
    // differ each time, so only the path in the message can be checked.
    EXPECT_EQ(run("/dev/urandom"), script::kExitBadUsage);
    EXPECT_FALSE(started_);
    EXPECT_NE(err_.str().find("/dev/urandom:"), std::string::npos) << err_.str();
}

TEST_F(ScriptFile, AByteOrderMarkAtTheStartIsSkipped) {
    EXPECT_EQ(run(write("bom.txt", "\xEF\xBB\xBFstate\n")), script::kExitOk) << err_.str();
    EXPECT_EQ(err_.str(), "");
    EXPECT_NE(out_.str().find("\"running\":"), std::string::npos) << out_.str();
    // Elsewhere it is no part of a command.
    EXPECT_EQ(run(write("late.txt", "state\n\xEF\xBB\xBFstate\n")), script::kExitBadUsage);
}

TEST_F(ScriptFile, TheScriptsControlBytesAreShownEscapedInMessages) {
    struct Case {
        const char *what;
        std::string text;
        std::string shown;
    };
    // The C1 case is split into two literals because a hex escape takes every hex digit that
    // follows: joined, \x9b31 would be read as one number.
    const Case cases[] = {
        {"a retitling escape as a command", "\x1b]0;pwned\x07\n", "'\\x1b]0;pwned\\x07'"},
        {"a C1 control in a file's name",
         "dump \xc2\x9b"
         "31m/no/such/folder\n",
         "\\xc2\\x9b31m"},
        {"bytes that are not UTF-8", "\xff\xfe\n", "'\\xff\\xfe'"},
        {"a DEL in a command", "moov\x7f 1 2\n", "'moov\\x7f'"},
        {"a DEL and a C0 control in a key's name", "key a\x7f\x01\n", "'a\\x7f\\x01'"},
        {"a DEL alone", "\x7f\n", "'\\x7f'"},
    };
    for (const Case &c : cases) {
        err_.str("");
        run(write("hostile.txt", c.text));
        const std::string said = err_.str();
        EXPECT_NE(said.find(c.shown), std::string::npos) << c.what << ": " << said;
        for (const char byte : said) {
            const auto u = static_cast<unsigned char>(byte);
            // Only 0x20 to 0x7e and the newline may appear. The unsigned copy matters where char
            // is signed, since 0x9b would be negative there, and the cast to int keeps a failure
            // report from printing the raw byte itself.
            EXPECT_TRUE((u >= 0x20 && u != 0x7f && u < 0x80) || byte == '\n')
                << c.what << ": a raw byte " << static_cast<int>(u);
        }
    }
}

} // namespace
