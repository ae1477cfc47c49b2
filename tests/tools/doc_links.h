// tests/tools/doc_links.h — the links of hue13's Markdown documents, checked as GitHub follows
// them: a relative link names a file or folder of the source tree, and an anchor (`#name`) a
// heading of the Markdown file it points into (or of its own document). Links to the web
// (`http:`, `https:`, `mailto:`) are not followed: the tests reach no network.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test {

// One line for each link of `document` (a file under `root`) that leads nowhere:
// "docs/editor.md:15: files.md#formats: no heading 'formats' in docs/files.md".
std::vector<std::string> broken_links(const std::filesystem::path &root,
                                      const std::filesystem::path &document);

// The files under `root` that `document`'s links point to (anchors left off), made relative to
// `root`.
std::vector<std::filesystem::path> link_targets(const std::filesystem::path &root,
                                                const std::filesystem::path &document);

} // namespace test
