// tests/palconv/scratch.cpp — scratch folders, whole files and palconv runs for the tests.
#include "palconv/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace palconv_test {
namespace {

// Gives the tests their files and their runs of the program: whole files in and out, sorted folder
// listings, and a shell command whose output is caught in files. The text functions go through the
// byte ones, which open files in binary mode, so line ends reach a test unchanged. run_palconv()
// quotes every word, runs the command, and reads both outputs back before it removes them.
std::string shell_quoted(const std::string &word) {
    std::string quoted = "'";
    for (char c : word) {
        // Between single quotes the shell takes everything literally except the quote itself, so
        // that one closes the string, adds an escaped quote and opens it again: it's becomes
        // 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

std::vector<std::string> ScratchDir::names() const {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(path())) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no fixed order; sorted, they can be compared with a
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

std::filesystem::path fixture(const std::string &name) {
    return std::filesystem::path(HUE13_SOURCE_DIR) / "tests" / "palconv" / "fixtures" / name;
}

std::vector<uint8_t> read_bytes(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as no bytes, with no error raised.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string read_text(const std::filesystem::path &file) {
    const std::vector<uint8_t> bytes = read_bytes(file);
    return {bytes.begin(), bytes.end()};
}

void write_bytes(const std::filesystem::path &file, const std::vector<uint8_t> &bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void write_text(const std::filesystem::path &file, const std::string &text) {
    write_bytes(file, {text.begin(), text.end()});
}

Run run_palconv(const std::filesystem::path &dir, const std::vector<std::string> &arguments,
                const std::string &input) {
    // Beside the folder, so that the folder holds only what palconv left.
    const std::filesystem::path out_file = dir.parent_path() / (dir.filename().string() + ".out");
    const std::filesystem::path err_file = dir.parent_path() / (dir.filename().string() + ".err");
    // The cd happens in the shell, so the test process stays in its own folder. Relative arguments
    // and the input file are found in dir, and a failed cd keeps the program from running.
    std::string command = "cd " + shell_quoted(dir.string()) + " && " +
                          shell_quoted(std::string(HUE13_BINARY_DIR) + "/palconv");
    for (const std::string &argument : arguments) {
        command += " " + shell_quoted(argument);
    }
    if (!input.empty()) {
        command += " <" + shell_quoted(input);
    }
    command += " >" + shell_quoted(out_file.string()) + " 2>" + shell_quoted(err_file.string());
    const int raw = std::system(command.c_str());
    Run run;
    // std::system returns a wait status, not an exit code; -1 stands for a shell that could not be
    // started or did not exit normally.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read_text(out_file);
    run.err = read_text(err_file);
    std::filesystem::remove(out_file);
    std::filesystem::remove(err_file);
    return run;
}

} // namespace palconv_test
