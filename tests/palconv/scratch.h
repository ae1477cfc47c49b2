// tests/palconv/scratch.h — a scratch folder for one test, files in and out, and palconv runs.
#pragma once

#include "support/temp_folder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace palconv_test {

// A fresh folder removed with everything in it when the test ends.
class ScratchDir {
  public:
    const std::filesystem::path &path() const { return folder_.path(); }
    std::filesystem::path operator/(const std::string &name) const { return folder_ / name; }
    // The names of the files in the folder, sorted.
    std::vector<std::string> names() const;

  private:
    test::TempFolder folder_{"palconv"};
};

std::filesystem::path fixture(const std::string &name);

std::vector<uint8_t> read_bytes(const std::filesystem::path &file);
std::string read_text(const std::filesystem::path &file);
void write_bytes(const std::filesystem::path &file, const std::vector<uint8_t> &bytes);
void write_text(const std::filesystem::path &file, const std::string &text);

struct Run {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built palconv with `arguments` (each quoted for the shell) in `dir`, standard input
// from the file `input` in `dir` when one is named.
Run run_palconv(const std::filesystem::path &dir, const std::vector<std::string> &arguments,
                const std::string &input = {});

} // namespace palconv_test
