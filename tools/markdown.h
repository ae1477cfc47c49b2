// tools/markdown.h — the Markdown of hue13's own documents, read into blocks and spans.
//
// The README and the guide in docs/ are written in a small part of GitHub's Markdown, and this
// reader takes exactly that part: ATX headings (`#` to `######`), paragraphs, lists of `- `
// items whose continuation lines are indented, fenced code blocks, pipe tables with a `|---|`
// line under their header, and within text code spans, `*emphasis*`, `**strong**`, links and
// images. The manual pages are made from these blocks (tools/man_page.h) and the test of the
// documents' links reads their links and headings through here, so both see the documents as
// GitHub shows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tools::markdown {

enum class BlockKind { heading, paragraph, list, code, table };

struct Block {
    BlockKind kind = BlockKind::paragraph;
    int line = 0;  // the block's first line, from 1
    int level = 0; // a heading's number of `#`
    // heading: its text; paragraph: its lines joined by '\n'; list: one text an item (its lines
    // joined by '\n'); code: the lines between the fences, as they are.
    std::vector<std::string> texts;
    std::vector<int> text_lines; // the line each of `texts` starts on
    // table: the header row, then each row; a cell's `\|` is already `|`.
    std::vector<std::vector<std::string>> rows;
};

std::vector<Block> read_blocks(std::string_view document);

enum class SpanKind { text, code, emphasis, strong, link, image };

struct Span {
    SpanKind kind = SpanKind::text;
    std::string text;   // text and code: as shown; the others: the Markdown inside them
    std::string target; // link and image: where it points, as written
};

// The spans of a text of a paragraph, an item, a heading or a cell. A `\` before punctuation
// stands for that character.
std::vector<Span> read_spans(std::string_view text);

// The text as shown, every mark taken away (a link gives its text, an image its description).
std::string plain_text(std::string_view text);

// The anchor GitHub gives a heading: its shown text in lower case, blanks made `-`, every
// punctuation mark and symbol left out but `-` and `_`. Non-ASCII letters stay; of the
// non-ASCII marks hue13's documents use (dashes, arrows, `×`, quotes, bullets) none does.
std::string heading_anchor(std::string_view heading_text);

// Every heading's anchor in order, a repeated one numbered as GitHub does (`x`, `x-1`, ...).
std::vector<std::string> anchors(const std::vector<Block> &blocks);

struct Link {
    int line = 0;
    std::string target;
    bool image = false;
};

// The links and images of every block but code blocks, code spans left out.
std::vector<Link> links(const std::vector<Block> &blocks);

} // namespace tools::markdown
