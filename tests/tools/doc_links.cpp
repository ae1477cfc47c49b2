// tests/tools/doc_links.cpp — following the documents' links (see doc_links.h).
#include "doc_links.h"

#include "tools/markdown.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace test {

namespace {

namespace fs = std::filesystem;
namespace md = tools::markdown;

// A file that cannot be opened gives an empty string here, not an exception, so a document read
// this way then has no links and no anchors.
std::string read_text(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool on_the_web(const std::string &target) {
    // The match is on the start of the target and is case-sensitive. A target that is not matched
    // here goes on to be handled as a path.
    return target.starts_with("http://") || target.starts_with("https://") ||
           target.starts_with("mailto:");
}

// `%20` and the like as the characters they stand for.
std::string decoded(const std::string &path) {
    std::string plain;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Both digits must lie inside the string, so a '%' among the last two characters is copied
        // as it stands. For "a%20b", i is 1, "20" read as hexadecimal gives 32, a space, and the
        // skip of 2 plus the loop's own step lands on 'b'.
        if (path[i] == '%' && i + 2 < path.size()) {
            plain += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            plain += path[i];
        }
    }
    return plain;
}

struct Target {
    fs::path file;      // lexically normal, absolute
    std::string anchor; // without '#'
};

// Splits a link at its first '#' and places the path relative to the document's folder. From
// /src/docs/editor.md, "files.md#formats" gives /src/docs/files.md and "formats", while "#formats"
// has an empty path and so stays in the document itself. The file is absolute only because the
// callers pass an absolute document.
Target resolve(const fs::path &document, const std::string &link) {
    const std::size_t hash = link.find('#');
    // With no '#', hash is npos and substr takes the whole link. The split comes before decoding,
    // so a "%23" in a file name does not start an anchor.
    const std::string path = decoded(link.substr(0, hash));
    Target target;
    target.file = path.empty() ? document : (document.parent_path() / path).lexically_normal();
    if (hash != std::string::npos) {
        target.anchor = link.substr(hash + 1);
    }
    return target;
}

bool inside(const fs::path &root, const fs::path &file) {
    // The test is on the spelling of the paths and does not follow symbolic links. Under /src,
    // /src/docs/a.md becomes "docs/a.md" and is inside, while /other becomes "../other" and is
    // not; the root itself becomes "." and counts as inside.
    const fs::path relative = file.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

std::vector<std::string> broken_links(const fs::path &root, const fs::path &document) {
    // Both paths get the same absolute, normal form because lexically_relative compares them part
    // by part without looking at the disk.
    const fs::path base = fs::absolute(root).lexically_normal();
    const fs::path self = fs::absolute(document).lexically_normal();
    const std::string name = self.lexically_relative(base).string();
    std::vector<std::string> broken;
    for (const md::Link &link : md::links(md::read_blocks(read_text(self)))) {
        auto report = [&](const std::string &why) {
            broken.push_back(name + ":" + std::to_string(link.line) + ": " + link.target + ": " +
                             why);
        };
        if (link.target.empty()) {
            report("an empty link");
            continue;
        }
        if (on_the_web(link.target)) {
            continue;
        }
        if (link.target.front() == '/') {
            report("an absolute path, which leads elsewhere on every other machine");
            continue;
        }
        const Target target = resolve(self, link.target);
        const std::string shown = target.file.lexically_relative(base).string();
        // This comes before the check for existence, so a link that climbs out of the tree is
        // reported even when this machine happens to have a file there.
        if (!inside(base, target.file)) {
            report("outside the source tree");
            continue;
        }
        // A folder satisfies this as well as a file.
        if (!fs::exists(target.file)) {
            report("no file " + shown);
            continue;
        }
        if (target.anchor.empty()) {
            continue;
        }
        if (target.file.extension() != ".md") {
            report("an anchor into " + shown + ", which has no headings");
            continue;
        }
        // The headings come from the same parser as the links, also when the target is the
        // document itself. The page is read again for each link with an anchor, as nothing is
        // cached.
        const std::vector<std::string> anchors =
            md::anchors(md::read_blocks(read_text(target.file)));
        if (std::find(anchors.begin(), anchors.end(), target.anchor) == anchors.end()) {
            report("no heading '" + target.anchor + "' in " + shown);
        }
    }
    return broken;
}

// Targets come back in document order, with repeats kept and without a check that they exist or
// lie under the root; broken_links does that checking.
std::vector<fs::path> link_targets(const fs::path &root, const fs::path &document) {
    const fs::path base = fs::absolute(root).lexically_normal();
    const fs::path self = fs::absolute(document).lexically_normal();
    std::vector<fs::path> targets;
    for (const md::Link &link : md::links(md::read_blocks(read_text(self)))) {
        if (!link.target.empty() && !on_the_web(link.target)) {
            targets.push_back(resolve(self, link.target).file.lexically_relative(base));
        }
    }
    return targets;
}

} // namespace test
