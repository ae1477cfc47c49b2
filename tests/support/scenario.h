// tests/support/scenario.h — end-to-end runs of the real binary in a folder of their own.
//
// A Scenario makes a fresh temporary folder, copies the start-up files from the build's data
// folder into it (all, or all but some), and runs `hue13` there: on a script written by the test
// or with any arguments. It captures the exit status, standard output and standard error, and
// reads back dump files split into display memory and colour registers. The folder is removed
// when the Scenario goes.
#pragma once

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace test {

inline constexpr std::string_view kStartupFiles[] = {"6x6.blf", "MORWA.MNU", "BUTTON.PIC"};

struct RunResult {
    int status = -1; // the exit status; -1 when the process did not exit normally
    std::string out, err;
};

struct Dump {
    std::vector<uint8_t> screen; // 64,000 bytes of display memory
    std::vector<uint8_t> dac;    // 768 six-bit register values
    uint8_t pixel(int x, int y) const { return screen.at(static_cast<std::size_t>(y * 320 + x)); }
};

class Scenario {
  public:
    static std::filesystem::path binary() {
        return std::filesystem::path(HUE13_BINARY_DIR) / "hue13";
    }
    static std::filesystem::path data_folder() {
        return std::filesystem::path(HUE13_BINARY_DIR) / "data";
    }

    // A folder with the start-up files, except those named in `leave_out`.
    explicit Scenario(std::initializer_list<std::string_view> leave_out = {}) {
        folder_ = root_ / "work";
        std::filesystem::create_directory(folder_);
        for (std::string_view name : kStartupFiles) {
            bool wanted = true;
            for (std::string_view left : leave_out) {
                wanted = wanted && left != name;
            }
            if (!wanted) {
                continue;
            }
            std::error_code error;
            std::filesystem::copy_file(data_folder() / name, folder_ / name, error);
            if (error) {
                ADD_FAILURE() << "cannot copy " << (data_folder() / name) << ": "
                              << error.message();
            }
        }
    }

    // A copy of the built binary with no data folder beside it: a hue13 with its start-up files
    // installed nowhere.
    std::filesystem::path lone_binary() const {
        const std::filesystem::path lone = root_ / "hue13";
        std::error_code error;
        if (!std::filesystem::exists(lone)) {
            std::filesystem::copy_file(binary(), lone, error);
        }
        if (error) {
            ADD_FAILURE() << "cannot copy " << binary() << ": " << error.message();
        }
        return lone;
    }

    // The folder the binary runs in, and the one it is in (where a test may make others).
    const std::filesystem::path &folder() const { return folder_; }
    const std::filesystem::path &root() const { return root_.path(); }
    std::filesystem::path path(const std::string &name) const { return folder_ / name; }

    void write_file(const std::string &name, const std::string &text) const {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    std::string read_file(const std::string &name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string &name) const { return std::filesystem::exists(folder_ / name); }

    // Writes `script` as `name` in the folder and runs `hue13 --script name` there.
    RunResult run_script(const std::string &script, const std::string &name = "script.txt") const {
        write_file(name, script);
        return run({"--script", name});
    }

    // Runs `program` (the built hue13 unless given) with `args` in the folder.
    RunResult run(const std::vector<std::string> &args,
                  const std::filesystem::path &program = binary()) const {
        return run_in(folder_, args, program);
    }

    // Runs `program` with `args` in `where`, a folder the test made (beside the folder, in
    // root()).
    RunResult run_in(const std::filesystem::path &where, const std::vector<std::string> &args,
                     const std::filesystem::path &program = binary()) const {
        RunResult result;
        const std::string out_file = (root_ / "stdout").string();
        const std::string err_file = (root_ / "stderr").string();
        std::vector<std::string> words{program.string()};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        const std::string folder = where.string();

        const pid_t child = ::fork();
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            return result;
        }
        if (child == 0) {
            // Only async-signal-safe calls between fork and exec.
            const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || ::chdir(folder.c_str()) != 0 || ::dup2(out, 1) < 0 ||
                ::dup2(err, 2) < 0) {
                ::_exit(127);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
            if (errno != EINTR) {
                ADD_FAILURE() << "waitpid failed";
                return result;
            }
        }
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = slurp(out_file);
        result.err = slurp(err_file);
        return result;
    }

    // Installs the build into `prefix` as `cmake --install` does; "" or what went wrong. The
    // build's install script writes its list of installed files into the build folder, which a
    // test must not touch: a copy of the script writes it beside the Scenario's folder instead.
    std::string install(const std::filesystem::path &prefix) const {
        const std::string build = HUE13_BINARY_DIR;
        std::string script = slurp(build + "/cmake_install.cmake");
        const std::string manifest = "file(WRITE \"" + build + "/${CMAKE_INSTALL_MANIFEST}\"";
        const std::size_t at = script.find(manifest);
        if (at == std::string::npos || script.find(manifest, at + 1) != std::string::npos) {
            return "the install script does not write its manifest as expected";
        }
        script.replace(at, manifest.size(),
                       "file(WRITE \"" + root_.path().string() + "/${CMAKE_INSTALL_MANIFEST}\"");
        std::ofstream(root_ / "install.cmake", std::ios::binary) << script;
        const std::string log = (root_ / "install.log").string();
        const std::string command = "cmake -DCMAKE_INSTALL_PREFIX='" + prefix.string() + "' -P '" +
                                    (root_ / "install.cmake").string() + "' >'" + log + "' 2>&1";
        if (std::system(command.c_str()) != 0) {
            return command + ": " + slurp(log);
        }
        return "";
    }

    // A dump file of the folder, split; empty parts (and a test failure) when its size is wrong.
    Dump read_dump(const std::string &name) const {
        const std::string bytes = read_file(name);
        Dump dump;
        if (bytes.size() != 64000 + 768) {
            ADD_FAILURE() << name << " holds " << bytes.size() << " bytes, not 64768";
            return dump;
        }
        dump.screen.assign(bytes.begin(), bytes.begin() + 64000);
        dump.dac.assign(bytes.begin() + 64000, bytes.end());
        return dump;
    }

  private:
    static std::string slurp(const std::string &file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TempFolder root_{"scenario"};
    std::filesystem::path folder_;
};

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace test
