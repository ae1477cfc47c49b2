// A bad command line quotes what was typed: palconv's and hue13's usage messages show its
// control bytes escaped, as every other message does.
#include "palconv/scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using palconv_test::ScratchDir;

// The standard error and status of `program` run with `arguments` as they stand.
std::pair<std::string, int> errors_of(const ScratchDir &dir, const std::string &program,
                                      std::vector<std::string> arguments) {
    const std::string err_file = (dir / "err").string();
    const pid_t child = ::fork();
    if (child == 0) {
        const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, 2);
        std::vector<char *> argv{const_cast<char *>(program.c_str())};
        for (std::string &argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::string said = palconv_test::read_text(err_file);
    std::remove(err_file.c_str());
    return {said, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(EscapedUsage, ABadArgumentsControlBytesAreShownEscaped) {
    ScratchDir dir;
    const std::string bin = HUE13_BINARY_DIR;
    for (const std::string &program : {bin + "/palconv", bin + "/hue13"}) {
        const auto [said, status] = errors_of(dir, program, {"--\x1b]0;pwned\x07", "x", "y"});
        EXPECT_EQ(status, 2) << program << ": " << said;
        EXPECT_NE(said.find("\\x1b]0;pwned\\x07"), std::string::npos) << program << ": " << said;
        for (const char c : said) {
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F))
                << program << ": byte " << int(byte);
        }
    }
}

} // namespace
