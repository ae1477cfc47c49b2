// files/extended_attributes.cpp — listing a file's attributes and making another's the same.
#include "files/extended_attributes.h"

#include <algorithm>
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

#ifndef __EMSCRIPTEN__
// The names of a file's attributes.
std::vector<std::string> names_of(int fd) {
    const std::vector<char> list =
        fetched([&](char *into, std::size_t size) { return ::flistxattr(fd, into, size); });
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        names.emplace_back(list.data() + at);
        at += names.back().size() + 1;
    }
    return names;
}
#endif

} // namespace

#ifdef __EMSCRIPTEN__
// The page's files live in memory, where no file has extended attributes.
void give_extended_attributes(int, int) {}
#else
void give_extended_attributes(int from_fd, int to_fd) {
    const std::vector<std::string> old_names = names_of(from_fd);
    for (const std::string &name : names_of(to_fd)) {
        if (std::find(old_names.begin(), old_names.end(), name) == old_names.end()) {
            (void)::fremovexattr(to_fd, name.c_str());
        }
    }
    for (const std::string &name : old_names) {
        const std::vector<char> value = fetched([&](char *into, std::size_t size) {
            return ::fgetxattr(from_fd, name.c_str(), into, size);
        });
        (void)::fsetxattr(to_fd, name.c_str(), value.data(), value.size(), 0);
    }
}
#endif

} // namespace files
