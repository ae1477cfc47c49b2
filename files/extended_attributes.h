// files/extended_attributes.h — a file's extended attributes given to the file that replaces it.
//
// A replacement is a new file: without this it would lose the old one's `user.*` attributes, its
// access control lists (`system.posix_acl_*`) and its security label (`security.*`). Each is
// copied where the saving user may set it; one the user or the file system refuses is left out,
// as a copy made by the user would leave it.
#pragma once

#include <filesystem>

namespace files {

void copy_extended_attributes(const std::filesystem::path &from, int to_fd);

} // namespace files
