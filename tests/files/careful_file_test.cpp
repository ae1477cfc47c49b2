// The careful writer: what a write does to links, owners, modes, hard links, read-only files,
// devices, pipes and a full disk, and that a failure at any step loses nothing and leaves no
// stray file behind.
#include "files/careful_file.h"
#include "files/read_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string &text) {
    return Bytes(text.begin(), text.end());
}

class CarefulFileTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }

    fs::path path(const std::string &name) const { return folder_ / name; }
    void put(const std::string &name, const std::string &text, mode_t mode = 0644) const {
        std::ofstream(path(name), std::ios::binary) << text;
        ::chmod(path(name).c_str(), mode);
    }
    std::string content(const std::string &name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    struct stat stat_of(const std::string &name) const {
        struct stat st {};
        EXPECT_EQ(::lstat(path(name).c_str(), &st), 0) << name;
        return st;
    }
    // The names in the folder: what a test expects there, and no fresh file left over.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const fs::directory_entry &entry : fs::directory_iterator(folder_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    std::string write(const std::string &name, const std::string &text,
                      const files::SystemCalls &calls = files::real_system_calls()) const {
        return files::write_file(path(name), bytes_of(text), calls);
    }
    // Mounts a tmpfs of `bytes` on the folder; false (with the reason) where that is not allowed.
    bool mount_small_disk(std::size_t bytes, std::string &why) {
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
            return false;
        }
        mounted_ = true;
        return true;
    }

    test::TempFolder temp_{"careful"};
    const fs::path &folder_ = temp_.path();
    bool mounted_ = false;
};

TEST_F(CarefulFileTest, ANewFileGetsTheUsualModeAndAnOldOneIsReplacedKeepingItsMode) {
    const mode_t mask = ::umask(022);
    EXPECT_EQ(write("new.pal", "new"), "");
    EXPECT_EQ(content("new.pal"), "new");
    EXPECT_EQ(stat_of("new.pal").st_mode & 07777, 0644u);

    put("private.pal", "old", 0600);
    const ino_t before = stat_of("private.pal").st_ino;
    EXPECT_EQ(write("private.pal", "replaced"), "");
    EXPECT_EQ(content("private.pal"), "replaced");
    EXPECT_EQ(stat_of("private.pal").st_mode & 07777, 0600u) << "not widened";
    EXPECT_NE(stat_of("private.pal").st_ino, before) << "a new file took its place";
    EXPECT_EQ(entries(), (std::set<std::string>{"new.pal", "private.pal"}));
    ::umask(mask);
}

TEST_F(CarefulFileTest, ALinkStaysAndTheFileItNamesGetsTheContent) {
    fs::create_directory(path("real"));
    put("real/target.pal", "old", 0640);
    fs::create_symlink("real/target.pal", path("link.pal"));
    fs::create_symlink("link.pal", path("link-to-link.pal"));
    fs::create_symlink("real/created.pal", path("dangling.pal"));
    fs::create_symlink("loop-b", path("loop-a"));
    fs::create_symlink("loop-a", path("loop-b"));

    EXPECT_EQ(write("link-to-link.pal", "through two links"), "");
    EXPECT_TRUE(fs::is_symlink(path("link.pal")));
    EXPECT_TRUE(fs::is_symlink(path("link-to-link.pal")));
    EXPECT_EQ(content("real/target.pal"), "through two links");
    EXPECT_EQ(stat_of("real/target.pal").st_mode & 07777, 0640u);

    EXPECT_EQ(write("dangling.pal", "made"), "") << "as a shell's > does";
    EXPECT_TRUE(fs::is_symlink(path("dangling.pal")));
    EXPECT_EQ(content("real/created.pal"), "made");

    const std::string loop = write("loop-a", "never");
    EXPECT_NE(loop.find(std::strerror(ELOOP)), std::string::npos) << loop;
    EXPECT_TRUE(fs::is_symlink(path("loop-a")));

    EXPECT_EQ(entries(), (std::set<std::string>{"real", "link.pal", "link-to-link.pal",
                                                "dangling.pal", "loop-a", "loop-b"}));
    std::set<std::string> in_real;
    for (const auto &entry : fs::directory_iterator(path("real"))) {
        in_real.insert(entry.path().filename().string());
    }
    EXPECT_EQ(in_real, (std::set<std::string>{"target.pal", "created.pal"}));
}

TEST_F(CarefulFileTest, AnotherUsersFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a file to another user";
    }
    const passwd *nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    put("theirs.pal", "old", 0664);
    ASSERT_EQ(::chown(path("theirs.pal").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    EXPECT_EQ(write("theirs.pal", "new"), "");
    EXPECT_EQ(content("theirs.pal"), "new");
    EXPECT_EQ(stat_of("theirs.pal").st_uid, nobody->pw_uid);
    EXPECT_EQ(stat_of("theirs.pal").st_gid, nobody->pw_gid);
    EXPECT_EQ(stat_of("theirs.pal").st_mode & 07777, 0664u);
    EXPECT_EQ(entries(), std::set<std::string>{"theirs.pal"});
}

files::SystemCalls chown_refused() {
    files::SystemCalls calls = files::real_system_calls();
    calls.fchown = [](int, uid_t, gid_t) {
        errno = EPERM;
        return -1;
    };
    return calls;
}

TEST_F(CarefulFileTest, WhereTheOwnerCannotBeKeptOrLinksWouldSplitTheFileIsWrittenInPlace) {
    // A file of another owner that we may not hand back: written in place, still theirs.
    put("theirs.pal", "a much longer old content", 0666);
    const bool foreign = ::geteuid() == 0 && ::chown(path("theirs.pal").c_str(), 65534, 65534) == 0;
    const struct stat before = stat_of("theirs.pal");
    EXPECT_EQ(write("theirs.pal", "short", chown_refused()), "");
    EXPECT_EQ(content("theirs.pal"), "short") << "cut to the new length";
    if (foreign) {
        EXPECT_EQ(stat_of("theirs.pal").st_ino, before.st_ino) << "the same file";
        EXPECT_EQ(stat_of("theirs.pal").st_uid, 65534u);
    } else {
        std::cout << "[ note ] not root: the file stays ours, so no owner to keep in place\n";
    }

    // Two names of one file: both see the new content.
    put("one.pal", "old");
    fs::create_hard_link(path("one.pal"), path("two.pal"));
    EXPECT_EQ(write("one.pal", "shared"), "");
    EXPECT_EQ(content("one.pal"), "shared");
    EXPECT_EQ(content("two.pal"), "shared") << "the links were not split";
    EXPECT_EQ(stat_of("one.pal").st_nlink, 2u);
    EXPECT_EQ(entries(), (std::set<std::string>{"theirs.pal", "one.pal", "two.pal"}));
}

TEST_F(CarefulFileTest, ReadOnlyTargetsAndFoldersAreRefusedAndLeftAlone) {
    put("locked.pal", "old", 0444);
    const std::string locked = write("locked.pal", "new");
    EXPECT_NE(locked.find("cannot create it"), std::string::npos) << locked;
    EXPECT_EQ(locked.rfind(path("locked.pal").string() + ": ", 0), 0u) << locked;
    EXPECT_EQ(content("locked.pal"), "old") << "refused even by root: marked read-only";

    fs::create_directory(path("folder"));
    EXPECT_NE(write("folder", "new").find(std::strerror(EISDIR)), std::string::npos);
    EXPECT_NE(write("no-such-folder/x.pal", "new"), "");
    EXPECT_EQ(entries(), (std::set<std::string>{"locked.pal", "folder"}));
}

TEST_F(CarefulFileTest, ANameOfTheLongestLegalLengthCanBeWritten) {
    const std::string longest(255, 'p');
    EXPECT_EQ(write(longest, "fits"), "");
    EXPECT_EQ(content(longest), "fits");
    put(longest, "old");
    EXPECT_EQ(write(longest, "again"), "");
    EXPECT_EQ(entries(), std::set<std::string>{longest});
}

TEST_F(CarefulFileTest, ADeviceIsWrittenDirectlyAndAPipeWithoutAReaderIsRefusedAtOnce) {
    EXPECT_EQ(files::write_file("/dev/null", bytes_of("gone")), "");
    struct stat null_stat {};
    ASSERT_EQ(::stat("/dev/null", &null_stat), 0);
    EXPECT_TRUE(S_ISCHR(null_stat.st_mode)) << "the device is still a device";

    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
    const std::string refused = write("pipe", "nobody listens"); // returns, never waits
    EXPECT_NE(refused.find("no reader"), std::string::npos) << refused;

    std::string heard;
    std::thread reader([&] {
        std::ifstream in(path("pipe"), std::ios::binary); // waits for the writer
        heard.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    std::string written = "not yet";
    // The reader may not have opened yet: the writer is refused until it has.
    for (int tries = 0; tries < 2000 && !written.empty(); ++tries) {
        written = write("pipe", "someone listens");
        if (!written.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    reader.join();
    EXPECT_EQ(written, "");
    EXPECT_EQ(heard, "someone listens");
    EXPECT_TRUE(fs::is_fifo(path("pipe")));
    EXPECT_EQ(entries(), std::set<std::string>{"pipe"});
}

TEST_F(CarefulFileTest, AReadNeverWaitsOnAPipe) {
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
    const files::FileRead pipe = files::read_file(path("pipe"), 768, files::Limit::cut);
    EXPECT_NE(pipe.error.find("pipe"), std::string::npos) << pipe.error;
    fs::create_directory(path("folder"));
    EXPECT_NE(files::read_file(path("folder"), 768, files::Limit::cut).error, "");
    const files::FileRead missing = files::read_file(path("none"), 768, files::Limit::cut);
    EXPECT_TRUE(missing.missing);
    put("big", std::string(1000, 'b'));
    EXPECT_EQ(files::read_file(path("big"), 768, files::Limit::cut).bytes.size(), 768u);
    EXPECT_NE(files::read_file(path("big"), 768, files::Limit::refuse).error.find("too large"),
              std::string::npos);
    EXPECT_EQ(files::read_file("/dev/zero", 768, files::Limit::cut).bytes, Bytes(768, 0));
}

TEST_F(CarefulFileTest, AFullDiskKeepsTheOldFileAndLeavesNothingBehind) {
    std::string why;
    if (!mount_small_disk(64 * 1024, why)) {
        GTEST_SKIP() << why;
    }
    put("palette.pal", "the old palette");
    const std::string full = write("palette.pal", std::string(256 * 1024, 'x'));
    EXPECT_NE(full.find("cannot write it"), std::string::npos) << full;
    EXPECT_EQ(content("palette.pal"), "the old palette");
    EXPECT_EQ(entries(), std::set<std::string>{"palette.pal"});
}

// Each step of a replacement made to fail in turn.
TEST_F(CarefulFileTest, AFailureAtAnyStepKeepsTheOldFileAndLeavesNothingBehind) {
    struct Case {
        const char *step;
        files::SystemCalls calls;
        const char *message;
    };
    files::SystemCalls write_fails = files::real_system_calls();
    write_fails.write = [](int, const void *, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    files::SystemCalls short_writes = files::real_system_calls();
    short_writes.write = [](int fd, const void *bytes, size_t count) -> ssize_t {
        return ::write(fd, bytes, count > 1 ? count / 2 : count); // partial writes go on
    };
    files::SystemCalls fsync_fails = files::real_system_calls();
    fsync_fails.fsync = [](int) {
        errno = EIO;
        return -1;
    };
    files::SystemCalls close_fails = files::real_system_calls();
    close_fails.close = [](int fd) {
        ::close(fd);
        errno = EIO;
        return -1;
    };
    files::SystemCalls rename_fails = files::real_system_calls();
    rename_fails.rename = [](const char *, const char *) {
        errno = EACCES;
        return -1;
    };
    files::SystemCalls mkstemp_fails = files::real_system_calls();
    mkstemp_fails.mkstemp = [](char *) {
        errno = ENOSPC;
        return -1;
    };
    const Case cases[] = {
        {"write", write_fails, "cannot write it: "},
        {"fsync", fsync_fails, "cannot write it: "},
        {"close", close_fails, "cannot write it: "},
        {"rename", rename_fails, "cannot put it in place: "},
        {"mkstemp", mkstemp_fails, "cannot create it: "},
    };
    for (const Case &c : cases) {
        put("palette.pal", "the old palette", 0640);
        const std::string error = write("palette.pal", "the new palette", c.calls);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.step << ": " << error;
        EXPECT_EQ(content("palette.pal"), "the old palette") << c.step;
        EXPECT_EQ(entries(), std::set<std::string>{"palette.pal"}) << c.step;
        // A new file fails the same way and leaves nothing at all.
        EXPECT_NE(write("new.pal", "x", c.calls), "") << c.step;
        EXPECT_EQ(entries(), std::set<std::string>{"palette.pal"}) << c.step;
    }
    EXPECT_EQ(write("palette.pal", "in halves", short_writes), "");
    EXPECT_EQ(content("palette.pal"), "in halves");

    // In place (two links), a failed write leaves the file as it was: nothing is written to it
    // before the whole content is there.
    fs::create_hard_link(path("palette.pal"), path("other.pal"));
    EXPECT_NE(write("palette.pal", "never", write_fails), "");
    EXPECT_EQ(content("other.pal"), "in halves");
}

TEST_F(CarefulFileTest, AWriteNotCommittedLeavesTheTargetAsItWas) {
    put("palette.pal", "old");
    {
        files::CarefulFile file(path("palette.pal"));
        ASSERT_TRUE(file.is_open());
        EXPECT_TRUE(file.write(bytes_of("abandoned")));
        EXPECT_EQ(entries().size(), 2u) << "the fresh file, while it is written";
        for (const std::string &name : entries()) {
            if (name != "palette.pal") {
                EXPECT_EQ(name.rfind(files::kTemporaryPrefix, 0), 0u) << "recognisable: " << name;
                EXPECT_EQ(name.size(), std::string(files::kTemporaryPrefix).size() + 6);
            }
        }
    }
    EXPECT_EQ(content("palette.pal"), "old");
    EXPECT_EQ(entries(), std::set<std::string>{"palette.pal"});
}

} // namespace
