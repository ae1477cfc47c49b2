// host/frame/screenshot.cpp — Ctrl+F5: the screen saved as a PNG in the current folder.
#include "host/frame/screenshot.h"

#include "pc/machine.h"
#include "png/png_file.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace frame {
namespace {

constexpr int kLastNumber = 9999;

// The number of a file named hue13-NNNN.png (four digits), else 0.
int screenshot_number(std::string_view name) {
    // 14 is 6 for the prefix, 4 digits and 4 for the suffix, so substr(6, 4) below is exactly the
    // digits: hue13-0042.png gives 42.
    if (name.size() != 14 || !name.starts_with("hue13-") || !name.ends_with(".png")) {
        return 0;
    }
    int number = 0;
    for (const char digit : name.substr(6, 4)) {
        if (digit < '0' || digit > '9') {
            return 0;
        }
        number = number * 10 + (digit - '0');
    }
    return number;
}

} // namespace

std::filesystem::path next_screenshot_name(const std::filesystem::path &folder) {
    int highest = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // Gaps are not filled: with 0001 and 0007 there, the next is 0008. Other names count as 0
        // and leave the highest alone.
        highest = std::max(highest, screenshot_number(it->path().filename().string()));
    }
    // After 9999, %04d would print five digits, a name screenshot_number does not match, so an
    // empty path tells the caller that the numbers are used up.
    if (highest >= kLastNumber) {
        return {};
    }
    char name[32];
    std::snprintf(name, sizeof name, "hue13-%04d.png", highest + 1);
    return folder / name;
}

files::Outcome save_screenshot(const std::filesystem::path &folder, const pc::Machine &machine,
                               std::filesystem::path &saved) {
    const std::filesystem::path file = next_screenshot_name(folder);
    if (file.empty()) {
        return "no screenshot number left in " + folder.string();
    }
    files::Outcome written = png::write_indexed(
        file, png::screen_image(machine.video().pixels(), machine.dac().registers()));
    // `saved` keeps its old value when the write fails.
    if (written) {
        saved = file;
    }
    return written;
}

} // namespace frame
