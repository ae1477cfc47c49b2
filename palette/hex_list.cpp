// palette/hex_list.cpp — reading and writing hex lists.
#include "palette/hex_list.h"

#include "palette/text_lines.h"

#include <cstdio>

namespace palconv {

// No prefixes are set aside here: a line starting with # counts as a colour, as it does in
// decode_hex.
const ListShape kHexList{.words = ColourWords::hex};

files::Outcome decode_hex(std::span<const uint8_t> bytes, const std::string &file, Palette &out) {
    std::vector<Rgb> found;
    LineReader lines(bytes);
    while (const std::optional<TextLine> line = lines.next()) {
        std::string_view text = trim(line->text);
        if (text.empty()) {
            continue;
        }
        // The # belongs to the colour and starts no comment, so a line such as "# reds" is
        // refused.
        if (text.starts_with('#')) {
            text.remove_prefix(1);
        }
        uint32_t rgb = 0;
        if (!parse_hex(text, 6, rgb)) {
            // Quotes the line with its # still on, cut to 20 characters to keep the message short.
            return line_error(file, line->number,
                              "expected RRGGBB, six hexadecimal digits, not '" +
                                  std::string(trim(line->text).substr(0, 20)) + "'");
        }
        // Red is the top byte: FF8000 gives 255, 128, 0.
        found.push_back({static_cast<uint8_t>(rgb >> 16 & 0xFF),
                         static_cast<uint8_t>(rgb >> 8 & 0xFF), static_cast<uint8_t>(rgb & 0xFF)});
    }
    // A list with no colours gets this far too; take_colours has the say on it.
    return take_colours(found, file, out);
}

std::vector<uint8_t> encode_hex(const Palette &palette) {
    std::vector<std::string> lines;
    for (const Rgb &c : palette.used()) {
        char line[8];
        std::snprintf(line, sizeof line, "%02x%02x%02x", c.r, c.g, c.b);
        lines.emplace_back(line);
    }
    return join_lines(lines, "\n");
}

} // namespace palconv
