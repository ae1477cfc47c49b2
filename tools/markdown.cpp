// tools/markdown.cpp — the reader of hue13's Markdown (see markdown.h).
#include "tools/markdown.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace tools::markdown {

namespace {

bool blank(std::string_view line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The lines are views into document, without their newline but with any '\r' before it. A final
// newline adds no empty line: 'a\nb\n' gives two lines.
std::vector<std::string_view> split_lines(std::string_view document) {
    std::vector<std::string_view> lines;
    while (!document.empty()) {
        const std::size_t end = document.find('\n');
        lines.push_back(document.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        document.remove_prefix(end + 1);
    }
    return lines;
}

// Indentation is ignored, and so is whatever follows the three backticks, so the same test opens
// and closes a code block.
bool is_fence(std::string_view line) {
    return trimmed(line).substr(0, 3) == "```";
}

// The number of `#` of a heading line, else 0.
int heading_level(std::string_view line) {
    std::size_t marks = 0;
    while (marks < line.size() && line[marks] == '#') {
        ++marks;
    }
    // The marks must be followed by a space or the end of the line: '## a' gives 2, while '##a'
    // and a run of seven marks give 0.
    if (marks == 0 || marks > 6 || (marks < line.size() && line[marks] != ' ')) {
        return 0;
    }
    return static_cast<int>(marks);
}

bool is_item(std::string_view line) {
    return line.substr(0, 2) == "- " || line.substr(0, 2) == "* ";
}

bool is_table_row(std::string_view line) {
    return trimmed(line).substr(0, 1) == "|";
}

// A dash is required, so a row of empty cells such as '| | |' is not taken for the rule.
bool is_table_rule(std::string_view line) {
    const std::string_view text = trimmed(line);
    return is_table_row(text) && text.find('-') != std::string_view::npos &&
           text.find_first_not_of("|-: ") == std::string_view::npos;
}

// The cells of a table row: split at each `|` that no `\` escapes, `\|` made `|`.
std::vector<std::string> cells(std::string_view line) {
    std::string_view text = trimmed(line);
    if (text.substr(0, 1) == "|") {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.back() == '|' && (text.size() < 2 || text[text.size() - 2] != '\\')) {
        text.remove_suffix(1);
    }
    // Starting with one empty cell keeps row.back() valid and lets each unescaped bar add exactly
    // one more: '| a \| b || c |' gives 'a | b', an empty cell and 'c'.
    std::vector<std::string> row(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '|') {
            row.back() += '|';
            ++i;
        } else if (text[i] == '|') {
            row.emplace_back();
        } else {
            row.back() += text[i];
        }
    }
    for (std::string &cell : row) {
        cell = std::string(trimmed(cell));
    }
    return row;
}

// Such a line ends a paragraph or a list item without a blank line before it. One that starts with
// '|' counts even where no rule follows to make it a table.
bool starts_block(std::string_view line) {
    return heading_level(line) > 0 || is_fence(line) || is_item(line) || is_table_row(line);
}

} // namespace

// Each pass takes one block, chosen by its first line, and must move i past at least that line or
// the loop would not end. The paragraph comes last and takes what the other branches refuse, such
// as a table row with no rule below it.
std::vector<Block> read_blocks(std::string_view document) {
    const std::vector<std::string_view> lines = split_lines(document);
    std::vector<Block> blocks;
    std::size_t i = 0;
    auto number = [](std::size_t index) { return static_cast<int>(index) + 1; };
    while (i < lines.size()) {
        const std::string_view line = lines[i];
        if (blank(line)) {
            ++i;
            continue;
        }
        Block block;
        block.line = number(i);
        if (const int level = heading_level(line); level > 0) {
            block.kind = BlockKind::heading;
            block.level = level;
            block.texts.emplace_back(trimmed(line.substr(static_cast<std::size_t>(level))));
            block.text_lines.push_back(block.line);
            ++i;
        } else if (is_fence(line)) {
            block.kind = BlockKind::code;
            // Without a closing fence the block runs to the end of the document; the step past the
            // fence then leaves i beyond lines.size(), which ends the outer loop.
            for (++i; i < lines.size() && !is_fence(lines[i]); ++i) {
                std::string_view code = lines[i];
                if (!code.empty() && code.back() == '\r') {
                    code.remove_suffix(1);
                }
                block.texts.emplace_back(code);
            }
            ++i; // the closing fence
        } else if (is_item(line)) {
            block.kind = BlockKind::list;
            // A continuation line must begin with a space, and testing blank first keeps front()
            // off an empty line. A blank line ends the list, so items separated by one become
            // separate blocks.
            while (i < lines.size() &&
                   (is_item(lines[i]) || (!block.texts.empty() && !blank(lines[i]) &&
                                          !starts_block(lines[i]) && lines[i].front() == ' '))) {
                if (is_item(lines[i])) {
                    block.texts.emplace_back(trimmed(lines[i].substr(2)));
                    block.text_lines.push_back(number(i));
                } else {
                    // The break is kept because collect_links counts newlines to find a link's
                    // line in the document.
                    block.texts.back() += '\n';
                    block.texts.back() += trimmed(lines[i]);
                }
                ++i;
            }
        } else if (is_table_row(line) && i + 1 < lines.size() && is_table_rule(lines[i + 1])) {
            block.kind = BlockKind::table;
            block.rows.push_back(cells(line));
            // Starts after the header and the rule. Rows keep the number of cells they have, so
            // they may be shorter or longer than the header.
            for (i += 2; i < lines.size() && is_table_row(lines[i]); ++i) {
                block.rows.push_back(cells(lines[i]));
            }
        } else {
            block.kind = BlockKind::paragraph;
            block.texts.emplace_back(trimmed(line));
            block.text_lines.push_back(block.line);
            for (++i; i < lines.size() && !blank(lines[i]) && !starts_block(lines[i]); ++i) {
                block.texts.back() += '\n';
                block.texts.back() += trimmed(lines[i]);
            }
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

namespace {

bool punctuation(char c) {
    return std::ispunct(static_cast<unsigned char>(c)) != 0;
}

// Where the `]` that closes the `[` at `open` is, nested brackets counted, else npos.
std::size_t closing_bracket(std::string_view text, std::size_t open) {
    // The bracket at open is itself counted, so depth is 1 after the first pass: for '[a [b] c]'
    // and open 0 it is back to 1 at index 5 and reaches 0 at index 8, which is returned.
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '[') {
            ++depth;
        } else if (text[i] == ']' && --depth == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::vector<Span> read_spans(std::string_view text) {
    std::vector<Span> spans;
    // Joins neighbouring pieces into one text span, so callers get unbroken text although the loop
    // below adds it byte by byte, even within a UTF-8 character.
    auto add_text = [&spans](std::string_view piece) {
        if (spans.empty() || spans.back().kind != SpanKind::text) {
            spans.push_back({SpanKind::text, {}, {}});
        }
        spans.back().text += piece;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Tested before the marks, so an escaped star, bracket or backtick at i opens nothing and
        // is added as text.
        if (c == '\\' && i + 1 < text.size() && punctuation(text[i + 1])) {
            add_text(text.substr(i + 1, 1));
            i += 2;
            continue;
        }
        if (c == '`') {
            std::size_t run = 0;
            while (i + run < text.size() && text[i + run] == '`') {
                ++run;
            }
            const std::string fence(run, '`');
            // The code ends at the next place with as many backticks as opened it, so a pair can
            // enclose a single one.
            const std::size_t close = text.find(fence, i + run);
            if (close != std::string_view::npos) {
                std::string code(text.substr(i + run, close - i - run));
                std::replace(code.begin(), code.end(), '\n', ' ');
                if (code.size() >= 2 && code.front() == ' ' && code.back() == ' ') {
                    code = code.substr(1, code.size() - 2);
                }
                spans.push_back({SpanKind::code, code, {}});
                i = close + run;
                continue;
            }
            add_text(fence);
            i += run;
            continue;
        }
        const bool image = c == '!' && i + 1 < text.size() && text[i + 1] == '[';
        if (c == '[' || image) {
            const std::size_t open = image ? i + 1 : i;
            const std::size_t close = closing_bracket(text, open);
            if (close != std::string_view::npos && close + 1 < text.size() &&
                text[close + 1] == '(') {
                // The first ')' ends the target, so a target cannot contain one. Where a part of
                // the pattern is lacking, the '[' or '!' falls through to the plain text at the
                // end of the loop.
                const std::size_t end = text.find(')', close + 2);
                if (end != std::string_view::npos) {
                    spans.push_back(
                        {image ? SpanKind::image : SpanKind::link,
                         std::string(text.substr(open + 1, close - open - 1)),
                         std::string(trimmed(text.substr(close + 2, end - close - 2)))});
                    i = end + 1;
                    continue;
                }
            }
        }
        if (c == '*') {
            const bool strong = text.substr(i, 2) == "**";
            const std::string_view mark = strong ? "**" : "*";
            const std::size_t start = i + mark.size();
            // A mark before a space or a line break opens nothing, so the star in '2 * 3' stays
            // text.
            if (start < text.size() && text[start] != ' ' && text[start] != '\n') {
                std::size_t close = text.find(mark, start);
                // A single mark is not half of a double one.
                while (!strong && close != std::string_view::npos && close + 1 < text.size() &&
                       text[close + 1] == '*') {
                    // In '*a **b** c*' the pairs at 3 and 6 are stepped over and the mark closes
                    // at 10, which leaves 'a **b** c' for a later read_spans to take apart.
                    close = text.find(mark, close + 2);
                }
                if (close != std::string_view::npos && close > start && text[close - 1] != ' ') {
                    spans.push_back({strong ? SpanKind::strong : SpanKind::emphasis,
                                     std::string(text.substr(start, close - start)),
                                     {}});
                    i = close + mark.size();
                    continue;
                }
            }
        }
        add_text(text.substr(i, 1));
        ++i;
    }
    return spans;
}

std::string plain_text(std::string_view text) {
    std::string shown;
    for (const Span &span : read_spans(text)) {
        if (span.kind == SpanKind::text || span.kind == SpanKind::code) {
            shown += span.text;
        } else {
            // The inside of a link, image, emphasis or strong span is raw Markdown, so it is read
            // again. It is shorter than the text it came from, which ends the recursion.
            shown += plain_text(span.text);
        }
    }
    return shown;
}

// The spaces on both sides of a dropped sign each leave a hyphen: 'Keys — a list' gives
// 'keys--a-list'.
std::string heading_anchor(std::string_view heading_text) {
    std::string anchor;
    const std::string shown = plain_text(heading_text);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto byte = static_cast<unsigned char>(shown[i]);
        if (byte < 0x80) {
            if (std::isalnum(byte) != 0 || byte == '-' || byte == '_') {
                anchor += static_cast<char>(std::tolower(byte));
            } else if (byte == ' ') {
                anchor += '-';
            }
            continue;
        }
        // A whole UTF-8 character: U+2000..U+2FFF (dashes, quotes, bullets, arrows, signs:
        // no letter hue13's documents use), `×` and `·` are left out, letters stay.
        std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        length = std::min(length, shown.size() - i);
        const std::string_view character(shown.data() + i, length);
        const bool mark = (byte == 0xE2) || character == "×" || character == "·";
        if (!mark) {
            anchor += character;
        }
        i += length - 1;
    }
    return anchor;
}

std::vector<std::string> anchors(const std::vector<Block> &blocks) {
    std::vector<std::string> found;
    std::map<std::string, int> seen;
    for (const Block &block : blocks) {
        if (block.kind != BlockKind::heading) {
            continue;
        }
        const std::string anchor = heading_anchor(block.texts.front());
        // Reads the count and then raises it: three headings 'Files' give files, files-1 and
        // files-2.
        const int repeat = seen[anchor]++;
        found.push_back(repeat == 0 ? anchor : anchor + "-" + std::to_string(repeat));
    }
    return found;
}

namespace {

void collect_links(std::string_view text, int line, std::vector<Link> &found) {
    std::size_t offset = 0;
    const std::vector<Span> spans = read_spans(text);
    for (const Span &span : spans) {
        if (span.kind == SpanKind::link || span.kind == SpanKind::image) {
            // The span's place in the text gives its line: the first `](target)` after the
            // previous link's is its own.
            const std::size_t at = text.find("](" + span.target + ")", offset);
            // Newlines before the link's target are added to the line the text starts on. If the
            // search fails, at is npos and min keeps the count inside the text.
            const int at_line =
                line +
                static_cast<int>(std::count(
                    text.begin(),
                    text.begin() + static_cast<std::ptrdiff_t>(std::min(at, text.size())), '\n'));
            found.push_back({at_line, span.target, span.kind == SpanKind::image});
            // The outer link is recorded before those in its label: '[![a](b.png)](c.md)' gives
            // c.md, then the image b.png.
            collect_links(span.text, at_line, found);
            if (at != std::string_view::npos) {
                // Moving on by one lets two links with the same target on different lines each
                // find their own place.
                offset = at + 1;
            }
        } else if (span.kind == SpanKind::emphasis || span.kind == SpanKind::strong) {
            collect_links(span.text, line, found);
        }
    }
}

} // namespace

std::vector<Link> links(const std::vector<Block> &blocks) {
    std::vector<Link> found;
    for (const Block &block : blocks) {
        if (block.kind == BlockKind::code) {
            continue;
        }
        for (std::size_t t = 0; t < block.texts.size(); ++t) {
            const int line = t < block.text_lines.size() ? block.text_lines[t] : block.line;
            collect_links(block.texts[t], line, found);
        }
        for (std::size_t r = 0; r < block.rows.size(); ++r) {
            // The rule line under the header is not a row.
            const int line = block.line + static_cast<int>(r == 0 ? 0 : r + 1);
            for (const std::string &cell : block.rows[r]) {
                collect_links(cell, line, found);
            }
        }
    }
    return found;
}

} // namespace tools::markdown
