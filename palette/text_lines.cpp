// palette/text_lines.cpp — splitting text palette files into lines and reading their numbers.
#include "palette/text_lines.h"

#include "text/words.h"

#include <charconv>

namespace palconv {
namespace {

// Cuts a text palette into numbered lines and turns their words into colour values. A LineReader
// walks the bytes once and hands out views, so the bytes must outlive both the reader and its
// lines. The decimal parsers return a message built by line_error, empty on success, and parse_rgb
// chains parse_component over three words.
bool is_blank(char c) {
    return text::is_blank(c, text::kTextBlanks);
}

// A word as it appears in a message: quoted, and cut when it is long.
std::string quoted(std::string_view word) {
    constexpr std::size_t kShown = 20;
    std::string text(word.substr(0, kShown));
    // A word of 20 bytes is shown whole; one of 21 loses its last byte to the dots.
    if (word.size() > kShown) {
        text += "...";
    }
    return "'" + text + "'";
}

} // namespace

LineReader::LineReader(std::span<const uint8_t> bytes)
    : rest_(reinterpret_cast<const char *>(bytes.data()), bytes.size()) {
    if (rest_.starts_with("\xEF\xBB\xBF")) {
        rest_.remove_prefix(3);
    }
}

std::optional<TextLine> LineReader::next() {
    // A final LF leaves rest_ empty, so it adds no blank line at the end.
    if (rest_.empty()) {
        return std::nullopt;
    }
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    while (!line.empty() && is_blank(line.back())) {
        line.remove_suffix(1);
    }
    // Blank lines are returned and counted too, so the numbers match the file.
    return TextLine{++number_, line};
}

std::string_view trim(std::string_view text) {
    return text::trim(text, text::kTextBlanks);
}

std::vector<std::string_view> split_words(std::string_view text) {
    return text::split_words(text, text::kTextBlanks);
}

std::string line_error(const std::string &file, int line, const std::string &message) {
    return file + ":" + std::to_string(line) + ": " + message;
}

std::string parse_component(std::string_view word, const char *what, const std::string &file,
                            int line, uint8_t &value) {
    long long number = 0;
    const char *first = word.data();
    const char *last = word.data() + word.size();
    const auto [end, error] = std::from_chars(first, last, number);
    // 300, -5 and a number too long for long long are read to their end and go on to the range
    // error; 12x stops early and +5 is not accepted by from_chars, so both are reported as not a
    // number.
    if (end != last || word.empty() ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        return line_error(file, line, std::string(what) + " " + quoted(word) + " is not a number");
    }
    if (error == std::errc::result_out_of_range || number < 0 || number > 255) {
        return line_error(file, line,
                          std::string(what) + " " + quoted(word) + " is out of range 0..255");
    }
    value = static_cast<uint8_t>(number);
    return {};
}

std::string parse_rgb(std::span<const std::string_view> words, const std::string &file, int line,
                      Rgb &colour) {
    // The caller must pass at least three words. A failure at blue leaves red and green already
    // stored in colour.
    std::string failed = parse_component(words[0], "red", file, line, colour.r);
    if (failed.empty()) {
        failed = parse_component(words[1], "green", file, line, colour.g);
    }
    if (failed.empty()) {
        failed = parse_component(words[2], "blue", file, line, colour.b);
    }
    return failed;
}

bool parse_hex(std::string_view text, std::size_t digits, uint32_t &value) {
    if (text.size() != digits) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Demanding that all digits are consumed refuses 12GG34, though value then already holds 0x12.
    return error == std::errc() && end == text.data() + text.size();
}

std::vector<uint8_t> join_lines(std::span<const std::string> lines, std::string_view line_end) {
    std::vector<uint8_t> bytes;
    for (const std::string &line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.insert(bytes.end(), line_end.begin(), line_end.end());
    }
    return bytes;
}

} // namespace palconv
