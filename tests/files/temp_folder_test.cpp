// tests/files/temp_folder_test.cpp — the tests' temporary folders: unique, and gone afterwards
// whatever a test did to them.
#include "support/file_size_bound.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Makes folders as the tests do and takes rights away in one; what went wrong, or "".
std::string made_and_removed() {
    const test::TempFolder other("check");
    std::ofstream(other / "theirs") << "y";
    fs::path gone;
    {
        const test::TempFolder folder("check");
        if (folder.path() == other.path()) {
            return "two folders of one name";
        }
        if (!folder.path().filename().string().starts_with("hue13-check-") ||
            !fs::is_empty(folder.path())) {
            return "not a new folder of its name: " + folder.path().string();
        }
        // A tree a test made read-only and unsearchable, a link out of it, a file in it.
        fs::create_directories(folder / "a" / "b");
        std::ofstream(folder / "a" / "b" / "file") << "x";
        fs::create_directory_symlink(other.path(), folder / "a" / "out");
        fs::permissions(folder / "a" / "b", fs::perms::none);
        fs::permissions(folder / "a", fs::perms::owner_read);
        fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
        gone = folder.path();
    }
    if (fs::exists(gone)) {
        return "the folder was left: " + gone.string();
    }
    if (!fs::exists(other / "theirs")) {
        return "the link out was followed";
    }
    return "";
}

TEST(TempFolder, EachIsANewFolderOfItsOwnAndGoesWithEverythingInIt) {
    if (::geteuid() != 0) {
        EXPECT_EQ(made_and_removed(), "");
        return;
    }
    // Root removes any folder whatever its rights: the rights are given back for a user they
    // bind, so the folders are made and removed as one, in a folder of theirs.
    const passwd *nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "no user nobody to make the folders as";
    const test::TempFolder theirs("theirs");
    ASSERT_EQ(::chown(theirs.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        std::string said = "cannot become nobody";
        if (::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0 &&
            ::setenv("TMPDIR", theirs.path().c_str(), 1) == 0) {
            try {
                said = made_and_removed();
            } catch (const std::exception &e) {
                said = e.what();
            }
        }
        [[maybe_unused]] const ssize_t n = ::write(pipe_ends[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(said, "");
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

// A runaway writer cannot fill the machine's disk: this program and whatever it starts write no
// file past the bound.
TEST(TestBounds, NoTestProgramNorWhatItStartsWritesAFileOfMoreThanTwoGibibytes) {
    EXPECT_TRUE(test::file_size_bounded());
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_NE(limit.rlim_cur, RLIM_INFINITY);
    EXPECT_LE(limit.rlim_cur, rlim_t{2} << 30);
    // A shell started as a test starts one says so too (in blocks of 512 bytes).
    std::FILE *shell = ::popen("ulimit -f", "r");
    ASSERT_NE(shell, nullptr);
    char said[64] = {};
    ASSERT_NE(std::fgets(said, sizeof said, shell), nullptr);
    ::pclose(shell);
    EXPECT_NE(std::string(said), "unlimited\n");
    EXPECT_LE(std::strtoull(said, nullptr, 10), (rlim_t{2} << 30) / 512) << said;
}

} // namespace
