// The careful writer and extended attributes: a file replaced by a fresh one keeps them.
#include "careful_folder.h"

#include <sys/xattr.h>

namespace {

using careful_test::CarefulFolder;

class CarefulAttributes : public CarefulFolder {
  protected:
    // Reads one attribute of a file in the folder. A failed read gives "(none)", while an
    // attribute that exists with no value has size 0 and gives an empty string, so the two cannot
    // be confused. A value over 64 bytes makes getxattr fail as well, so test values must stay
    // within that.
    std::string attribute(const std::string &name, const char *key) const {
        char value[64] = {};
        const ssize_t size = ::getxattr(path(name).c_str(), key, value, sizeof value);
        return size < 0 ? std::string("(none)")
                        : std::string(value, static_cast<std::size_t>(size));
    }
};

TEST_F(CarefulAttributes, AReplacedFileKeepsItsExtendedAttributes) {
    put("tagged.gpl", "old");
    const std::string note = "made for the title screen";
    if (::setxattr(path("tagged.gpl").c_str(), "user.hue13.note", note.data(), note.size(), 0) !=
        0) {
        GTEST_SKIP() << "no user attributes on this file system: " << std::strerror(errno);
    }
    ::setxattr(path("tagged.gpl").c_str(), "user.hue13.empty", "", 0, 0);
    // The old file exists until the fresh one takes its name, so the two cannot share an inode
    // number.
    const ino_t before = stat_of("tagged.gpl").st_ino;
    EXPECT_EQ(write("tagged.gpl", "new"), "");
    EXPECT_NE(stat_of("tagged.gpl").st_ino, before) << "a fresh file took its place";
    EXPECT_EQ(content("tagged.gpl"), "new");
    EXPECT_EQ(attribute("tagged.gpl", "user.hue13.note"), note);
    EXPECT_EQ(attribute("tagged.gpl", "user.hue13.empty"), "");
    EXPECT_EQ(entries(), std::set<std::string>{"tagged.gpl"});
}

} // namespace
