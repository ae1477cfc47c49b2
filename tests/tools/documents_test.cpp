// tests/tools/documents_test.cpp — the README and the guide in docs/ as a reader finds them:
// every link and picture leads somewhere, every page of the guide is reached from the README,
// and the manual pages the build makes from the guide read without a fault in roff and say
// what the guide says.
#include "doc_links.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = HUE13_SOURCE_DIR;
const fs::path kMan = fs::path(HUE13_BINARY_DIR) / "man";

std::vector<fs::path> documents() {
    std::vector<fs::path> found{kSource / "README.md"};
    // The walk does not go into subfolders of docs. Its order is unspecified, hence the sort
    // below, which keeps failure lists in a steady order.
    for (const fs::directory_entry &entry : fs::directory_iterator(kSource / "docs")) {
        if (entry.path().extension() == ".md") {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string read_text(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Documents, EveryLinkAndPictureLeadsSomewhere) {
    const std::vector<fs::path> all = documents();
    // With fewer than two documents, the README and at least one page, an empty list of faults
    // would prove little.
    ASSERT_GE(all.size(), 2U);
    std::vector<std::string> broken;
    for (const fs::path &document : all) {
        const std::vector<std::string> found = test::broken_links(kSource, document);
        broken.insert(broken.end(), found.begin(), found.end());
    }
    // Faults are gathered over the whole guide and compared with an empty list, so one failure
    // prints the broken links of all documents together.
    EXPECT_EQ(broken, std::vector<std::string>{});
}

TEST(Documents, EveryPageOfTheGuideIsReachedFromTheReadme) {
    // Paths in both containers are relative to the source root, the form link_targets returns, so
    // one page has one spelling and can be compared with the relative paths in the last loop.
    std::set<fs::path> reached{"README.md"};
    std::vector<fs::path> to_read{"README.md"};
    while (!to_read.empty()) {
        const fs::path document = to_read.back();
        to_read.pop_back();
        for (const fs::path &target : test::link_targets(kSource, kSource / document)) {
            // insert().second is true only the first time a page is met. Pages that link to each
            // other are therefore queued once and the walk ends. Pictures and other files are
            // dropped before they reach the set.
            if (target.extension() == ".md" && reached.insert(target).second) {
                to_read.push_back(target);
            }
        }
    }
    for (const fs::path &document : documents()) {
        EXPECT_TRUE(reached.contains(document.lexically_relative(kSource)))
            << document << " is linked from no page the README leads to";
    }
}

// What groff says of a page when it formats it with every warning on.
std::string groff_warnings(const fs::path &page) {
    test::TempFolder folder("man");
    const fs::path said = folder / "warnings";
    // -z throws the formatted page away and -ww turns every warning on, so what remains is
    // standard error, which goes to a file in the temporary folder.
    const std::string command =
        "groff -k -man -Tutf8 -ww -z '" + page.string() + "' 2>'" + said.string() + "'";
    const int status = std::system(command.c_str());
    // The status is the raw value from std::system, 0 on success. The warnings are read into the
    // result before the TempFolder is destroyed and takes the file with it.
    return "status " + std::to_string(status) + ": " + read_text(said);
}

// The page as a person reads it: formatted, with no line breaks inside a sentence.
std::string formatted(const fs::path &page) {
    test::TempFolder folder("man");
    const fs::path text = folder / "page.txt";
    // The 2000-character line keeps a paragraph on one line, so a searched phrase is not broken by
    // wrapping. The -P options go to the terminal driver and turn off colour escapes and
    // overstriking, which would put extra characters between the letters.
    const std::string command = "MANWIDTH=2000 groff -k -man -Tutf8 -P-cbou -rLL=2000n '" +
                                page.string() + "' >'" + text.string() + "' 2>/dev/null";
    // A non-fatal check, as this function returns a value: the caller still gets whatever text was
    // written and goes on to its own checks.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return read_text(text);
}

TEST(ManualPages, FormatWithoutAWarning) {
    for (const char *name : {"hue13.1", "palconv.1"}) {
        ASSERT_TRUE(fs::exists(kMan / name)) << "the build makes " << (kMan / name);
        // Comparing with the exact text covers two things at once: groff exits with 0, and nothing
        // follows the colon, which means no warnings.
        EXPECT_EQ(groff_warnings(kMan / name), "status 0: ") << name;
    }
}

TEST(ManualPages, SayWhatTheGuideSays) {
    const struct {
        const char *page;
        std::vector<std::string> says;
    } cases[] = {
        {"hue13.1",
         {"hue13 - an editor for the 256 colour registers of a VGA in mode 13h", "SYNOPSIS",
          "hue13 [--scale N]", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "--steady-screens",
          "Alt+Enter toggles full screen", "COLOUR TOOLS", "SCRIPTS", "--keep A-B", "FILES",
          "How hue13 writes files", "A read-only file is refused."}},
        {"palconv.1",
         {"palconv - convert palette files between formats", "SYNOPSIS",
          "palconv quantise [--colours N]", "EXIT STATUS", "--fill vga|black|none",
          "v << 2 | v >> 4"}},
    };
    for (const auto &c : cases) {
        const std::string text = formatted(kMan / c.page);
        for (const std::string &said : c.says) {
            // The phrases are matched literally, spaces and punctuation included, so options such
            // as "--keep A-B" must come out of roff with plain hyphens.
            EXPECT_NE(text.find(said), std::string::npos) << c.page << " lacks: " << said;
        }
    }
    // Nothing of the Markdown shows through.
    for (const char *page : {"hue13.1", "palconv.1"}) {
        const std::string text = formatted(kMan / page);
        // These marks are a code fence, the rule under a table's head, the middle of a link and
        // bold text.
        for (const char *mark : {"```", "|---", "](", "**"}) {
            EXPECT_EQ(text.find(mark), std::string::npos) << page << " shows " << mark;
        }
    }
    // The offsets are those of the first occurrence of each word in the page, so FILES must first
    // appear ahead of SEE ALSO.
    EXPECT_LT(formatted(kMan / "hue13.1").find("FILES"),
              formatted(kMan / "hue13.1").find("SEE ALSO"))
        << "SEE ALSO ends the page";
}

} // namespace
