// tools/source_text.cpp — the text sources of the start-up files, read line by line.
#include "tools/source_text.h"

#include "text/words.h"

namespace tools {
namespace {

// A source's words are split at white space of any kind.
constexpr std::string_view kSourceBlanks = " \t\n\r\f\v";

} // namespace

// Reads the stream to its end at once. Blank and comment lines are stored too, so callers filter
// them with is_filler.
SourceText::SourceText(std::istream &in, std::string name) : name_(std::move(name)) {
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        const std::size_t end = text.find_last_not_of(" \t\r");
        // For "ab \r" end is 1 and the erase starts at 2; a line of blanks alone gives npos and
        // becomes empty.
        text.erase(end == std::string::npos ? 0 : end + 1);
        lines_.push_back({number, text});
    }
    last_line_ = number;
}

std::string SourceText::error(int line, const std::string &message) const {
    return name_ + ":" + std::to_string(line) + ": " + message;
}

bool is_filler(const std::string &text) {
    return text.empty() || text.front() == ';';
}

std::vector<std::string> words(const std::string &text) {
    std::vector<std::string> result;
    for (const std::string_view word : text::split_words(text, kSourceBlanks)) {
        result.emplace_back(word);
    }
    return result;
}

int parse_small_number(const std::string &word, int max) {
    // Three digits cap the value at 999, so it can't overflow. "007" gives 7, but "0255" is
    // refused for its length.
    if (word.empty() || word.size() > 3) {
        return -1;
    }
    int value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    // With max 255, "300" passes the digit loop and is turned down here.
    return value <= max ? value : -1;
}

} // namespace tools
