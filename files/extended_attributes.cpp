// files/extended_attributes.cpp — listing a file's attributes and setting each on another.
#include "files/extended_attributes.h"

#include <string>
#include <vector>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif

namespace files {
namespace {

// The bytes a listing or value call fills, asked for again while they grow between the calls.
template <typename Call> std::vector<char> fetched(Call call) {
    std::vector<char> bytes;
    for (int tries = 0; tries < 4; ++tries) {
        const ssize_t size = call(nullptr, 0);
        if (size <= 0) {
            return {};
        }
        bytes.resize(static_cast<std::size_t>(size));
        const ssize_t got = call(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return bytes;
        }
    }
    return {};
}

} // namespace

#ifdef __EMSCRIPTEN__
// The page's files live in memory, where no file has extended attributes.
void copy_extended_attributes(const std::filesystem::path &, int) {}
#else
void copy_extended_attributes(const std::filesystem::path &from, int to_fd) {
    const std::vector<char> names = fetched(
        [&](char *into, std::size_t size) { return ::llistxattr(from.c_str(), into, size); });
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        const std::vector<char> value = fetched([&](char *into, std::size_t size) {
            return ::lgetxattr(from.c_str(), name.c_str(), into, size);
        });
        (void)::fsetxattr(to_fd, name.c_str(), value.data(), value.size(), 0);
    }
}
#endif

} // namespace files
