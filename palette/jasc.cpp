// palette/jasc.cpp — reading and writing JASC-PAL text.
#include "palette/jasc.h"

#include "palette/text_lines.h"

#include <algorithm>
#include <charconv>

namespace palconv {
namespace {

constexpr std::string_view kMagic = "JASC-PAL";
constexpr std::string_view kVersion = "0100";

} // namespace

// Lines count from 0 here, so count_line 2 is the third line. `counted` makes the keeping writer
// take the lines after the header as colours until the count is reached, whatever their text.
const ListShape kJascList{.header_lines = 3, .count_line = 2, .counted = true};

bool looks_like_jasc(std::span<const uint8_t> bytes) {
    // Only the first 64 bytes are searched, so a raw palette with no line ends is not scanned
    // whole. The min is needed because `first` must not ask for more bytes than the span has.
    const std::optional<TextLine> first =
        LineReader(bytes.first(std::min<std::size_t>(bytes.size(), 64))).next();
    return first && trim(first->text) == kMagic;
}

files::Outcome decode_jasc(std::span<const uint8_t> bytes, const std::string &file, Palette &out) {
    LineReader lines(bytes);
    const std::optional<TextLine> magic = lines.next();
    if (!magic || trim(magic->text) != kMagic) {
        return line_error(file, 1, "not a JASC-PAL file (the first line is not JASC-PAL)");
    }
    const std::optional<TextLine> version = lines.next();
    // Compared as text, not as a number, so "100" is refused.
    if (!version || trim(version->text) != kVersion) {
        return line_error(file, 2, "expected the version 0100");
    }
    const std::optional<TextLine> count_line = lines.next();
    if (!count_line) {
        return line_error(file, 3, "expected the number of colours");
    }
    const std::string_view count_text = trim(count_line->text);
    long long count = 0;
    // from_chars skips no leading blanks, hence the trim above. On overflow it leaves `count` at 0
    // and reports result_out_of_range.
    const auto [end, error] =
        std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
    // The number must fill the whole text: "16x" stops at the x and is refused. A number too large
    // for long long passes here, to be reported below as too many colours.
    if (count_text.empty() || end != count_text.data() + count_text.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        return line_error(
            file, 3, "the number of colours '" + std::string(count_text) + "' is not a number");
    }
    // Has to come before the test for less than 1, which would otherwise see the 0 left by an
    // overflow and say the file holds no colours.
    if (error == std::errc::result_out_of_range || count > kMaxColours) {
        return line_error(
            file, 3, "holds " + std::string(count_text) + " colours; a palette holds at most 256");
    }
    if (count < 1) {
        return line_error(file, 3, "holds no colours");
    }

    std::vector<Rgb> found;
    std::optional<TextLine> line;
    // The size is tested first, so no line is read once the count is reached; the next one is left
    // for the loop that looks for surplus colours.
    while (found.size() < static_cast<std::size_t>(count) && (line = lines.next())) {
        const std::vector<std::string_view> words = split_words(line->text);
        // Exactly three words: a colour name is refused, and so is a blank line among the colours,
        // which splits into none.
        if (words.size() != 3) {
            return line_error(file, line->number, "expected R G B, three numbers 0..255");
        }
        Rgb c;
        if (std::string failed = parse_rgb(words, file, line->number, c); !failed.empty()) {
            return failed;
        }
        found.push_back(c);
    }
    if (found.size() < static_cast<std::size_t>(count)) {
        return line_error(file, 3,
                          "gives " + std::to_string(count) + " colours; the file ends after " +
                              std::to_string(found.size()));
    }
    // Blank lines after the last colour are accepted; anything else contradicts the count.
    while ((line = lines.next())) {
        if (!trim(line->text).empty()) {
            return line_error(file, line->number,
                              "more colours than the " + std::to_string(count) +
                                  " its header gives");
        }
    }
    return take_colours(found, file, out);
}

std::vector<uint8_t> encode_jasc(const Palette &palette) {
    // The count written must equal the number of lines used() yields, or decode_jasc would refuse
    // the file.
    std::vector<std::string> lines = {std::string(kMagic), std::string(kVersion),
                                      std::to_string(palette.count)};
    for (const Rgb &c : palette.used()) {
        lines.push_back(std::to_string(c.r) + " " + std::to_string(c.g) + " " +
                        std::to_string(c.b));
    }
    return join_lines(lines, "\r\n");
}

} // namespace palconv
