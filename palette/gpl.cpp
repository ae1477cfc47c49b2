// palette/gpl.cpp — reading and writing GIMP palettes.
#include "palette/gpl.h"

#include "palette/text_lines.h"

#include <array>
#include <cstdio>

namespace palconv {
namespace {

constexpr std::string_view kMagic = "GIMP Palette";
constexpr std::string_view kName = "Name:";
constexpr std::string_view kColumns = "Columns:";
constexpr std::string_view kComment = "#";
// These prefixes must agree with the lines decode_gpl passes over. The keeping writer counts
// colour lines by them, and encode_lines_over returns nothing when its count differs from the
// decoded one.
constexpr std::array<std::string_view, 3> kNotColours = {kComment, kName, kColumns};

} // namespace

// The one header line keeps the magic from being taken for a colour, since no prefix covers it.
// `columns` right-aligns a changed number in its old room, and `names` gives an added colour its
// "Index N".
const ListShape kGimpList{
    .header_lines = 1, .not_colours = kNotColours, .columns = true, .names = true};

files::Outcome decode_gpl(std::span<const uint8_t> bytes, const std::string &file, Palette &out) {
    LineReader lines(bytes);
    const std::optional<TextLine> first = lines.next();
    // An empty file has no first line and gets the same message as a wrong one.
    if (!first || trim(first->text) != kMagic) {
        return line_error(file, 1, "not a GIMP palette (the first line is not GIMP Palette)");
    }
    std::string name;
    std::vector<Rgb> found;
    while (const std::optional<TextLine> line = lines.next()) {
        const std::string_view text = trim(line->text);
        if (text.empty() || text.starts_with(kComment) || text.starts_with(kColumns)) {
            continue;
        }
        // Accepted on any later line; when there are several, the last one wins.
        if (text.starts_with(kName)) {
            name = trim(text.substr(kName.size()));
            continue;
        }
        const std::vector<std::string_view> words = split_words(text);
        // More than three words are fine, as a colour's name may follow its numbers; the name is
        // not kept in the palette.
        if (words.size() < 3) {
            return line_error(file, line->number, "expected R G B, three numbers 0..255");
        }
        Rgb c;
        if (std::string failed = parse_rgb(words, file, line->number, c); !failed.empty()) {
            return failed;
        }
        found.push_back(c);
    }
    // An Outcome tests true on success, so `!failed` is the failing branch.
    if (files::Outcome failed = take_colours(found, file, out); !failed) {
        return failed.why;
    }
    // Set only once the colours are accepted; a file without a Name: line clears any earlier name.
    out.name = name;
    return {};
}

std::vector<uint8_t> encode_gpl(const Palette &palette) {
    std::vector<std::string> lines = {std::string(kMagic),
                                      "Name: " + (palette.name.empty() ? "palconv" : palette.name),
                                      "Columns: 16", "#"};
    for (int i = 0; i < palette.count; ++i) {
        const Rgb &c = palette.colours[static_cast<std::size_t>(i)];
        // The longest line, "255 255 255", a tab and "Index 255", takes 21 characters and the
        // closing NUL.
        char line[40];
        std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d", c.r, c.g, c.b, i);
        lines.emplace_back(line);
    }
    return join_lines(lines, "\n");
}

} // namespace palconv
