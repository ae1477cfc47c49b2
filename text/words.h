// text/words.h — blanks trimmed and words split, for every line of text hue13 reads.
//
// A script line, a palette text's line and a start-up file's source line are all words between
// blanks. What counts as a blank is each reader's own: a script's words are split at spaces and
// tabs only (kBlanks), so `type` keeps any other character it is given; a palette text, which
// other programs write, also at carriage returns, form feeds and vertical tabs (kTextBlanks).
#pragma once

#include <string_view>
#include <vector>

namespace text {

inline constexpr std::string_view kBlanks = " \t";
inline constexpr std::string_view kTextBlanks = " \t\r\f\v";

constexpr bool is_blank(char c, std::string_view blanks = kBlanks) {
    return blanks.find(c) != std::string_view::npos;
}

// `text` without blanks at either end.
constexpr std::string_view trim(std::string_view text, std::string_view blanks = kBlanks) {
    while (!text.empty() && is_blank(text.front(), blanks)) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back(), blanks)) {
        text.remove_suffix(1);
    }
    return text;
}

// The words of `text`, in order: the runs of characters that are not blanks.
inline std::vector<std::string_view> split_words(std::string_view text,
                                                 std::string_view blanks = kBlanks) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i], blanks)) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !is_blank(text[i], blanks)) {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

} // namespace text
