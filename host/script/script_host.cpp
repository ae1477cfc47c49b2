// host/script/script_host.cpp — reading a script file and running the program against it.
#include "host/script/script_host.h"

#include "host/script/runner.h"
#include "pc/machine.h"

#include <fstream>
#include <ostream>
#include <sstream>

namespace script {

int run_script_file(const std::filesystem::path &file, const std::function<void()> &entry,
                    std::ostream &out, std::ostream &err, const preview::Picture *picture) {
    std::error_code ignored;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in && !std::filesystem::is_directory(file, ignored)) {
        text << in.rdbuf();
    } else {
        in.setstate(std::ios::failbit);
    }
    if (!in || in.bad()) {
        err << "hue13: cannot read the script " << file.string() << '\n';
        return kExitBadUsage;
    }
    Runner runner(file.string(), out, err);
    if (picture != nullptr) {
        runner.set_picture(*picture);
    }
    if (std::string error = runner.add_script(text.str()); !error.empty()) {
        err << error << '\n';
        return kExitBadUsage;
    }
    pc::machine().power_on();
    return runner.run(entry);
}

} // namespace script
