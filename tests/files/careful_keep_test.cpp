// The careful writer and what a file keeps: a replacement gets the old file's ACL and no other;
// an in-place write's kept copy has its name only once it is whole and synced, copies and puts
// back a large sparse file a chunk at a time with its holes; set-id bits stay on the user's own
// file written in place; and a bound file in a full folder is written in place.
#include "careful_folder.h"

#include "files/in_place.h"

#include <csignal>

#include <sys/xattr.h>

namespace {

using careful_test::bytes_of;
using careful_test::CarefulFolder;
namespace fs = std::filesystem;

// Runs a program with its arguments; its exit status, and what it printed in `out`.
int run(const std::vector<std::string> &arguments, std::string *out = nullptr) {
    // The parent reads the output to its end before it waits for the child, so a program that
    // prints more than the pipe holds cannot block for good. Only standard output is caught;
    // standard error goes where the test's own goes.
    int printed[2];
    if (::pipe(printed) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(printed[1], 1);
        ::close(printed[0]);
        std::vector<char *> argv;
        for (const std::string &argument : arguments) {
            argv.push_back(const_cast<char *>(argument.c_str()));
        }
        // execvp needs a null pointer after the last argument. The pointers before it borrow the
        // strings in `arguments`, so those must stay alive and unchanged until the call.
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(printed[1]);
    std::string heard;
    char chunk[512];
    // read gives 0 only once every write end of the pipe is closed. The parent closes its own end
    // just above for that reason; with it open, this loop would never finish.
    for (ssize_t got; (got = ::read(printed[0], chunk, sizeof chunk)) > 0;) {
        heard.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(printed[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (out != nullptr) {
        *out = heard;
    }
    // A program that could not be started gives 127, and one ended by a signal gives -1, as a
    // failed pipe does above. A caller that compares with 0 takes all of these as failures.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Adds the checks on ACLs and on kept copies to the shared folder fixture. The ACL text comes from
// the getfacl program, while the presence of an ACL is asked of the file system itself, because
// getfacl also prints entries for a file that has only mode bits.
class CarefulKeep : public CarefulFolder {
  protected:
    // The file's ACL as getfacl prints it, without its header ("# file:", owner, group).
    std::string acl_of(const std::string &name) const {
        std::string printed;
        EXPECT_EQ(
            run({"getfacl", "--omit-header", "--absolute-names", path(name).string()}, &printed),
            0);
        return printed;
    }
    bool has_access_acl(const std::string &name) const {
        // With a size of 0 getxattr copies nothing and only reports the length, so no buffer is
        // needed. Any error counts as "no ACL", including a missing file.
        return ::getxattr(path(name).c_str(), "system.posix_acl_access", nullptr, 0) >= 0;
    }
    std::vector<std::string> kept() const {
        std::vector<std::string> names;
        // Looks only at the top folder of the test, not into subfolders such as "acl" or "locked".
        for (const std::string &name : entries()) {
            if (name.starts_with(files::kKeptOldPrefix)) {
                names.push_back(name);
            }
        }
        return names;
    }
};

// The folder's default ACL is the trap here: a fresh file made beside the old one inherits
// `u:nobody:---`. The writer has to take that entry off again, and then give the fresh file the
// old one's ACL if it had one.
TEST_F(CarefulKeep, AReplacedFileGetsTheOldFilesAclAndNoOther) {
    // acl is a dependency of the tests (debian-packages.txt): its absence is a failure.
    ASSERT_EQ(run({"setfacl", "--version"}), 0) << "setfacl, of the package acl";
    fs::create_directory(path("acl"));
    // The folder's default: a new file there denies nobody everything.
    if (run({"setfacl", "-d", "-m", "u:nobody:---", path("acl").string()}) != 0) {
        GTEST_SKIP() << "no ACLs on the file system of " << folder_;
    }
    struct Case {
        const char *what;
        const char *own_acl; // setfacl -m, or none
    };
    const Case cases[] = {
        {"a file with no ACL keeps none", nullptr},
        {"a file with its own ACL keeps it", "u:nobody:r--,g:nogroup:rw-"},
    };
    for (const Case &c : cases) {
        put("acl/t.gpl", "old");
        // The file made by put inherits the folder's default entry as well, so it is stripped
        // first. The chmod comes after that, so that 0644 sets plain mode bits and not the mask of
        // an ACL.
        ASSERT_EQ(run({"setfacl", "-b", path("acl/t.gpl").string()}), 0) << "as it was made";
        ::chmod(path("acl/t.gpl").c_str(), 0644);
        if (c.own_acl != nullptr) {
            ASSERT_EQ(run({"setfacl", "-m", c.own_acl, path("acl/t.gpl").string()}), 0);
        }
        const std::string before = acl_of("acl/t.gpl");
        const mode_t mode = stat_of("acl/t.gpl").st_mode & 07777;
        // The old file still exists while the fresh one is made, so the two cannot share an inode
        // number. A changed number after the write therefore proves a replacement, and an equal
        // one would mean the file was written in place.
        const ino_t inode = stat_of("acl/t.gpl").st_ino;

        EXPECT_EQ(write("acl/t.gpl", "new"), "") << c.what;
        EXPECT_NE(stat_of("acl/t.gpl").st_ino, inode) << c.what << ": a fresh file took its place";
        EXPECT_EQ(acl_of("acl/t.gpl"), before) << c.what;
        EXPECT_EQ(has_access_acl("acl/t.gpl"), c.own_acl != nullptr) << c.what;
        EXPECT_EQ(stat_of("acl/t.gpl").st_mode & 07777, mode) << c.what;
        EXPECT_EQ(entries("acl"), std::set<std::string>{"t.gpl"}) << c.what;
    }
    // Who could read the file before still can.
    std::string why;
    // At this point the file is the one from the last case, whose own entry gives nobody read
    // access. Where the tests do not run as root the step gives nothing back, and only this check
    // is left out.
    const std::optional<std::string> read = as_test_user([&] { return content("acl/t.gpl"); }, why);
    if (read) {
        EXPECT_EQ(*read, "new") << "nobody reads it through its own ACL entry";
    }
    fs::remove(path("acl/t.gpl"));
    put("acl/t.gpl", "old");
    ASSERT_EQ(run({"setfacl", "-b", path("acl/t.gpl").string()}), 0);
    ::chmod(path("acl/t.gpl").c_str(), 0644);
    // Now the file has no ACL and mode 0644, so nobody reads it as "other". Had the inherited
    // entry stayed on the fresh file, the open in the child would fail and content would give an
    // empty string.
    EXPECT_EQ(write("acl/t.gpl", "for all"), "");
    const std::optional<std::string> for_all =
        as_test_user([&] { return content("acl/t.gpl"); }, why);
    if (for_all) {
        EXPECT_EQ(*for_all, "for all") << "anyone read it before, and the default says no";
    }
}

// The seam's kill: the first write to a file named like the writer's fresh files (the copy of
// the old content, while it is made) goes half way, and the process dies.
ssize_t dying_write(int fd, const void *bytes, size_t count, bool after_copy) {
    // Counts only the writes that match, because the test on `fresh` comes first in the condition
    // below. The parent never calls this function, so each forked child starts again from 0.
    static int seen;
    char link[64];
    char name[4096] = {};
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink adds no terminating zero. The buffer starts zeroed and its last byte is held back,
    // so the name is always terminated.
    const ssize_t length = ::readlink(link, name, sizeof name - 1);
    const std::string file = length > 0 ? fs::path(name).filename().string() : std::string();
    const bool fresh =
        file.starts_with(files::kTemporaryPrefix) && !file.starts_with(files::kKeptOldPrefix);
    // With `after_copy` false the kill hits the first write to a fresh file; with it true, the
    // first write to a file that is not fresh, which is the target. A name with the kept prefix
    // never counts as fresh, even if it also begins with the temporary prefix.
    if (fresh != after_copy && ++seen == 1) {
        (void)::write(fd, bytes, count / 2);
        ::raise(SIGKILL);
    }
    return ::write(fd, bytes, count);
}

TEST_F(CarefulKeep, AKeptCopyHasItsNameOnlyOnceItHoldsTheOldContentWhole) {
    const std::string old(3019, 'o');
    const std::string fresh(4000, 'n');
    struct Case {
        const char *what;
        // A plain function pointer, so the lambdas below can capture nothing; each passes its
        // choice to dying_write as a constant instead.
        ssize_t (*write)(int, const void *, size_t);
        bool target_old; // the target still holds the old content after the kill
    };
    const Case cases[] = {
        {"killed while the old content is copied",
         [](int fd, const void *bytes, size_t count) -> ssize_t {
             return dying_write(fd, bytes, count, false);
         },
         true},
        {"killed while the new content is written",
         [](int fd, const void *bytes, size_t count) -> ssize_t {
             return dying_write(fd, bytes, count, true);
         },
         false},
    };
    for (const Case &c : cases) {
        // A killed child cannot clean up, so its half-made files are still here for the next case
        // and would spoil the count of kept copies. entries() returns a finished set, so removing
        // files does not disturb the loop.
        for (const std::string &name : entries()) {
            fs::remove(path(name));
        }
        put("one.gpl", old);
        fs::create_hard_link(path("one.gpl"), path("two.gpl"));
        const pid_t child = ::fork();
        if (child == 0) {
            files::SystemCalls calls = files::real_system_calls();
            calls.write = c.write;
            (void)files::write_file(path("one.gpl"), bytes_of(fresh), calls);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that gets to `_exit(0)` never reached the chosen write, and the checks below
        // would then prove nothing about a kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.what;
        // The second link shows the target's own bytes. In the first case they are untouched,
        // since the copy is made before the target is written. In the second, half of a 4000-byte
        // write would leave 2000 new bytes over the start of the 3019 old ones.
        EXPECT_EQ(content("two.gpl") == old, c.target_old) << c.what;
        for (const std::string &copy : kept()) {
            EXPECT_TRUE(content(copy) == old)
                << c.what << ": " << copy << " holds " << content(copy).size() << " of 3019 bytes";
        }
        // The loop above checks nothing when there are no copies, so the count is pinned too: none
        // while the copy was still being made, exactly one once the target is being written.
        EXPECT_EQ(kept().size(), c.target_old ? 0u : 1u) << c.what;
    }
}

// What the writer did, in order: fsyncs and renames, with the names of the files they touched.
std::vector<std::string> steps;

// Gives the name the open file has at this moment, or an empty string if it cannot be read. After
// a rename the same descriptor gives the new name, so it has to be asked at the time of the call.
std::string name_of(int fd) {
    char link[64];
    char name[4096] = {};
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    return ::readlink(link, name, sizeof name - 1) > 0 ? fs::path(name).filename().string() : "";
}

TEST_F(CarefulKeep, AKeptCopyIsSyncedBeforeItGetsItsName) {
    files::SystemCalls calls = files::real_system_calls();
    calls.fsync = [](int fd) {
        steps.push_back("fsync " + name_of(fd));
        return ::fsync(fd);
    };
    calls.rename = [](int from_folder, const char *from, int to_folder, const char *to,
                      unsigned flags) {
        steps.push_back(std::string("rename ") + from + " " + to);
        return files::real_system_calls().rename(from_folder, from, to_folder, to, flags);
    };
    put("one.gpl", "old");
    fs::create_hard_link(path("one.gpl"), path("two.gpl"));
    steps.clear();
    EXPECT_EQ(write("one.gpl", "new", calls), "");
    EXPECT_EQ(content("two.gpl"), "new");
    // Finds the first rename that involves a kept name. The space before the prefix ties the match
    // to the start of a name, not to its middle.
    const auto renamed = std::find_if(steps.begin(), steps.end(), [](const std::string &step) {
        return step.starts_with("rename ") &&
               step.find(std::string(" ") + files::kKeptOldPrefix) != std::string::npos;
    });
    ASSERT_NE(renamed, steps.end()) << testing::PrintToString(steps);
    // "rename " is 7 characters long, so the old name runs from there to the next space: in
    // "rename a b" that space is at 8, and 8 - 7 gives the one character "a".
    const std::string fresh = renamed->substr(7, renamed->find(' ', 7) - 7);
    EXPECT_TRUE(fresh.starts_with(files::kTemporaryPrefix)) << fresh;
    // The search stops at the rename, so an fsync of the same file that came later does not count.
    EXPECT_NE(std::find(steps.begin(), renamed, "fsync " + fresh), renamed)
        << "synced before it was named: " << testing::PrintToString(steps);
    EXPECT_EQ(entries(), (std::set<std::string>{"one.gpl", "two.gpl"}));
}

// The bytes the writer wrote; the file whose first write fails.
std::size_t bytes_written;
// Zero means that no failure is armed. counted_write sets it back to zero when it strikes, so
// later writes to the same file, such as those that put the old content back, go through, and the
// test can see that the failure happened.
ino_t failing_inode;

ssize_t counted_write(int fd, const void *bytes, size_t count) {
    struct stat st {};
    if (failing_inode != 0 && ::fstat(fd, &st) == 0 && st.st_ino == failing_inode) {
        failing_inode = 0;
        errno = EIO;
        return -1;
    }
    const ssize_t written = ::write(fd, bytes, count);
    bytes_written += written > 0 ? static_cast<std::size_t>(written) : 0;
    return written;
}

// The blocks the kept copy holds when it is named.
blkcnt_t copy_blocks;
off_t copy_size;

TEST_F(CarefulKeep, ALargeSparseFileIsCopiedAndPutBackAChunkAtATimeWithItsHoles) {
    // 512 MiB long, yet only three blocks of 4096 bytes, 12288 in all, hold data. The 1 MiB limits
    // below lie far from both figures, so they tell a sparse copy from a full one with room for
    // the file system's rounding.
    constexpr off_t kSize = off_t{512} << 20;
    constexpr off_t kMiddle = kSize / 2;
    const std::string a(4096, 'a'), b(4096, 'b'), c(4096, 'c');
    const auto make = [&] {
        // Both names go first, so each call makes a new file and the hard link below finds its
        // name free. Removing a name that does not exist is no error.
        fs::remove(path("big.pal"));
        fs::remove(path("big-2.pal"));
        const int fd = ::open(path("big.pal").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // Lengthening an empty file this way writes no data, so it is one hole until the three
        // blocks are put in. The last of them ends exactly at kSize and leaves the length as it
        // is.
        ASSERT_EQ(::ftruncate(fd, kSize), 0);
        ASSERT_EQ(::pwrite(fd, a.data(), a.size(), 0), 4096);
        ASSERT_EQ(::pwrite(fd, b.data(), b.size(), kMiddle), 4096);
        ASSERT_EQ(::pwrite(fd, c.data(), c.size(), kSize - 4096), 4096);
        ::close(fd);
        fs::create_hard_link(path("big.pal"), path("big-2.pal"));
    };
    const auto at = [&](off_t offset) {
        std::string bytes(4096, '\0');
        const int fd = ::open(path("big-2.pal").c_str(), O_RDONLY);
        const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), offset);
        ::close(fd);
        // A failed or short read gives a shorter string, which then cannot equal a block of 4096
        // bytes.
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return bytes;
    };
    make();
    if (stat_of("big.pal").st_blocks * 512 > (off_t{1} << 20)) {
        GTEST_SKIP() << "the file system here keeps no holes";
    }
    files::SystemCalls calls = files::real_system_calls();
    calls.write = counted_write;
    calls.rename = [](int from_folder, const char *from, int to_folder, const char *to,
                      unsigned flags) {
        struct stat st {};
        // Only the rename that names the kept copy carries flags here. It is measured at that
        // moment because the copy is whole by then and is gone when write returns.
        if (flags != 0 && ::fstatat(from_folder, from, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            copy_blocks = st.st_blocks;
            copy_size = st.st_size;
        }
        return files::real_system_calls().rename(from_folder, from, to_folder, to, flags);
    };

    bytes_written = 0;
    failing_inode = 0;
    copy_blocks = copy_size = 0;
    EXPECT_EQ(write("big.pal", "the new palette", calls), "");
    EXPECT_EQ(content("big-2.pal"), "the new palette");
    EXPECT_EQ(copy_size, kSize) << "the copy is as long as the file";
    EXPECT_LE(copy_blocks * 512, off_t{1} << 20) << "and as sparse";
    EXPECT_LE(bytes_written, std::size_t{1} << 20) << "only the data was copied";
    EXPECT_EQ(entries(), (std::set<std::string>{"big.pal", "big-2.pal"}));

    // The new content fails: the old is put back, holes and all.
    make();
    // Taken after make(), which creates a new file with its own inode number. Going by inode
    // spares the copy's writes and fails only the target's first.
    failing_inode = stat_of("big.pal").st_ino;
    bytes_written = 0;
    const std::string error = write("big.pal", "never", calls);
    EXPECT_EQ(failing_inode, 0u) << "the target's write failed";
    EXPECT_NE(error.find("cannot write it: "), std::string::npos) << error;
    EXPECT_EQ(stat_of("big-2.pal").st_size, kSize);
    EXPECT_TRUE(at(0) == a && at(kMiddle) == b && at(kSize - 4096) == c) << "the data back";
    // Zeros written out would read the same as a hole, so the block count on the next line is what
    // tells them apart.
    EXPECT_TRUE(at(4096) == std::string(4096, '\0')) << "the holes back";
    EXPECT_LE(stat_of("big-2.pal").st_blocks * 512, off_t{1} << 20) << "as holes";
    EXPECT_LE(bytes_written, std::size_t{1} << 20);
    EXPECT_EQ(entries(), (std::set<std::string>{"big.pal", "big-2.pal"}));
}

TEST_F(CarefulKeep, TheUsersOwnSetIdFileKeepsItsBitsWrittenInPlace) {
    const passwd *user = careful_test::test_user();
    if (::geteuid() != 0 || user == nullptr) {
        GTEST_SKIP() << "needs root and the user nobody, whose writes clear set-id bits";
    }
    fs::create_directory(path("theirs"));
    // The user must own the folder to make fresh files in it; otherwise the one-link case could
    // not be a replacement.
    ASSERT_EQ(::chown(path("theirs").c_str(), user->pw_uid, user->pw_gid), 0);
    struct Case {
        const char *what;
        const char *name;
        bool second_link;
    };
    const Case cases[] = {
        {"in place (two links)", "theirs/tool", true},
        {"replaced (one link)", "theirs/solo", false},
    };
    for (const Case &c : cases) {
        put(c.name, "old");
        // The owner is set before the mode, because on Linux a change of owner can clear the
        // set-id bits that the chmod gives.
        ASSERT_EQ(::chown(path(c.name).c_str(), user->pw_uid, user->pw_gid), 0);
        ::chmod(path(c.name).c_str(), 06755);
        if (c.second_link) {
            fs::create_hard_link(path(c.name), path(std::string(c.name) + "-2"));
        }
        std::string why;
        const std::optional<std::string> error =
            as_test_user([&] { return write(c.name, "new"); }, why);
        ASSERT_TRUE(error) << why;
        EXPECT_EQ(*error, "") << c.what;
        EXPECT_EQ(content(c.name), "new") << c.what;
        EXPECT_EQ(stat_of(c.name).st_mode & 07777, 06755u) << c.what;
        EXPECT_EQ(stat_of(c.name).st_uid, user->pw_uid) << c.what;
    }
}

// The calls that fail the first write, or the first fsync, of a file that is not a fresh one.
bool fails_at_fsync;
// Fails once and then lets writes through, so the old bytes can be put back. `failed` is set only
// in the forked child, so the next case starts afresh, while `fails_at_fsync` is set in the parent
// before the fork and the child inherits it.
ssize_t failing_target_write(int fd, const void *bytes, size_t count) {
    static bool failed;
    if (!fails_at_fsync && !failed && !name_of(fd).starts_with(files::kTemporaryPrefix)) {
        failed = true;
        errno = EIO;
        return -1;
    }
    return ::write(fd, bytes, count);
}
int failing_target_fsync(int fd) {
    static bool failed;
    if (fails_at_fsync && !failed && !name_of(fd).starts_with(files::kTemporaryPrefix)) {
        failed = true;
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

TEST_F(CarefulKeep, WithNoCopyTheOldBytesTheNewContentCoversArePutBackFromMemory) {
    // A file anyone may write in a folder only root may: written in place, with no copy beside.
    fs::create_directory(path("locked"));
    ::chmod(path("locked").c_str(), 0755);
    // These are 55 bytes: the 200 new ones reach past the end, while "short" covers only the first
    // five. In both cases the bytes and the length must come back.
    const std::string old = "the old content, with a tail the new one does not cover";
    struct Case {
        const char *what;
        bool at_fsync;
        std::string fresh;
    };
    const Case cases[] = {
        {"a longer content whose write fails", false, std::string(200, 'n')},
        {"a shorter content whose fsync fails", true, "short"},
    };
    for (const Case &c : cases) {
        put("locked/shared.gpl", old, 0666);
        fails_at_fsync = c.at_fsync;
        const std::string &fresh = c.fresh;
        std::string why;
        const std::optional<std::string> error = as_test_user(
            [&] {
                files::SystemCalls calls = files::real_system_calls();
                calls.write = failing_target_write;
                calls.fsync = failing_target_fsync;
                return write("locked/shared.gpl", fresh, calls);
            },
            why);
        if (!error) {
            GTEST_SKIP() << why;
        }
        // Compared as a whole, not searched, so the message may not go on to name a kept copy.
        EXPECT_EQ(*error,
                  path("locked/shared.gpl").string() + ": cannot write it: " + std::strerror(EIO))
            << c.what;
        EXPECT_EQ(content("locked/shared.gpl"), old) << c.what;
        EXPECT_EQ(entries("locked"), std::set<std::string>{"shared.gpl"}) << c.what;
    }
}

TEST_F(CarefulKeep, ABoundFileInAFullFolderIsWrittenInPlace) {
    std::string why;
    if (!mount_small_disk("disk", 64 * 1024, why)) {
        GTEST_SKIP() << why;
    }
    put("source.gpl", std::string(3000, 'o'));
    put("disk/bound.gpl", "covered");
    if (!bind("source.gpl", "disk/bound.gpl", why)) {
        GTEST_SKIP() << why;
    }
    // Filled only now, since the file to bind onto had to be made while the disk still had room.
    // The source lies outside the small disk, so its growth from 3000 to 6000 bytes takes no space
    // there.
    fill("disk/filler");
    const std::string fresh(6000, 'n');
    EXPECT_EQ(write("disk/bound.gpl", fresh), "");
    EXPECT_TRUE(content("source.gpl") == fresh) << "the file itself had room";
    EXPECT_EQ(entries("disk"), (std::set<std::string>{"bound.gpl", "filler"}));
}

} // namespace
