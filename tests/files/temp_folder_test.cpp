// tests/files/temp_folder_test.cpp — the tests' temporary folders: unique, and gone afterwards
// whatever a test did to them.
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(TempFolder, EachIsANewFolderOfItsOwnAndGoesWithEverythingInIt) {
    const test::TempFolder other("check");
    std::ofstream(other / "theirs") << "y";
    fs::path gone;
    {
        const test::TempFolder folder("check");
        EXPECT_NE(folder.path(), other.path()) << "two folders of one name";
        EXPECT_TRUE(folder.path().filename().string().starts_with("hue13-check-"));
        EXPECT_TRUE(fs::is_empty(folder.path()));
        // A tree a test made read-only and unsearchable, a link out of it, a file in it.
        fs::create_directories(folder / "a" / "b");
        std::ofstream(folder / "a" / "b" / "file") << "x";
        fs::create_directory_symlink(other.path(), folder / "a" / "out");
        fs::permissions(folder / "a" / "b", fs::perms::none);
        fs::permissions(folder / "a", fs::perms::owner_read);
        fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
        gone = folder.path();
    }
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(other / "theirs")) << "the link out was followed";
}

TEST(TempFolder, WhereNoFolderCanBeMadeItThrows) {
    test::TempFolder parent("parent");
    const char *before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", (parent / "missing").c_str(), 1);
    EXPECT_THROW(test::TempFolder("nowhere"), std::system_error);
    if (before) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

} // namespace
