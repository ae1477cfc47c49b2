// host/script/script_host.cpp — reading a script file and running the program against it.
#include "host/script/script_host.h"

#include "files/printable.h"
#include "host/script/runner.h"
#include "pc/machine.h"

#include <fstream>
#include <ostream>
#include <string>

namespace script {

namespace {

// Reads the script line by line into `text`, within its bounds: a line over kMaxLineBytes, or a
// script over kMaxScriptLines or kMaxScriptBytes (an endless input such as /dev/zero or a pipe
// that never ends, or not a script at all), is refused there and then, never loaded whole. Empty
// on success, else "LINE: what is wrong".
std::string read_script(std::istream &in, std::string &text) {
    std::streambuf &buffer = *in.rdbuf();
    std::size_t line = 1;
    std::size_t length = 0;
    for (int c = buffer.sbumpc(); c != std::char_traits<char>::eof(); c = buffer.sbumpc()) {
        text.push_back(static_cast<char>(c));
        if (text.size() > kMaxScriptBytes) {
            return std::to_string(line) + ": the script is longer than " +
                   std::to_string(kMaxScriptBytes) + " bytes";
        }
        if (c != '\n' && ++length > kMaxLineBytes) {
            return std::to_string(line) + ": a line longer than " + std::to_string(kMaxLineBytes) +
                   " bytes";
        }
        if (c == '\n') {
            length = 0;
            if (++line > kMaxScriptLines && buffer.sgetc() != std::char_traits<char>::eof()) {
                return std::to_string(line) + ": the script is longer than " +
                       std::to_string(kMaxScriptLines) + " lines";
            }
        }
    }
    // A byte-order mark, as some editors save UTF-8, is not part of the first command.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return {};
}

} // namespace

int run_script_file(const std::filesystem::path &file, const std::function<void()> &entry,
                    std::ostream &out, std::ostream &err, const preview::Picture *picture,
                    session::Bridge bridge, const std::filesystem::path &picture_file,
                    const std::filesystem::path &start_file) {
    std::error_code ignored;
    std::ifstream in(file, std::ios::binary);
    if (!in || std::filesystem::is_directory(file, ignored)) {
        err << "hue13: cannot read the script " << files::printable(file.string()) << '\n';
        return kExitBadUsage;
    }
    std::string text;
    if (std::string error = read_script(in, text); !error.empty()) {
        err << files::printable(file.string() + ':' + error) << '\n';
        return kExitBadUsage;
    }
    if (in.bad()) {
        err << "hue13: cannot read the script " << files::printable(file.string()) << '\n';
        return kExitBadUsage;
    }
    Runner runner(file.string(), out, err, std::move(bridge), start_file);
    if (picture != nullptr) {
        runner.set_picture(*picture, picture_file);
    }
    if (std::string error = runner.add_script(text); !error.empty()) {
        err << files::printable(error) << '\n';
        return kExitBadUsage;
    }
    pc::machine().power_on();
    return runner.run(entry);
}

} // namespace script
