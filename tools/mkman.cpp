// tools/mkman.cpp — mkman, which makes a manual page from the guide's Markdown documents.
//
//   mkman --source "hue13 0.1.0" [--as "HEADING=SECTION"]... OUT.1 DOCUMENT.md...
//
// The page's name and section come from OUT's name (hue13.1: HUE13, section 1); the documents
// are read in order, and each --as makes a heading of theirs that section of the manual (see
// tools/man_page.h). Exit status: 0 done, 1 a document that could not be
// read or a page that could not be written, 2 a bad command line.
#include "files/careful_file.h"
#include "tools/man_page.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kExitBadFile = 1;
constexpr int kExitUsage = 2;

int usage() {
    std::fprintf(
        stderr,
        "usage: mkman --source TEXT [--as HEADING=SECTION]... OUT.SECTION DOCUMENT.md...\n");
    return kExitUsage;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2 || args[0] != "--source") {
        return usage();
    }
    tools::ManPage page;
    page.source = args[1];
    std::size_t next = 2;
    while (next + 1 < args.size() && args[next] == "--as") {
        const std::string &rename = args[next + 1];
        const std::size_t equals = rename.find('=');
        if (equals == std::string::npos) {
            return usage();
        }
        page.sections_as.emplace_back(rename.substr(0, equals), rename.substr(equals + 1));
        next += 2;
    }
    if (args.size() < next + 2) {
        return usage();
    }
    const std::filesystem::path out = args[next];
    const std::string extension = out.extension().string();
    if (extension.size() < 2) {
        return usage();
    }
    page.name = out.stem().string();
    page.section = extension.substr(1);
    std::vector<std::string> documents;
    for (std::size_t i = next + 1; i < args.size(); ++i) {
        std::ifstream in(args[i], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            std::fprintf(stderr, "mkman: %s: cannot be read\n", args[i].c_str());
            return kExitBadFile;
        }
        documents.push_back(text.str());
    }
    const std::string roff = tools::render_man(page, documents);
    const files::Outcome written =
        files::write_file(out, {reinterpret_cast<const uint8_t *>(roff.data()), roff.size()});
    if (!written) {
        std::fprintf(stderr, "mkman: %s\n", written.why.c_str());
        return kExitBadFile;
    }
    return 0;
}
