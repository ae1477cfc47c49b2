// tools/man_page.cpp — roff from the guide's Markdown (see man_page.h).
#include "tools/man_page.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace tools {

namespace {

using markdown::Block;
using markdown::BlockKind;
using markdown::Span;
using markdown::SpanKind;

// roff_escape, guarding a line's leading `.` or `'` only after a line break when the text does
// not start a line.
std::string escape(std::string_view text, bool at_line_start);

// Keys are UTF-8 text compared by their bytes; none is the beginning of another, so the order of
// the entries does not matter. The ellipsis starts with \&, which has no width, so that its dots
// are not read as a request when they open a line.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kNamedCharacters{{
    {"—", "\\(em"},
    {"–", "\\(en"},
    {"×", "\\(mu"},
    {"→", "\\(->"},
    {"←", "\\(<-"},
    {"−", "\\-"},
    {"“", "\\(lq"},
    {"”", "\\(rq"},
    {"‘", "\\(oq"},
    {"’", "\\(cq"},
    {"•", "\\(bu"},
    {"…", "\\&..."},
    {"≤", "\\(<="},
    {"≥", "\\(>="},
}};

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    return text;
}

// Inline Markdown as roff, in `font` ('R', 'B' or 'I') and back to it after each change.
std::string inline_roff(std::string_view text, char font) {
    std::string roff;
    for (const Span &span : markdown::read_spans(text)) {
        switch (span.kind) {
        case SpanKind::text:
            roff += escape(span.text, roff.empty());
            break;
        case SpanKind::code:
            // The \fB in front means the code itself never opens a line, so it needs no guard. Its
            // characters are literal and are not read for Markdown again.
            roff += "\\fB" + escape(span.text, false) + "\\f" + font;
            break;
        case SpanKind::strong:
            // Strong and emphasised text is still Markdown, so it is read again with the inner
            // font, and changes nested in it return to that font: '**a *b* c**' in R gives '\fBa
            // \fIb\fB c\fR'.
            roff += "\\fB" + inline_roff(span.text, 'B') + "\\f" + font;
            break;
        case SpanKind::emphasis:
            roff += "\\fI" + inline_roff(span.text, 'I') + "\\f" + font;
            break;
        case SpanKind::link:
            roff += inline_roff(span.text, font);
            break;
        case SpanKind::image:
            break;
        }
    }
    return roff;
}

bool only_images(std::string_view text) {
    const std::vector<Span> spans = markdown::read_spans(text);
    return std::all_of(spans.begin(), spans.end(), [](const Span &span) {
        return span.kind == SpanKind::image ||
               (span.kind == SpanKind::text &&
                span.text.find_first_not_of(" \n") == std::string::npos);
    });
}

// The manual's section a heading is made, or empty where it is a subsection.
std::string section_of(const ManPage &page, const Block &heading, int section_level) {
    // sections_as is searched before the level is looked at, so a heading named there becomes a
    // section at any depth; the first matching entry wins. The title, its markup removed, must
    // match exactly, and the name given there is used as written, not capitalised.
    const std::string title = markdown::plain_text(heading.texts.front());
    for (const auto &[guide, manual] : page.sections_as) {
        if (guide == title) {
            return manual;
        }
    }
    // With section_level 2, '## Key files' gives KEY FILES and '### Key files' gives the empty
    // string.
    return heading.level <= section_level ? upper(title) : std::string();
}

void render_table(const Block &block, std::string &out) {
    const std::vector<std::string> &header = block.rows.front();
    for (std::size_t r = 1; r < block.rows.size(); ++r) {
        const std::vector<std::string> &row = block.rows[r];
        out += ".TP\n" + inline_roff(row.empty() ? "" : row[0], 'R') + "\n";
        const bool labelled = header.size() > 2;
        for (std::size_t c = 1; c < row.size(); ++c) {
            // The second cell follows the tag directly; from the third on, .br starts a new line.
            // With the header 'Key, Here, There' and the row 'F1, a, b' the lines are F1, 'Here:
            // a', .br and 'There: b'.
            if (c >= 2) {
                out += ".br\n";
            }
            if (labelled && c < header.size() && !header[c].empty()) {
                out += "\\fI" + inline_roff(header[c], 'I') + "\\fR: ";
            }
            out += inline_roff(row[c], 'R') + "\n";
        }
    }
}

void render_block(const ManPage &page, const Block &block, int section_level, std::string &out) {
    switch (block.kind) {
    case BlockKind::heading: {
        const std::string section = section_of(page, block, section_level);
        if (!section.empty()) {
            // A section the guide begins twice (its opening words and a heading made the same
            // section) goes on as one.
            const std::string line = ".SH " + roff_escape(section) + "\n";
            // The newline put in front lets the search find a .SH that is the first line of out.
            // As escape guards a dot at the start of a line, text of the guide cannot pass for a
            // request here.
            const std::string lines = "\n" + out;
            const std::size_t last = lines.rfind("\n.SH ");
            // The section goes on only if its whole line, newline included, equals the last .SH
            // line and no .SS came after it. After a subsection the .SH is written again, or the
            // new text would belong to that subsection.
            const bool same = last != std::string::npos &&
                              lines.compare(last + 1, line.size(), line) == 0 &&
                              lines.find("\n.SS ", last) == std::string::npos;
            if (!same) {
                out += line;
            }
        } else {
            out += ".SS " + roff_escape(markdown::plain_text(block.texts.front())) + "\n";
        }
        break;
    }
    case BlockKind::paragraph:
        if (!only_images(block.texts.front())) {
            out += ".PP\n" + inline_roff(block.texts.front(), 'R') + "\n";
        }
        break;
    case BlockKind::list:
        for (const std::string &item : block.texts) {
            out += ".IP \\(bu 2\n" + inline_roff(item, 'R') + "\n";
        }
        break;
    case BlockKind::code:
        out += ".PP\n.RS 4\n.nf\n";
        for (const std::string &line : block.texts) {
            out += roff_escape(line) + "\n";
        }
        out += ".fi\n.RE\n";
        break;
    case BlockKind::table:
        render_table(block, out);
        break;
    }
}

// ".SH NAME" and `name \- what it is` from "name — what it is"; nothing without the dash.
std::string name_section(std::string text) {
    // Line breaks become spaces first, so the dash is found even where the text wraps next to it,
    // and the result stays on one line.
    std::replace(text.begin(), text.end(), '\n', ' ');
    constexpr std::string_view kDash = " — ";
    const std::size_t dash = text.find(kDash);
    if (dash == std::string::npos) {
        return {};
    }
    return ".SH NAME\n" + roff_escape(text.substr(0, dash)) + " \\- " +
           roff_escape(text.substr(dash + kDash.size())) + "\n";
}

} // namespace

std::string roff_escape(std::string_view text) {
    return escape(text, true);
}

namespace {

std::string escape(std::string_view text, bool at_line_start) {
    std::string roff;
    bool line_start = at_line_start;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (line_start && (c == '.' || c == '\'')) {
            roff += "\\&";
        }
        // Set before the branches below, which skip the rest of the loop; otherwise the character
        // after an escaped one would still count as the first of its line.
        line_start = c == '\n';
        if (c == '\\') {
            roff += "\\e";
            continue;
        }
        if (c == '-') {
            roff += "\\-";
            continue;
        }
        const auto named =
            std::find_if(kNamedCharacters.begin(), kNamedCharacters.end(), [&](const auto &entry) {
                return text.substr(i, entry.first.size()) == entry.first;
            });
        if (named != kNamedCharacters.end()) {
            roff += named->second;
            // The loop's own step passes the last byte: for a three-byte dash i grows by 2 here
            // and by 1 there.
            i += named->first.size() - 1;
            continue;
        }
        roff += c;
    }
    return roff;
}

} // namespace

std::string render_man(const ManPage &page, const std::vector<std::string> &documents) {
    // NAME and SYNOPSIS open the page and SEE ALSO ends it, wherever the guide has them.
    std::string head = ".TH " + upper(page.name) + " " + page.section + " \"\" \"" +
                       roff_escape(page.source) + "\" \"" + roff_escape(page.manual) + "\"\n" +
                       ".nh\n"; // no word of a command line broken at the margin
    // Blocks are appended to head, body or tail as they come, so each part keeps the order of the
    // documents while the parts themselves have a fixed one.
    std::string body;
    std::string tail;
    for (std::size_t d = 0; d < documents.size(); ++d) {
        const std::vector<Block> blocks = markdown::read_blocks(documents[d]);
        const bool first = d == 0;
        const int section_level = first ? 2 : 1;
        // Needed before the title is handled, as a NAME section may stand further down in the
        // document.
        const bool own_name = std::any_of(blocks.begin(), blocks.end(), [&](const Block &block) {
            return block.kind == BlockKind::heading &&
                   section_of(page, block, section_level) == "NAME";
        });
        std::string section;
        bool preamble = false;
        for (const Block &block : blocks) {
            if (first && block.kind == BlockKind::heading && block.level == 1) {
                if (!own_name) {
                    head += name_section(markdown::plain_text(block.texts.front()));
                    preamble = true;
                }
                continue;
            }
            if (block.kind == BlockKind::heading) {
                // A subsection gives an empty name and leaves section as it was, so it goes to the
                // same part as the section around it.
                if (std::string named = section_of(page, block, section_level); !named.empty()) {
                    section = std::move(named);
                }
            } else if (preamble) {
                // What the guide says before its first section describes the program.
                section = "DESCRIPTION";
                body += ".SH DESCRIPTION\n";
            }
            preamble = false;
            if (section == "NAME") {
                // The NAME section is the one line `name \- what it is` that whatis reads.
                if (block.kind == BlockKind::paragraph) {
                    head += name_section(markdown::plain_text(block.texts.front()));
                }
                continue;
            }
            // render_block looks for a repeated section only in the string it is given, so blocks
            // sent to another part in between do not make it write the heading again.
            std::string &into = section == "SYNOPSIS" ? head : section == "SEE ALSO" ? tail : body;
            render_block(page, block, section_level, into);
        }
    }
    return head + body + tail;
}

} // namespace tools
