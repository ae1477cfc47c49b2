// palette/keeping_writer.cpp — a palette written over a model file, its unchanged lines as they
// were.
#include "palette/keeping_writer.h"

#include "palette/png_picture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace palconv {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// One line of a model as it stands (its end included) and where its text lies in it: without
// leading or trailing blanks and without the line end.
struct ModelLine {
    std::string_view whole;
    std::size_t text_begin = 0;
    std::size_t text_end = 0;

    std::string_view lead() const { return whole.substr(0, text_begin); }
    std::string_view text() const { return whole.substr(text_begin, text_end - text_begin); }
    std::string_view tail() const { return whole.substr(text_end); }
    bool ended() const { return whole.ends_with('\n'); }
};

// The lines of a model after its byte-order mark, one at a time.
class ModelLines {
  public:
    explicit ModelLines(std::string_view all) : rest_(all) {}

    std::optional<ModelLine> next() {
        if (rest_.empty()) {
            return std::nullopt;
        }
        const std::size_t newline = rest_.find('\n');
        const std::size_t end = newline == std::string_view::npos ? rest_.size() : newline + 1;
        ModelLine line{rest_.substr(0, end)};
        rest_.remove_prefix(end);
        std::size_t stop = line.whole.size();
        while (stop > 0 && (line.whole[stop - 1] == '\n' || is_blank(line.whole[stop - 1]))) {
            --stop;
        }
        std::size_t begin = 0;
        while (begin < stop && is_blank(line.whole[begin])) {
            ++begin;
        }
        line.text_begin = begin;
        line.text_end = stop;
        return line;
    }

  private:
    std::string_view rest_;
};

// Whether line `at` (0 the first), whose text is `text`, holds a colour, `found` colours having
// come before it of the `count` the model holds.
bool is_colour_line(const ListShape &shape, std::size_t at, std::string_view text,
                    std::size_t found, std::size_t count) {
    if (at < shape.header_lines) {
        return false;
    }
    if (shape.counted) {
        return found < count;
    }
    if (text.empty()) {
        return false;
    }
    return std::none_of(shape.not_colours.begin(), shape.not_colours.end(),
                        [&](std::string_view prefix) { return text.starts_with(prefix); });
}

// What the first pass over a model finds.
struct Survey {
    std::size_t colours = 0;
    std::optional<ModelLine> first_colour, last_colour;
    std::size_t last_colour_at = 0;
    std::string_view line_end = "\n"; // the model's, for lines added
};

Survey survey(const ListShape &shape, std::string_view body, std::size_t count) {
    Survey found;
    bool line_end_seen = false;
    ModelLines lines(body);
    for (std::size_t at = 0; const std::optional<ModelLine> line = lines.next(); ++at) {
        if (!line_end_seen && line->ended()) {
            found.line_end = line->whole.ends_with("\r\n") ? "\r\n" : "\n";
            line_end_seen = true;
        }
        if (is_colour_line(shape, at, line->text(), found.colours, count)) {
            if (!found.first_colour) {
                found.first_colour = line;
            }
            found.last_colour = line;
            found.last_colour_at = at;
            ++found.colours;
        }
    }
    return found;
}

// Where the three numbers of a decimal colour line stand: each number with the blanks before it.
struct NumberField {
    std::string_view gap, number;
};

std::array<NumberField, 3> number_fields(std::string_view text, std::size_t &rest) {
    std::array<NumberField, 3> fields{};
    std::size_t at = 0;
    for (NumberField &field : fields) {
        const std::size_t gap = at;
        while (at < text.size() && is_blank(text[at])) {
            ++at;
        }
        const std::size_t number = at;
        while (at < text.size() && !is_blank(text[at])) {
            ++at;
        }
        field = {text.substr(gap, number - gap), text.substr(number, at - number)};
    }
    rest = at;
    return fields;
}

// The three numbers of `sample` replaced by `values`, between the sample's own blanks; in
// columns each right-aligned in the room its old number and the blanks before it took, so that
// a line rewritten keeps its width (a wider number takes blanks from before it, leaving one).
std::string decimal_numbers(std::string_view sample, const std::array<int, 3> &values, bool columns,
                            std::size_t &rest) {
    const std::array<NumberField, 3> fields = number_fields(sample, rest);
    std::string out;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const std::string number = std::to_string(values[k]);
        const std::string_view gap = fields[k].gap;
        const std::size_t width = fields[k].number.size();
        if (!columns) {
            out += gap.empty() && k > 0 ? " " : gap;
        } else if (number.size() <= width) {
            out += gap;
            out.append(width - number.size(), ' ');
        } else {
            // Only spaces are taken, a tab stays; between numbers one blank is left.
            const std::size_t spaces =
                gap.size() - std::min(gap.size(), gap.find_last_not_of(' ') + 1);
            const bool all_spaces = spaces == gap.size();
            const std::size_t keep = k > 0 && all_spaces && !gap.empty() ? 1 : 0;
            const std::size_t drop =
                std::min(number.size() - width, spaces - std::min(spaces, keep));
            out += gap.substr(0, gap.size() - drop);
            if (k > 0 && gap.empty()) {
                out += ' ';
            }
        }
        out += number;
    }
    return out;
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

// A colour's text in the shape, modelled on `sample` (the colour line it replaces, or the model
// colour line next to a colour added), its leading blanks included; `index` names an added
// colour.
std::string colour_text(const ListShape &shape, const Rgb &c, const ModelLine &line, bool added,
                        std::size_t index) {
    const std::string_view sample = line.text();
    switch (shape.words) {
    case ColourWords::decimal: {
        // In columns the first number's room takes in the blanks before it; else they stay.
        const std::size_t from = shape.columns ? 0 : line.text_begin;
        const std::string_view numbered = line.whole.substr(from, line.text_end - from);
        std::size_t rest = 0;
        std::string text = std::string(line.whole.substr(0, from)) +
                           decimal_numbers(numbered, {c.r, c.g, c.b}, shape.columns, rest);
        if (!added) {
            text += numbered.substr(rest);
        } else if (shape.names) {
            text += "\tIndex " + std::to_string(index);
        }
        return text;
    }
    case ColourWords::hex:
        return std::string(line.lead()) + (sample.starts_with('#') ? "#" : "") +
               hex_digits(c, sample, false);
    case ColourWords::alpha_hex:
        // The alpha of the line replaced (or opaque, for a colour added) stays.
        break;
    }
    const std::string_view digits = sample.substr(std::min<std::size_t>(2, sample.size()));
    const std::string rgb = hex_digits(c, digits, true);
    const bool lower = std::any_of(rgb.begin(), rgb.end(), [](char x) { return x >= 'a'; });
    const std::string alpha =
        added || sample.size() < 2 ? (lower ? "ff" : "FF") : std::string(sample.substr(0, 2));
    return std::string(line.lead()) + alpha + rgb;
}

void append(std::vector<uint8_t> &out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

bool same(const Rgb &a, const Rgb &b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

std::vector<uint8_t> encode_lines_over(const ListShape &shape, const Palette &palette,
                                       std::span<const uint8_t> model, const Palette &before,
                                       std::size_t shift) {
    std::string_view body(reinterpret_cast<const char *>(model.data()), model.size());
    const bool marked = body.starts_with(kByteOrderMark);
    if (marked) {
        body.remove_prefix(kByteOrderMark.size());
    }
    const std::size_t model_count = static_cast<std::size_t>(before.count);
    const Survey found = survey(shape, body, model_count);
    if (found.colours != model_count || !found.first_colour) {
        return {};
    }
    const std::size_t count = static_cast<std::size_t>(palette.count);
    const std::size_t end_of_model = model_count + shift; // the entry after the model's last
    std::vector<uint8_t> out;
    out.reserve(model.size() + 32 * (count > end_of_model ? count - end_of_model : 0) + 32 * shift);
    if (marked) {
        append(out, kByteOrderMark);
    }
    auto add_line = [&](const ModelLine &sample, std::size_t index) {
        append(out, colour_text(shape, palette.colours[index], sample, true, index));
    };
    std::size_t colour = 0; // the model colours passed
    ModelLines lines(body);
    for (std::size_t at = 0; const std::optional<ModelLine> line = lines.next(); ++at) {
        const bool is_colour = is_colour_line(shape, at, line->text(), colour, model_count);
        if (static_cast<int>(at) == shape.count_line && count != model_count) {
            append(out, line->lead());
            append(out, std::to_string(count));
            append(out, line->tail());
        } else if (is_colour) {
            if (colour == 0) {
                for (std::size_t index = 0; index < shift && index < count; ++index) {
                    add_line(*found.first_colour, index);
                    append(out, found.line_end);
                }
            }
            const std::size_t index = shift + colour++;
            if (index < count) {
                if (same(palette.colours[index], before.colours[colour - 1])) {
                    append(out, line->whole);
                } else {
                    append(out, colour_text(shape, palette.colours[index], *line, false, index));
                    append(out, line->tail());
                }
            }
        } else {
            append(out, line->whole);
        }
        if (at == found.last_colour_at && count > end_of_model) {
            if (!line->ended()) {
                append(out, found.line_end);
            }
            for (std::size_t index = end_of_model; index < count; ++index) {
                add_line(*found.last_colour, index);
                if (index + 1 < count || line->ended()) {
                    append(out, found.line_end);
                }
            }
        }
    }
    return out;
}

} // namespace

bool keeps_a_model(const Format &format) {
    return format.list != nullptr || format.keep_over != nullptr;
}

std::vector<uint8_t> encode_over(const Format &format, const Palette &palette,
                                 std::span<const uint8_t> model, int shift) {
    Palette before;
    if (!keeps_a_model(format) || shift < 0 || palette.count < 1 ||
        !format.decode(model, "model", before)) {
        return {};
    }
    if (format.list == nullptr) {
        return format.keep_over(palette, model);
    }
    return encode_lines_over(*format.list, palette, model, before, static_cast<std::size_t>(shift));
}

files::Outcome refusal_over(const Format *written, std::span<const uint8_t> replaced) {
    if (replaced.empty()) {
        return {};
    }
    if (written != nullptr && written->refuses_over != nullptr) {
        return written->refuses_over(replaced);
    }
    if (written != nullptr && written->holds_picture != nullptr) {
        return {};
    }
    return png_refuses_replacing(replaced, written == nullptr ? "a table written over it"
                                                              : "a palette written over it as " +
                                                                    std::string(written->name));
}

std::vector<uint8_t> encode_over_picture(const Format &format, const Palette &palette,
                                         std::span<const uint8_t> replaced) {
    Palette before;
    if (format.holds_picture == nullptr || format.keep_over == nullptr || replaced.empty() ||
        palette.count < 1 || !format.decode(replaced, "replaced", before)) {
        return {};
    }
    // Every entry a swatch would hold (the --fill's too), unless the colours alone are asked for.
    Palette written = palette;
    written.count = static_cast<int>(palette.written().size());
    return format.keep_over(written, replaced);
}

} // namespace palconv
