// tools/palconv/progress_line.h — how far a long job is, on one line of a terminal.
//
// `palconv quantise` of a large picture takes seconds; on a terminal its standard error shows
// "palconv: quantising  42% [########            ]", the line rewritten in place as the work goes
// on and wiped when it ends, so what follows starts on a clean line. Into a pipe or a file nothing
// is written: a log keeps only the messages.
#pragma once

#include <string>

namespace palconv_tool {

// The line for `percent` (0..100), without the carriage return before it.
std::string progress_text(int percent);

class ProgressLine {
  public:
    // Shows on the descriptor `fd` when it is a terminal.
    explicit ProgressLine(int fd);
    ~ProgressLine() { clear(); }
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    bool shows() const { return terminal_; }
    // Rewrites the line when the percentage changed.
    void show(int percent);
    // Wipes the line, if one was shown.
    void clear();

  private:
    void write_all(const std::string &text) const;

    int fd_;
    bool terminal_;
    int shown_ = -1;
    std::size_t width_ = 0; // of the line now shown
};

} // namespace palconv_tool
