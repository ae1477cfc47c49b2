// tools/man_page.h — a manual page in roff made from the guide's Markdown documents.
//
// hue13.1 and palconv.1 are not written by hand: mkman makes them from docs/editor.md (with
// docs/files.md) and docs/palconv.md at every build, so the guide and the manual say the same.
//
// How the documents become a page:
// - The first document's title `# NAME — what it is` gives the NAME section, unless the document
//   has a `## NAME` section of its own; what stands before its first heading after that is the
//   DESCRIPTION. Its `##` headings are sections (.SH, in capitals), deeper
//   ones subsections (.SS). A later document's title is a section and its headings subsections.
// - A heading named in `sections_as` is the section given there, whatever its depth, and a
//   section titled "See also" comes last, wherever it stood.
// - Paragraphs are .PP, list items .IP with a bullet, code blocks are shown as written (.nf).
// - A table's rows are tagged paragraphs (.TP): the first cell the tag, the second the text; in
//   a table of three columns or more each later cell is a line of its own after its column's
//   header.
// - Code and strong text are bold, emphasis italic; a link shows its text, an image nothing.
#pragma once

#include "tools/markdown.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tools {

struct ManPage {
    std::string name; // "hue13": the page's title is its capitals
    std::string section = "1";
    std::string source; // the footer's "hue13 0.1.0"
    std::string manual = "User Commands";
    // Headings of the guide that are the manual's own sections, by another name or at another
    // depth: {"Using the editor", "DESCRIPTION"} makes that heading `.SH DESCRIPTION`.
    std::vector<std::pair<std::string, std::string>> sections_as;
};

std::string render_man(const ManPage &page, const std::vector<std::string> &documents);

// Text made safe for roff: `\` and `-` escaped, a line's leading `.` or `'` guarded, the
// typographic characters of the documents as roff's own names (`—` \(em, `×` \(mu, `→` \(->).
std::string roff_escape(std::string_view text);

} // namespace tools
