// palette/text_lines.h — the line-by-line reading shared by the text palette formats.
//
// A file is split at LF; a CR before the LF (CRLF files) and trailing blanks are dropped, and a
// UTF-8 byte-order mark before the first line is skipped. Errors name the file and the line as
// "FILE:LINE: what is wrong".
#pragma once

#include "palette/palette.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace palconv {

struct TextLine {
    int number = 0; // 1 for the first line
    std::string_view text;
};

// The lines of `bytes` one at a time, each without its line end or trailing blanks; the views
// point into bytes. Read as they are asked for, so a file of millions of blank lines costs no
// memory beyond its own bytes.
class LineReader {
  public:
    explicit LineReader(std::span<const uint8_t> bytes);
    // The next line; nothing after the last.
    std::optional<TextLine> next();

  private:
    std::string_view rest_;
    int number_ = 0;
};

// `text` without blanks (spaces, tabs) at either end.
std::string_view trim(std::string_view text);

// The blank-separated words of `text`.
std::vector<std::string_view> split_words(std::string_view text);

// "FILE:LINE: message".
std::string line_error(const std::string &file, int line, const std::string &message);

// Reads a decimal component 0..255 into `value`; on failure returns the error for the line,
// naming the component (`what`, e.g. "red") and what was found.
std::string parse_component(std::string_view word, const char *what, const std::string &file,
                            int line, uint8_t &value);

// Reads the first three words as red, green and blue.
std::string parse_rgb(std::span<const std::string_view> words, const std::string &file, int line,
                      Rgb &colour);

// Reads exactly `digits` hexadecimal digits; false when `text` is anything else.
bool parse_hex(std::string_view text, std::size_t digits, uint32_t &value);

// Writes `lines` each followed by `line_end`.
std::vector<uint8_t> join_lines(std::span<const std::string> lines, std::string_view line_end);

} // namespace palconv
