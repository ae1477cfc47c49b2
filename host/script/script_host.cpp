// host/script/script_host.cpp — reading a script file and running the program against it.
#include "host/script/script_host.h"

#include "host/script/runner.h"
#include "pc/machine.h"

#include <fstream>
#include <ostream>
#include <string>

namespace script {

namespace {

// Reads the script line by line into `text`; a line over kMaxLineBytes (an endless input such as
// /dev/zero, or not a script at all) is refused there and then, never loaded whole. Empty on
// success, else "LINE: what is wrong".
std::string read_script(std::istream &in, std::string &text) {
    std::streambuf &buffer = *in.rdbuf();
    int line = 1;
    std::size_t length = 0;
    for (int c = buffer.sbumpc(); c != std::char_traits<char>::eof(); c = buffer.sbumpc()) {
        text.push_back(static_cast<char>(c));
        if (c == '\n') {
            ++line;
            length = 0;
        } else if (++length > kMaxLineBytes) {
            return std::to_string(line) + ": a line longer than " + std::to_string(kMaxLineBytes) +
                   " bytes";
        }
    }
    return {};
}

} // namespace

int run_script_file(const std::filesystem::path &file, const std::function<void()> &entry,
                    std::ostream &out, std::ostream &err, const preview::Picture *picture,
                    const ProgramPalette &palette) {
    std::error_code ignored;
    std::ifstream in(file, std::ios::binary);
    if (!in || std::filesystem::is_directory(file, ignored)) {
        err << "hue13: cannot read the script " << file.string() << '\n';
        return kExitBadUsage;
    }
    std::string text;
    if (std::string error = read_script(in, text); !error.empty()) {
        err << file.string() << ':' << error << '\n';
        return kExitBadUsage;
    }
    if (in.bad()) {
        err << "hue13: cannot read the script " << file.string() << '\n';
        return kExitBadUsage;
    }
    Runner runner(file.string(), out, err);
    if (picture != nullptr) {
        runner.set_picture(*picture);
    }
    runner.set_program_palette(palette.set, palette.selected);
    if (std::string error = runner.add_script(text); !error.empty()) {
        err << error << '\n';
        return kExitBadUsage;
    }
    pc::machine().power_on();
    return runner.run(entry);
}

} // namespace script
