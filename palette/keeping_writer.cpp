// palette/keeping_writer.cpp — a palette written over a model file, its unchanged lines as they
// were.
#include "palette/keeping_writer.h"

#include "palette/text_lines.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace palconv {
namespace {

constexpr std::size_t kActTable = 768;
constexpr std::size_t kActTrailer = 4;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// One line of a model as it stands (its end included) and where its text lies in it: without
// leading or trailing blanks, without the line end, and on the first line without a byte-order
// mark.
struct ModelLine {
    std::string_view whole;
    std::size_t text_begin = 0;
    std::size_t text_end = 0;

    std::string_view text() const { return whole.substr(text_begin, text_end - text_begin); }
    bool ended() const { return whole.ends_with('\n'); }
};

std::vector<ModelLine> model_lines(std::span<const uint8_t> bytes) {
    const std::string_view all(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    std::vector<ModelLine> lines;
    std::size_t at = 0;
    while (at < all.size()) {
        const std::size_t newline = all.find('\n', at);
        const std::size_t end = newline == std::string_view::npos ? all.size() : newline + 1;
        ModelLine line{all.substr(at, end - at)};
        std::size_t begin = 0;
        if (lines.empty() && line.whole.starts_with("\xEF\xBB\xBF")) {
            begin = 3;
        }
        std::size_t stop = line.whole.size();
        while (stop > begin && (line.whole[stop - 1] == '\n' || is_blank(line.whole[stop - 1]))) {
            --stop;
        }
        while (begin < stop && is_blank(line.whole[begin])) {
            ++begin;
        }
        line.text_begin = begin;
        line.text_end = stop;
        lines.push_back(line);
        at = end;
    }
    return lines;
}

// Which lines of a model hold its colours, in order, as the format's reader takes them.
std::vector<std::size_t> colour_lines(std::string_view format, std::span<const ModelLine> lines,
                                      std::size_t count) {
    std::vector<std::size_t> found;
    if (format == "jasc") {
        for (std::size_t at = 3; at < lines.size() && found.size() < count; ++at) {
            found.push_back(at);
        }
        return found;
    }
    for (std::size_t at = format == "gpl" ? 1 : 0; at < lines.size(); ++at) {
        const std::string_view text = lines[at].text();
        const bool skipped =
            text.empty() ||
            (format == "gpl" && (text.starts_with('#') || text.starts_with("Columns:") ||
                                 text.starts_with("Name:"))) ||
            (format == "paintnet" && text.starts_with(';'));
        if (!skipped) {
            found.push_back(at);
        }
    }
    return found;
}

// The text after the first three words of a line: a GIMP colour's name, with the blanks before it.
std::string_view after_three_words(std::string_view text) {
    std::size_t at = 0;
    for (int word = 0; word < 3; ++word) {
        while (at < text.size() && is_blank(text[at])) {
            ++at;
        }
        while (at < text.size() && !is_blank(text[at])) {
            ++at;
        }
    }
    return text.substr(at);
}

// Hexadecimal digits in the case `sample` uses, or `upper` when it has no letters.
std::string hex_digits(const Rgb &c, std::string_view sample, bool upper) {
    if (std::any_of(sample.begin(), sample.end(), [](char x) { return x >= 'A' && x <= 'F'; })) {
        upper = true;
    } else if (std::any_of(sample.begin(), sample.end(),
                           [](char x) { return x >= 'a' && x <= 'f'; })) {
        upper = false;
    }
    char digits[8];
    std::snprintf(digits, sizeof digits, upper ? "%02X%02X%02X" : "%02x%02x%02x", c.r, c.g, c.b);
    return digits;
}

// A colour's text in the format, modelled on `sample` (the colour line it replaces, or the last
// colour line of the model for a colour added); `index` names an added GIMP colour.
std::string colour_text(std::string_view format, const Rgb &c, std::string_view sample, bool added,
                        int index) {
    if (format == "gpl") {
        char numbers[16];
        std::snprintf(numbers, sizeof numbers, "%3d %3d %3d", c.r, c.g, c.b);
        return numbers + (added ? "\tIndex " + std::to_string(index)
                                : std::string(after_three_words(sample)));
    }
    if (format == "jasc") {
        return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
    }
    if (format == "hex") {
        const bool hash = sample.starts_with('#');
        return (hash ? "#" : "") + hex_digits(c, sample, false);
    }
    // Paint.NET: the alpha of the line replaced (or opaque, for a colour added) stays.
    const std::string alpha = added || sample.size() < 2 ? "FF" : std::string(sample.substr(0, 2));
    return alpha + hex_digits(c, sample.substr(std::min<std::size_t>(2, sample.size())), true);
}

std::vector<uint8_t> encode_text_over(const Format &format, const Palette &palette,
                                      std::span<const uint8_t> model, const Palette &before) {
    const std::vector<ModelLine> lines = model_lines(model);
    const std::vector<std::size_t> colours =
        colour_lines(format.name, lines, static_cast<std::size_t>(before.count));
    if (colours.size() != static_cast<std::size_t>(before.count)) {
        return {};
    }
    const std::size_t count = static_cast<std::size_t>(palette.count);
    std::string out;
    const std::size_t last_colour = colours.back();
    // The line end the model uses, for lines added after its last colour.
    std::string line_end = "\n";
    for (const ModelLine &line : lines) {
        if (line.ended()) {
            line_end = line.whole.ends_with("\r\n") ? "\r\n" : "\n";
            break;
        }
    }
    std::size_t next_colour = 0;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const ModelLine &line = lines[at];
        const bool is_colour = next_colour < colours.size() && colours[next_colour] == at;
        if (format.name == "jasc" && at == 2 && count != colours.size()) {
            out += line.whole.substr(0, line.text_begin);
            out += std::to_string(count);
            out += line.whole.substr(line.text_end);
        } else if (is_colour) {
            const std::size_t index = next_colour++;
            if (index >= count) {
                continue; // fewer colours than the model: its last lines go
            }
            const Rgb &now = palette.colours[index];
            const Rgb &was = before.colours[index];
            if (now.r == was.r && now.g == was.g && now.b == was.b) {
                out += line.whole;
            } else {
                out += line.whole.substr(0, line.text_begin);
                out += colour_text(format.name, now, line.text(), false, static_cast<int>(index));
                out += line.whole.substr(line.text_end);
            }
        } else {
            out += line.whole;
        }
        if (at == last_colour && count > colours.size()) {
            if (!line.ended()) {
                out += line_end;
            }
            const ModelLine &sample = lines[last_colour];
            for (std::size_t index = colours.size(); index < count; ++index) {
                out += std::string(sample.whole.substr(0, sample.text_begin));
                out += colour_text(format.name, palette.colours[index], sample.text(), true,
                                   static_cast<int>(index));
                if (index + 1 < count || line.ended()) {
                    out += line_end;
                }
            }
        }
    }
    return {out.begin(), out.end()};
}

// An ACT file keeps its table past the colours used and its transparent index; its trailer's
// count follows the palette, and so does the transparent index where the palette has one (moved
// with its colours by --at).
std::vector<uint8_t> encode_act_over(const Palette &palette, std::span<const uint8_t> model) {
    std::vector<uint8_t> out(model.begin(), model.end());
    for (std::size_t i = 0; i < static_cast<std::size_t>(palette.count); ++i) {
        out[3 * i] = palette.colours[i].r;
        out[3 * i + 1] = palette.colours[i].g;
        out[3 * i + 2] = palette.colours[i].b;
    }
    if (out.size() == kActTable + kActTrailer) {
        out[kActTable] = static_cast<uint8_t>(palette.count >> 8);
        out[kActTable + 1] = static_cast<uint8_t>(palette.count & 0xFF);
        if (palette.transparent != kNoTransparent) {
            out[kActTable + 2] = static_cast<uint8_t>(palette.transparent >> 8);
            out[kActTable + 3] = static_cast<uint8_t>(palette.transparent & 0xFF);
        }
    }
    return out;
}

} // namespace

bool keeps_a_model(const Format &format) {
    return format.name == "gpl" || format.name == "jasc" || format.name == "hex" ||
           format.name == "paintnet" || format.name == "act";
}

std::vector<uint8_t> encode_over(const Format &format, const Palette &palette,
                                 std::span<const uint8_t> model) {
    Palette before;
    if (!keeps_a_model(format) || !format.decode(model, "model", before) || palette.count < 1) {
        return {};
    }
    if (format.name == "act") {
        return encode_act_over(palette, model);
    }
    return encode_text_over(format, palette, model, before);
}

} // namespace palconv
