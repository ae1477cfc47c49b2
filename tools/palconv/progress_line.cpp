// tools/palconv/progress_line.cpp — the progress line on a terminal (progress_line.h).
#include "tools/palconv/progress_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace palconv_tool {
namespace {

// Draws a job's progress as one terminal line that is overwritten in place. show() formats the
// percentage and remembers both it and the line's length, and clear() blanks that many characters.
// Both do nothing when the descriptor is not a terminal.
constexpr int kBarWidth = 20;

} // namespace

std::string progress_text(int percent) {
    percent = std::clamp(percent, 0, 100);
    std::string number = std::to_string(percent) + "%";
    // Pads the number to four characters, so 7% and 100% give lines of equal length and a rewrite
    // covers the old one; the clamp keeps the count from dropping below zero.
    number.insert(0, 4 - number.size(), ' ');
    const int filled = percent * kBarWidth / 100;
    return "palconv: quantising " + number + " [" +
           std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') + "]";
}

ProgressLine::ProgressLine(int fd) : fd_(fd), terminal_(isatty(fd) == 1) {}

void ProgressLine::show(int percent) {
    if (!terminal_ || percent == shown_) {
        return;
    }
    shown_ = percent;
    const std::string line = progress_text(percent);
    width_ = line.size();
    write_all("\r" + line);
}

void ProgressLine::clear() {
    if (!terminal_ || width_ == 0) {
        return;
    }
    write_all("\r" + std::string(width_, ' ') + "\r");
    width_ = 0;
    // Forgetting the percentage lets the same one be drawn again after a wipe.
    shown_ = -1;
}

void ProgressLine::write_all(const std::string &text) const {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd_, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return; // a terminal that went away: the line is only a comfort
        }
        done += static_cast<std::size_t>(wrote);
    }
}

} // namespace palconv_tool
