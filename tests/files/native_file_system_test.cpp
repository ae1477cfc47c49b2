// The PC's disk on a folder of the operating system: which names it holds, so that a host never
// picks one for a new file.
#include "files/native_file_system.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(NativeFileSystem, HoldsEveryNameSomethingHasALinkToNothingToo) {
    test::TempFolder folder("holds");
    std::ofstream(folder.path() / "art-1.png") << "a picture";
    std::filesystem::create_directory(folder.path() / "art-2.png");
    std::filesystem::create_symlink(folder.path() / "gone", folder.path() / "art-3.png");
    files::NativeFileSystem files(folder.path());
    EXPECT_TRUE(files.holds("art-1.png"));
    EXPECT_TRUE(files.holds("art-2.png")) << "a folder";
    EXPECT_TRUE(files.holds("art-3.png")) << "a link to nothing";
    EXPECT_FALSE(files.holds("art-4.png"));
    EXPECT_FALSE(files.holds("missing/art.png"));
    EXPECT_FALSE(files.holds(""));
    EXPECT_TRUE(files.holds((folder.path() / "art-1.png").string())) << "an absolute name";
}

} // namespace
