// tools/source_text.h — the text sources of the start-up files, read line by line.
//
// The glyph sheet and the picture source share their line rules: trailing blanks and carriage
// returns do not count, a line whose first character is ';' is a comment, and every message
// about a line names the file and the line number as "NAME:LINE: what is wrong".
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace tools {

struct SourceLine {
    int number = 0;   // 1 for the first line of the file
    std::string text; // without its line end and trailing blanks
};

class SourceText {
  public:
    SourceText(std::istream &in, std::string name);

    const std::string &name() const { return name_; }
    const std::vector<SourceLine> &lines() const { return lines_; }
    // The number of the last line (1 for an empty file), for messages about what the file
    // lacks at its end.
    int last_line() const { return last_line_ > 0 ? last_line_ : 1; }

    std::string error(int line, const std::string &message) const;

  private:
    std::string name_;
    std::vector<SourceLine> lines_;
    int last_line_ = 0;
};

// Blank or a comment: skipped between entries.
bool is_filler(const std::string &text);

// The blank-separated words of a line.
std::vector<std::string> words(const std::string &text);

// A decimal number of at most three digits from 0 to `max`, or -1.
int parse_small_number(const std::string &word, int max);

} // namespace tools
