// tools/glyph_sheet.cpp — the font's glyph sheet: every code's glyph drawn in characters.
#include "tools/glyph_sheet.h"

#include "tools/source_text.h"

#include <fstream>

namespace tools {

namespace {

// Reads a glyph sheet strictly from top to bottom and stops at the first fault. read_glyph_sheet
// opens the file and parse_glyph_sheet turns the stream into numbered lines, which SheetParser
// walks with a single index. The size line must come first, because parse_rows checks each glyph
// against it. Faults travel up as message strings, an empty one meaning that all is well, and the
// sheet is filled in along the way, so after a fault it is only partly filled.
constexpr int kMaxSide = 255; // a size byte of the font file

std::string quoted(const std::string &text) {
    return "'" + text + "'";
}

// Keeps references to the source and the sheet, so both must outlive it.
class SheetParser {
  public:
    SheetParser(const SourceText &source, GlyphSheet &sheet) : source_(source), sheet_(sheet) {}

    std::string run() {
        const auto &lines = source_.lines();
        std::size_t n = 0;
        while (n < lines.size() && is_filler(lines[n].text)) {
            ++n;
        }
        if (n == lines.size()) {
            return source_.error(source_.last_line(), "no 'size WIDTH HEIGHT' line");
        }
        if (std::string fault = parse_size(lines[n]); !fault.empty()) {
            return fault;
        }
        ++n;
        std::array<int, kGlyphCount> first_line{}; // where each code was given, 0 not yet
        // The next code due, which is also the number of glyphs completed so far.
        int expected = 0;
        while (n < lines.size()) {
            const SourceLine &line = lines[n];
            if (is_filler(line.text)) {
                ++n;
                continue;
            }
            const std::vector<std::string> w = words(line.text);
            if (w.empty() || w[0] != "code") {
                // A line made only of '#' and '.' after a finished glyph is most likely a surplus
                // row, so the message names that glyph. With 8 rows to a glyph, a ninth row under
                // code 65 arrives when expected is 66 and gives "code 65 has more than 8 rows".
                const bool row_like = line.text.find_first_not_of("#.") == std::string::npos;
                return source_.error(line.number,
                                     row_like && expected > 0
                                         ? "code " + std::to_string(expected - 1) +
                                               " has more than " + rows(sheet_.height)
                                         : "expected 'code NUMBER', found " + quoted(line.text));
            }
            // A missing number takes the same path as a bad one, and the message then quotes an
            // empty word.
            const int code = w.size() < 2 ? -1 : parse_small_number(w[1], kGlyphCount - 1);
            if (code < 0) {
                return source_.error(line.number, "bad code number " +
                                                      quoted(w.size() < 2 ? "" : w[1]) +
                                                      " (0 to 255)");
            }
            // Tested before the order below: any code under `expected` has been seen already, so
            // it is reported here as a duplicate. Past this point a wrong code can only be too
            // high, which keeps the range given to missing() the right way round.
            if (first_line[static_cast<std::size_t>(code)] != 0) {
                return source_.error(
                    line.number, "code " + std::to_string(code) + " given twice (first at line " +
                                     std::to_string(first_line[static_cast<std::size_t>(code)]) +
                                     ")");
            }
            // If 10 is due and 13 is found, codes 10 to 12 are reported missing; if 11 is found,
            // only code 10 is.
            if (code != expected) {
                return source_.error(line.number, missing(expected, code - 1) + " (found code " +
                                                      std::to_string(code) + ")");
            }
            first_line[static_cast<std::size_t>(code)] = line.number;
            // The description is cut from the raw line to keep its inner spacing. In "code 65
            // Letter A" the number is found at 5, `rest` is 7 and the text starts at 8. The word
            // "code" holds no digit, so the search cannot stop inside it.
            const std::size_t rest = line.text.find(w[1]) + w[1].size();
            const std::size_t text = line.text.find_first_not_of(" \t", rest);
            sheet_.descriptions[static_cast<std::size_t>(code)] =
                text == std::string::npos ? "" : line.text.substr(text);
            ++n;
            // Leaves n on the first line after the glyph, so the loop must not advance it again.
            if (std::string fault = parse_rows(code, lines, n); !fault.empty()) {
                return fault;
            }
            ++expected;
        }
        // A sheet that stops after code 199 leaves `expected` at 200, and codes 200 to 255 are
        // reported missing.
        if (expected < kGlyphCount) {
            return source_.error(source_.last_line(),
                                 missing(expected, kGlyphCount - 1) + " at the end of the sheet");
        }
        return {};
    }

  private:
    std::string parse_size(const SourceLine &line) {
        const std::vector<std::string> w = words(line.text);
        if (w.empty() || w[0] != "size") {
            return source_.error(line.number,
                                 "expected 'size WIDTH HEIGHT' first, found " + quoted(line.text));
        }
        // Anything but exactly three words counts as a bad size, so "size 8" and "size 8 8 8" fail
        // in the same way as "size 0 8".
        const int width = w.size() == 3 ? parse_small_number(w[1], kMaxSide) : -1;
        const int height = w.size() == 3 ? parse_small_number(w[2], kMaxSide) : -1;
        if (width < 1 || height < 1) {
            return source_.error(line.number, "bad glyph size " + quoted(line.text) +
                                                  " (width and height 1 to 255)");
        }
        sheet_.width = width;
        sheet_.height = height;
        return {};
    }

    // The rows of one glyph, from lines[n] on; n moves past them.
    std::string parse_rows(int code, const std::vector<SourceLine> &lines, std::size_t &n) {
        std::vector<uint8_t> &pixels = sheet_.glyphs[static_cast<std::size_t>(code)];
        pixels.clear();
        for (int row = 0; row < sheet_.height; ++row, ++n) {
            // These tests come before the width check, so a glyph cut short is reported by its row
            // count and not as a row of the wrong width. They also mean that a blank line or a
            // comment cannot stand between the rows of one glyph. The end of the lines is tested
            // first because the other tests read lines[n].
            const bool ends = n == lines.size() || lines[n].text.empty() ||
                              lines[n].text.front() == ';' || lines[n].text.rfind("code", 0) == 0;
            if (ends) {
                const int at = n == lines.size() ? source_.last_line() : lines[n].number;
                // `row` is the number of rows already read: a glyph that stops after five of eight
                // gives "has 5 rows; glyphs are 8 high".
                return source_.error(at, "code " + std::to_string(code) + " has " + rows(row) +
                                             "; glyphs are " + rows(sheet_.height) + " high");
            }
            const SourceLine &line = lines[n];
            // Every row must have the exact width, trailing blanks included, because pixel() finds
            // a pixel at y * width + x.
            if (static_cast<int>(line.text.size()) != sheet_.width) {
                return source_.error(line.number, "row of " + std::to_string(line.text.size()) +
                                                      " characters; glyphs are " +
                                                      std::to_string(sheet_.width) + " wide");
            }
            for (const char c : line.text) {
                if (c != '#' && c != '.') {
                    return source_.error(line.number, "unexpected character " +
                                                          quoted(std::string(1, c)) +
                                                          " in a glyph row ('#' set, '.' clear)");
                }
                // Appended row by row, so "#.#" adds 1, 0, 1 and a finished glyph holds width *
                // height entries.
                pixels.push_back(c == '#' ? 1 : 0);
            }
        }
        return {};
    }

    static std::string rows(int count) {
        return std::to_string(count) + (count == 1 ? " row" : " rows");
    }

    // Both ends are included, and `from` must not exceed `to`.
    static std::string missing(int from, int to) {
        return from == to
                   ? "code " + std::to_string(from) + " is missing"
                   : "codes " + std::to_string(from) + " to " + std::to_string(to) + " are missing";
    }

    const SourceText &source_;
    GlyphSheet &sheet_;
};

} // namespace

files::Outcome parse_glyph_sheet(std::istream &in, const std::string &name, GlyphSheet &sheet) {
    // A named local, since the parser refers to it until run() returns.
    const SourceText source(in, name);
    // Clears whatever an earlier parse left in the caller's sheet, even if this one fails on its
    // first line.
    sheet = GlyphSheet{};
    return SheetParser(source, sheet).run();
}

files::Outcome read_glyph_sheet(const std::filesystem::path &file, GlyphSheet &sheet) {
    // Binary mode hands the line ends to SourceText as they are in the file on every platform.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // There is no line to point at yet, so this message carries the file name alone.
        return file.string() + ": cannot be opened";
    }
    return parse_glyph_sheet(in, file.string(), sheet);
}

} // namespace tools
