// files/extended_attributes.h — a file's extended attributes given to the file that replaces it.
//
// A replacement is a new file: without this it would lose the old one's `user.*` attributes, its
// access control lists (`system.posix_acl_*`) and its security label (`security.*`). Each is
// copied where the saving user may set it; one the user or the file system refuses is left out,
// as a copy made by the user would leave it. The new file gets no others: an attribute it was
// born with that the old file has not (the ACL a folder's default ACL gives every new file) is
// removed, so a save never widens or narrows who may read the file.
#pragma once

namespace files {

void give_extended_attributes(int from_fd, int to_fd);

} // namespace files
