// tests/tools/markdown_test.cpp — the reader of the documents' Markdown, the manual pages made
// from it, and the link checker the documents' own test relies on, each on small documents that
// show what GitHub would show.
#include "tools/man_page.h"
#include "tools/markdown.h"

#include "doc_links.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace md = tools::markdown;

// Blocks are checked in reading order. The document is written so that some blocks follow each
// other with no blank line between them, which shows that a list, a code fence, a table or a
// heading ends the block before it by its own first line.
TEST(Markdown, ReadsEachKindOfBlockWithItsLine) {
    const std::vector<md::Block> blocks = md::read_blocks("# Title\n"
                                                          "\n"
                                                          "A paragraph\n"
                                                          "  on two lines.\n"
                                                          "- one item\n"
                                                          "  goes on\n"
                                                          "- two\n"
                                                          "\n"
                                                          "```sh\n"
                                                          "# not a heading\n"
                                                          "  kept as it is\n"
                                                          "```\n"
                                                          "| a | b |\n"
                                                          "|---|---|\n"
                                                          "| `x \\| y` | [l](t.md) |\n"
                                                          "### Deep\n");
    // An assertion, not an expectation: the lines below index blocks 0 to 5 and would read past
    // the end of a shorter vector.
    ASSERT_EQ(blocks.size(), 6U);
    EXPECT_EQ(blocks[0].kind, md::BlockKind::heading);
    EXPECT_EQ(blocks[0].level, 1);
    EXPECT_EQ(blocks[0].texts, std::vector<std::string>{"Title"});
    EXPECT_EQ(blocks[1].kind, md::BlockKind::paragraph);
    EXPECT_EQ(blocks[1].line, 3);
    // The second line loses its indent, but the break between the two stays in the text as a
    // newline.
    EXPECT_EQ(blocks[1].texts, std::vector<std::string>{"A paragraph\non two lines."});
    EXPECT_EQ(blocks[2].kind, md::BlockKind::list);
    EXPECT_EQ(blocks[2].texts, (std::vector<std::string>{"one item\ngoes on", "two"}));
    EXPECT_EQ(blocks[2].text_lines, (std::vector<int>{5, 7}));
    EXPECT_EQ(blocks[3].kind, md::BlockKind::code);
    // Code keeps one text per source line with its indent. The fences and the word after the
    // opening one are not among the texts.
    EXPECT_EQ(blocks[3].texts, (std::vector<std::string>{"# not a heading", "  kept as it is"}));
    EXPECT_EQ(blocks[4].kind, md::BlockKind::table);
    ASSERT_EQ(blocks[4].rows.size(), 2U);
    // Row 0 is the header, and the line of dashes is no row, so the body row is 1. The document
    // holds a backslash before the inner bar: that bar does not split the cell, and the backslash
    // is gone from the result. Backticks and link marks stay, since a cell is still Markdown for
    // the span reader.
    EXPECT_EQ(blocks[4].rows[1], (std::vector<std::string>{"`x | y`", "[l](t.md)"}));
    EXPECT_EQ(blocks[5].level, 3);
    // The heading stands right under the table, whose lines are 13 to 15, and still becomes a
    // block of its own on 16.
    EXPECT_EQ(blocks[5].line, 16);
}

TEST(Markdown, ReadsSpansAsGitHubShowsThem) {
    const std::vector<md::Span> spans =
        md::read_spans("a `b*c*` *d* **e** [f `g`](h.md#i) ![j](k.png) 2 * 3 \\*l\\*");
    std::vector<std::pair<md::SpanKind, std::string>> seen;
    for (const md::Span &span : spans) {
        // Folding the target into the text lets one comparison check both. A span without a target
        // adds nothing, so plain text compares as it is.
        seen.emplace_back(span.kind, span.text + (span.target.empty() ? "" : "->" + span.target));
    }
    using K = md::SpanKind;
    // Stars inside backticks are literal, and marks inside a link's text are handed on unread, as
    // in the link to h.md. The star in "2 * 3" has a space on each side and opens no emphasis. The
    // escaped stars lose their backslashes and join the text around them, so the end of the line
    // is one span, not several.
    const std::vector<std::pair<md::SpanKind, std::string>> expected{
        {K::text, "a "},         {K::code, "b*c*"},
        {K::text, " "},          {K::emphasis, "d"},
        {K::text, " "},          {K::strong, "e"},
        {K::text, " "},          {K::link, "f `g`->h.md#i"},
        {K::text, " "},          {K::image, "j->k.png"},
        {K::text, " 2 * 3 *l*"},
    };
    EXPECT_EQ(seen, expected);
}

TEST(Markdown, GivesHeadingsTheAnchorsGitHubGives) {
    // Letters go to lower case, spaces become hyphens and most punctuation vanishes, while hyphens
    // and underscores stay. Removing a dash or arrow leaves the spaces on both sides of it, hence
    // the double hyphen in "palconv--the-palette-converter". Marks go first, so a link counts by
    // its text alone, and letters outside ASCII are kept while the multiplication sign is not.
    const struct {
        const char *heading;
        const char *anchor;
    } cases[] = {
        {"Using the editor", "using-the-editor"},
        {"palconv — the palette converter", "palconv--the-palette-converter"},
        {"`--preview` and *File → Load*", "--preview-and-file--load"},
        {"How hue13 writes files", "how-hue13-writes-files"},
        {"Start-up files (N×8)", "start-up-files-n8"},
        {"[The page](page.md): hue13's own_name", "the-page-hue13s-own_name"},
        {"Größe", "größe"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(md::heading_anchor(c.heading), c.anchor) << c.heading;
    }
    // A repeated anchor gets the number of its earlier uses, whatever the heading levels: the
    // three headings "A" give a, a-1 and a-2, and the "B" between them does not disturb the count.
    EXPECT_EQ(md::anchors(md::read_blocks("# A\n## A\n### B\n## A\n")),
              (std::vector<std::string>{"a", "a-1", "b", "a-2"}));
}

TEST(Markdown, FindsLinksOnTheirLinesButNotInCode) {
    // The links named "not" stand once in a code span and once in a fenced block. The count of
    // four below fails if either is taken for a link.
    const std::vector<md::Link> links = md::links(md::read_blocks("Text [a](a.md)\n"
                                                                  "and `[not](n.md)` [b](b.md#x).\n"
                                                                  "\n"
                                                                  "```\n"
                                                                  "[not](n.md)\n"
                                                                  "```\n"
                                                                  "| h |\n"
                                                                  "|---|\n"
                                                                  "| ![c](c.png) |\n"
                                                                  "- *[d](d.md)*\n"));
    ASSERT_EQ(links.size(), 4U);
    EXPECT_EQ(links[0].target, "a.md");
    EXPECT_EQ(links[0].line, 1);
    EXPECT_EQ(links[1].target, "b.md#x");
    EXPECT_EQ(links[1].line, 2);
    EXPECT_EQ(links[2].target, "c.png");
    EXPECT_TRUE(links[2].image);
    EXPECT_EQ(links[2].line, 9);
    // The link is wrapped in emphasis inside a list item, so the search has to look within marked
    // text too.
    EXPECT_EQ(links[3].target, "d.md");
    EXPECT_EQ(links[3].line, 10);
}

// Folders come first because opening an output stream creates the file but not its parents. Binary
// mode keeps the line ends as given, and the unnamed stream closes at the end of its statement, so
// the file is complete when the checker reads it.
void write(const fs::path &file, const std::string &text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(DocumentLinks, EveryWayALinkLeadsNowhereIsReported) {
    test::TempFolder root("doc-links");
    write(root.path() / "docs" / "guide.md", "# Guide\n\n## Known place\n\ntext\n");
    write(root.path() / "docs" / "a picture.png", "png");
    write(root.path() / "README.md",
          "# Front\n"
          "[fine](docs/guide.md) [fine](docs/guide.md#known-place) [fine](#front)\n"
          "[fine](docs/a%20picture.png) [fine](https://example.org/x.md#y) [fine](docs)\n"
          "[a](docs/missing.md)\n"
          "[b](docs/guide.md#unknown)\n"
          "[c](#nowhere)\n"
          "[d](../outside.md)\n"
          "[e](/etc/passwd)\n"
          "![f](docs/a%20picture.png#top)\n"
          "[g]()\n");
    // A message gives file, line, the target as written, and the reason. The reason names the
    // decoded path, so "a%20picture.png" in the target reads "a picture.png" after it. An empty
    // target leaves nothing between its two colons.
    const std::vector<std::string> expected{
        "README.md:4: docs/missing.md: no file docs/missing.md",
        "README.md:5: docs/guide.md#unknown: no heading 'unknown' in docs/guide.md",
        "README.md:6: #nowhere: no heading 'nowhere' in README.md",
        "README.md:7: ../outside.md: outside the source tree",
        "README.md:8: /etc/passwd: an absolute path, which leads elsewhere on every other machine",
        "README.md:9: docs/a%20picture.png#top: an anchor into docs/a picture.png, which has no "
        "headings",
        "README.md:10: : an empty link",
    };
    // Comparing whole lists also proves that the good links raise nothing and that faults come in
    // the order of the lines.
    EXPECT_EQ(test::broken_links(root.path(), root.path() / "README.md"), expected);
}

TEST(ManPage, TurnsTheGuideIntoSectionsOfRoff) {
    tools::ManPage page;
    page.name = "tool";
    page.source = "hue13 9.9";
    // Maps a heading of the guide to the manual section it goes under. "Deeper" is a third-level
    // heading in the guide, yet it comes out as the full section OPTIONS.
    page.sections_as = {{"Use", "DESCRIPTION"}, {"Deeper", "OPTIONS"}};
    // Two documents go in. The title of the first supplies the NAME line, while the title of the
    // second becomes a section, MORE, with its own headings as subsections under it.
    const std::string roff = tools::render_man(page, {"# tool — does a thing\n"
                                                      "\n"
                                                      "Intro with `--opt` and *File → Load*.\n"
                                                      "\n"
                                                      "## See also\n"
                                                      "\n"
                                                      "[other](other.md)\n"
                                                      "\n"
                                                      "## Use\n"
                                                      "\n"
                                                      "- an item\n"
                                                      "  .starting a line\n"
                                                      "\n"
                                                      "![picture](p.png)\n"
                                                      "\n"
                                                      "```\n"
                                                      "tool -x C:\\GAME\n"
                                                      "```\n"
                                                      "\n"
                                                      "| key | strip | what |\n"
                                                      "|---|---|---|\n"
                                                      "| **Alt+S** | `swp` | swap — 1×2 |\n"
                                                      "\n"
                                                      "### Deeper\n",
                                                      "# More\n\n## Part\n\nLast.\n"});
    // The intro and "Use" share one DESCRIPTION, and "See also" moves to the very end, after the
    // second document. The picture leaves no text. A table row becomes a tagged entry: its first
    // cell is the tag, and each later cell follows its column's header. A line that starts with a
    // dot gets \& in front, or roff would take it for a request. Hyphens, backslashes and signs
    // outside ASCII are written as roff escapes for the same reason: to print as themselves.
    EXPECT_EQ(roff, ".TH TOOL 1 \"\" \"hue13 9.9\" \"User Commands\"\n"
                    ".nh\n"
                    ".SH NAME\n"
                    "tool \\- does a thing\n"
                    ".SH DESCRIPTION\n"
                    ".PP\n"
                    "Intro with \\fB\\-\\-opt\\fR and \\fIFile \\(-> Load\\fR.\n"
                    ".IP \\(bu 2\n"
                    "an item\n"
                    "\\&.starting a line\n"
                    ".PP\n"
                    ".RS 4\n"
                    ".nf\n"
                    "tool \\-x C:\\eGAME\n"
                    ".fi\n"
                    ".RE\n"
                    ".TP\n"
                    "\\fBAlt+S\\fR\n"
                    "\\fIstrip\\fR: \\fBswp\\fR\n"
                    ".br\n"
                    "\\fIwhat\\fR: swap \\(em 1\\(mu2\n"
                    ".SH OPTIONS\n"
                    ".SH MORE\n"
                    ".SS Part\n"
                    ".PP\n"
                    "Last.\n"
                    ".SH SEE ALSO\n"
                    ".PP\n"
                    "other\n");
}

TEST(ManPage, ADocumentsOwnNameSectionIsTheOneWhatisReads) {
    tools::ManPage page;
    page.name = "palconv";
    // The title and the NAME section describe the tool differently, "the converter" against
    // "convert palettes", so the output shows which one was used.
    const std::string roff = tools::render_man(
        page, {"# palconv — the converter\n\n## NAME\n\n`palconv` — convert\npalettes\n\n"
               "## SYNOPSIS\n\ntext\n"});
    // The section's text wins and there is one NAME only. Its two source lines are joined, because
    // whatis expects the name, an escaped hyphen and the description on one line. The source was
    // left unset and gives an empty field.
    EXPECT_EQ(roff, ".TH PALCONV 1 \"\" \"\" \"User Commands\"\n"
                    ".nh\n"
                    ".SH NAME\n"
                    "palconv \\- convert palettes\n"
                    ".SH SYNOPSIS\n"
                    ".PP\n"
                    "text\n");
}

} // namespace
