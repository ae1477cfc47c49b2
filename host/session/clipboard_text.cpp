// host/session/clipboard_text.cpp — the clipboard's colours, written and read.
#include "host/session/clipboard_text.h"

#include "palette/palette.h"
#include "text/words.h"

#include <cctype>
#include <cstdio>
#include <optional>

namespace session {
namespace {

// A line of six hex digits, with or without "#" before them.
std::optional<palconv::Rgb6> hex_line(std::string_view line) {
    // The sign is dropped first, so "#FF8000" and "FF8000" both come to the length test as six
    // characters.
    if (!line.empty() && line.front() == '#') {
        line.remove_prefix(1);
    }
    if (line.size() != 6) {
        return std::nullopt;
    }
    for (const char c : line) {
        // The cast keeps a byte above 127 from reaching isxdigit as a negative number, for which
        // its result is undefined.
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0) {
            return std::nullopt;
        }
    }
    // The sign goes back on, so parse_colour gets one form whichever way the line was written.
    return palconv::parse_colour("#" + std::string(line));
}

} // namespace

std::string colour_text(const palconv::Rgb6 &colour) {
    // "#RRGGBB" and its closing zero fill the eight bytes exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", unsigned{palconv::to_8bit(colour[0])},
                  unsigned{palconv::to_8bit(colour[1])}, unsigned{palconv::to_8bit(colour[2])});
    return text;
}

std::string range_text(std::span<const uint8_t, pc::kDacBytes> registers, palconv::Ends ends) {
    std::string text;
    for (int entry = ends.low(); entry <= ends.high(); ++entry) {
        // Three registers an entry: entry 20 starts at register 60.
        const auto at = static_cast<std::size_t>(3 * entry);
        text += colour_text({registers[at], registers[at + 1], registers[at + 2]}) + "\n";
    }
    return text;
}

std::optional<Pasted> parse_pasted(std::string_view text, std::string &why) {
    why.clear();
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // Either character ends a line, so "\r\n" leaves an empty piece between the two, which is
        // passed over like a blank line.
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text::trim(text.substr(0, end));
        if (!line.empty()) {
            lines.push_back(line);
        }
        // Without a further line end the whole rest goes, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    if (lines.size() == 1) {
        const std::optional<palconv::Rgb6> colour =
            hex_line(lines[0]) ? hex_line(lines[0]) : palconv::parse_colour(lines[0]);
        if (colour) {
            return Pasted{{*colour}, false};
        }
    } else if (lines.size() > 1) {
        Pasted pasted{{}, true};
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const std::optional<palconv::Rgb6> colour = hex_line(lines[n]);
            // One bad line refuses the whole paste; the colours read before it are dropped.
            if (!colour) {
                why = "the clipboard's line " + std::to_string(n + 1) + " is no #RRGGBB";
                return std::nullopt;
            }
            pasted.colours.push_back(*colour);
        }
        return pasted;
    }
    why = "the clipboard holds no colour: #RRGGBB, RRGGBB, R G B (0..63) or hex lines";
    return std::nullopt;
}

} // namespace session
