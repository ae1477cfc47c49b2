// palette/paintnet.cpp — reading and writing Paint.NET palettes.
#include "palette/paintnet.h"

#include "palette/text_lines.h"

#include <array>
#include <cstdio>

namespace palconv {
namespace {

// The reader and the shape below both take their comment mark from here, so they agree on which
// lines hold no colour.
constexpr std::array<std::string_view, 1> kNotColours = {";"};

} // namespace

// header_lines, count_line and counted keep their defaults: colours may start on the first line,
// and no line states their number.
const ListShape kPaintNetList{.not_colours = kNotColours, .words = ColourWords::alpha_hex};

files::Outcome decode_paintnet(std::span<const uint8_t> bytes, const std::string &file,
                               Palette &out) {
    std::vector<Rgb> found;
    LineReader lines(bytes);
    while (const std::optional<TextLine> line = lines.next()) {
        const std::string_view text = trim(line->text);
        if (text.empty() || text.starts_with(kNotColours[0])) {
            continue;
        }
        uint32_t argb = 0;
        // The first line that does not parse ends the reading with its number in the message, and
        // `out` stays untouched.
        if (!parse_hex(text, 8, argb)) {
            return line_error(file, line->number,
                              "expected AARRGGBB, eight hexadecimal digits, not '" +
                                  std::string(text.substr(0, 20)) + "'");
        }
        // FFFF8000 gives 255, 128, 0: the shifts drop the lower bytes, the mask the higher ones,
        // and the alpha in the top byte is ignored.
        found.push_back({static_cast<uint8_t>(argb >> 16 & 0xFF),
                         static_cast<uint8_t>(argb >> 8 & 0xFF),
                         static_cast<uint8_t>(argb & 0xFF)});
    }
    return take_colours(found, file, out);
}

std::vector<uint8_t> encode_paintnet(const Palette &palette) {
    // Both lines begin with the semicolon that decode_paintnet skips, so they are not read back as
    // colours.
    std::vector<std::string> lines = {"; Paint.NET palette",
                                      "; one colour a line, AARRGGBB in hexadecimal"};
    for (const Rgb &c : palette.used()) {
        char line[16];
        std::snprintf(line, sizeof line, "FF%02X%02X%02X", c.r, c.g, c.b);
        lines.emplace_back(line);
    }
    return join_lines(lines, "\r\n");
}

} // namespace palconv
