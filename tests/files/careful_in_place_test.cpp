// The careful writer in place: a file that must stay the same file (hard links, a folder we may
// not write, a bind mount, an owner we cannot give back) is refused on a full disk before a byte
// changes, is put back when a later step fails, and keeps its old content beside it until the
// new is synced.
#include "careful_folder.h"

#include "files/in_place.h"

#include <csignal>

namespace {

using careful_test::CarefulFolder;
namespace fs = std::filesystem;

// These tests run files::write_file on files that must keep their inode, and judge each run by the
// returned error text, the bytes read back and the names left in the folder. Failures come from a
// real tmpfs filled to its last byte, or from a copy of the real system calls with one entry
// replaced. The replacements capture nothing, so what they count or return lives in static
// variables, set before the write under test. Tests that need a mount or a second user skip with
// the reason where the machine refuses it.
class CarefulInPlace : public CarefulFolder {
  protected:
    // The kept copies of old contents in `sub`.
    std::vector<std::string> kept(const std::string &sub = {}) const {
        std::vector<std::string> names;
        for (const std::string &name : entries(sub)) {
            // A backward search that starts at 0 can match only at 0, so this asks whether the
            // name begins with the prefix.
            if (name.rfind(files::kKeptOldPrefix, 0) == 0) {
                names.push_back(name);
            }
        }
        return names;
    }
};

// Long enough to need disk pages of their own; compared with ==, never printed.
const std::string kOld(4096, 'o');
const std::string kNew(8192, 'n');
const std::string kShort(1024, 's');

// Tries two degrees of fullness: first no free byte at all, then exactly enough for the kept copy.
TEST_F(CarefulInPlace, AFullDiskRefusesTheWriteBeforeAnyByteChanges) {
    std::string why;
    if (!mount_small_disk("disk", 64 * 1024, why)) {
        GTEST_SKIP() << why;
    }
    put("disk/old.gpl", kOld);
    // The second name forces the in-place way: a new file renamed over old.gpl would leave
    // old2.gpl on the old inode.
    fs::create_hard_link(path("disk/old.gpl"), path("disk/old2.gpl"));
    fill("disk/filler");
    const std::string error = write("disk/old.gpl", kNew);
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    EXPECT_TRUE(content("disk/old.gpl") == kOld);
    // Read through the other name, this shows that the shared inode itself was not touched.
    EXPECT_TRUE(content("disk/old2.gpl") == kOld);
    EXPECT_EQ(entries("disk"), (std::set<std::string>{"old.gpl", "old2.gpl", "filler"}));

    // Room for the kept copy but not for the longer content: the reservation refuses it.
    ::truncate(path("disk/filler").c_str(), static_cast<off_t>(stat_of("disk/filler").st_size) -
                                                static_cast<off_t>(kOld.size()));
    // The kept copy takes the 4096 bytes just freed; growing the target from 4096 to 8192 needs
    // 4096 more, and none are left.
    const std::string reserved = write("disk/old.gpl", kNew);
    EXPECT_NE(reserved.find(std::strerror(ENOSPC)), std::string::npos) << reserved;
    EXPECT_TRUE(content("disk/old2.gpl") == kOld);
    // A reservation that had lengthened the file before it failed would show in the size.
    EXPECT_EQ(stat_of("disk/old.gpl").st_size, static_cast<off_t>(kOld.size()));
    // This time the kept copy did fit, so its absence here means it was removed again after the
    // refusal.
    EXPECT_EQ(entries("disk"), (std::set<std::string>{"old.gpl", "old2.gpl", "filler"}));
}

// In a sticky folder the test user may create files but not rename over or delete root's, so
// writing in place is the only way to change this one.
TEST_F(CarefulInPlace, AnotherUsersFileOnAFullDiskIsLeftAsItWas) {
    std::string why;
    if (!mount_small_disk("disk", 64 * 1024, why)) {
        GTEST_SKIP() << why;
    }
    ::chmod(path("disk").c_str(), 01777);
    put("disk/roots.gpl", kOld, 0666);
    fill("disk/filler");
    const std::optional<std::string> error =
        as_test_user([&] { return write("disk/roots.gpl", kNew); }, why);
    // No value means the step never ran; an empty string would mean that it ran and the write
    // succeeded.
    if (!error) {
        GTEST_SKIP() << why;
    }
    EXPECT_NE(error->find(std::strerror(ENOSPC)), std::string::npos) << *error;
    EXPECT_TRUE(content("disk/roots.gpl") == kOld);
    // A replacement made by the child would belong to the test user, not to root.
    EXPECT_EQ(stat_of("disk/roots.gpl").st_uid, 0u);
    EXPECT_EQ(entries("disk"), (std::set<std::string>{"roots.gpl", "filler"}));
}

// Each later step made to fail in turn: the old content is put back and no copy stays.
TEST_F(CarefulInPlace, AFailureAfterTheReservationPutsTheOldContentBack) {
    struct Case {
        const char *step;
        files::SystemCalls calls;
        const std::string &content;
    };
    // The first write, ftruncate and fsync are the kept copy's; the target's come after.
    static int calls_made;
    files::SystemCalls write_fails = files::real_system_calls();
    write_fails.write = [](int fd, const void *bytes, size_t count) -> ssize_t {
        if (++calls_made == 2) {
            errno = EIO;
            return -1;
        }
        return ::write(fd, bytes, count);
    };
    files::SystemCalls truncate_fails = files::real_system_calls();
    truncate_fails.ftruncate = [](int fd, off_t length) {
        if (++calls_made == 2) {
            errno = EIO;
            return -1;
        }
        return ::ftruncate(fd, length);
    };
    files::SystemCalls fsync_fails = files::real_system_calls();
    fsync_fails.fsync = [](int fd) {
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
            return ::fsync(fd); // a folder synced after the kept copy was made: not counted
        }
        if (++calls_made == 2) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    files::SystemCalls reserve_refused = files::real_system_calls();
    reserve_refused.reserve = [](int, off_t, off_t) { return ENOSPC; };
    const Case cases[] = {
        {"write", write_fails, kNew},
        {"ftruncate", truncate_fails, kShort}, // cut only when shorter
        {"fsync", fsync_fails, kNew},
        {"reservation", reserve_refused, kNew},
    };
    for (const Case &c : cases) {
        put("one.pal", kOld);
        fs::remove(path("two.pal"));
        fs::create_hard_link(path("one.pal"), path("two.pal"));
        calls_made = 0;
        const std::string error = write("one.pal", c.content, c.calls);
        EXPECT_NE(error.find("cannot write it: "), std::string::npos) << c.step << ": " << error;
        EXPECT_TRUE(content("two.pal") == kOld) << c.step;
        EXPECT_EQ(entries(), (std::set<std::string>{"one.pal", "two.pal"})) << c.step;
    }
}

TEST_F(CarefulInPlace, WhenTheOldContentCannotBePutBackItsKeptCopyStaysAndIsNamed) {
    static int writes;
    files::SystemCalls only_the_copy = files::real_system_calls();
    only_the_copy.write = [](int fd, const void *bytes, size_t count) -> ssize_t {
        // Unlike a single failure, this one lasts: each write after the copy's fails, so the
        // attempt to put the old content back fails as well.
        if (++writes > 1) {
            errno = EIO;
            return -1;
        }
        return ::write(fd, bytes, count);
    };
    // A static outlives the test body, so a repeated run in one process would otherwise start past
    // 1 and fail the copy's own write.
    writes = 0;
    put("one.pal", kOld);
    fs::create_hard_link(path("one.pal"), path("two.pal"));
    const std::string error = write("one.pal", "short", only_the_copy);
    const std::vector<std::string> copies = kept();
    ASSERT_EQ(copies.size(), 1u) << error;
    EXPECT_NE(error.find("the old content is kept in " + path(copies[0]).string()),
              std::string::npos)
        << error;
    EXPECT_TRUE(content(copies[0]) == kOld);
    // The mask drops the file type and keeps the permission bits. The original is 0644, so the
    // copy does not simply take over its mode.
    EXPECT_EQ(stat_of(copies[0]).st_mode & 07777, 0600u) << "no wider than the user's own";
}

// The writer runs in a forked child, because SIGKILL ends a process with no chance to clean up;
// the parent then looks at what is on disk.
TEST_F(CarefulInPlace, KilledHalfWayTheOldContentIsWholeInTheKeptCopy) {
    put("one.pal", kOld);
    fs::create_hard_link(path("one.pal"), path("two.pal"));
    const pid_t child = ::fork();
    if (child == 0) {
        // The first write is the kept copy's; the second, the target's, dies half done.
        static int writes;
        files::SystemCalls dies = files::real_system_calls();
        dies.write = [](int fd, const void *bytes, size_t count) -> ssize_t {
            // If kNew arrives as one call of 8192 bytes, 4096 of them reach the target before the
            // kill.
            if (++writes == 2) {
                (void)::write(fd, bytes, count / 2);
                ::raise(SIGKILL);
            }
            return ::write(fd, bytes, count);
        };
        (void)files::write_file(path("one.pal"), careful_test::bytes_of(kNew), dies);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that never got to a second write would exit with 0 and be caught here, before the
    // contents are judged.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const std::string damaged = content("two.pal");
    EXPECT_TRUE(damaged != kOld && damaged != kNew) << "caught half way";
    const std::vector<std::string> copies = kept();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].rfind(std::string(files::kKeptOldPrefix) + "one.pal-", 0), 0u)
        << "named after the file: " << copies[0];
    EXPECT_TRUE(content(copies[0]) == kOld) << "the old content, whole";
}

// The folder is root's with mode 0755, so the test user can make neither a new file nor a kept
// copy in it; mode 0666 still lets that user write the file.
TEST_F(CarefulInPlace, AWritableFileInAFolderTheUserMayNotWriteIsWrittenInPlace) {
    fs::create_directory(path("locked"));
    ::chmod(path("locked").c_str(), 0755);
    put("locked/shared.gpl", kOld, 0666);
    const ino_t before = stat_of("locked/shared.gpl").st_ino;
    std::string why;
    const std::optional<std::string> error =
        as_test_user([&] { return write("locked/shared.gpl", kNew); }, why);
    if (!error) {
        GTEST_SKIP() << why;
    }
    EXPECT_EQ(*error, "");
    EXPECT_TRUE(content("locked/shared.gpl") == kNew);
    // The same inode number as before shows that the file was written, not replaced.
    EXPECT_EQ(stat_of("locked/shared.gpl").st_ino, before);
    EXPECT_EQ(stat_of("locked/shared.gpl").st_uid, 0u);
    EXPECT_EQ(entries("locked"), std::set<std::string>{"shared.gpl"});
}

TEST_F(CarefulInPlace, AFileThatCannotBeRenamedOverIsWrittenInPlace) {
    struct Case {
        const char *why;
        int error_number;
    };
    const Case cases[] = {{"a mount point", EBUSY}, {"another file system", EXDEV}};
    for (const Case &c : cases) {
        static int refusal;
        refusal = c.error_number;
        files::SystemCalls calls = files::real_system_calls();
        calls.rename = [](int from_folder, const char *from, int to_folder, const char *to,
                          unsigned flags) {
            if (flags != 0) {
                // the kept copy's own name, beside the file
                return files::real_system_calls().rename(from_folder, from, to_folder, to, flags);
            }
            errno = refusal;
            return -1;
        };
        put("one.pal", kOld);
        EXPECT_EQ(write("one.pal", kNew, calls), "") << c.why;
        EXPECT_TRUE(content("one.pal") == kNew) << c.why;
        EXPECT_EQ(entries(), std::set<std::string>{"one.pal"}) << c.why;
    }

    // The real thing: a file bound onto another.
    put("source.pal", kOld);
    put("bound.pal", "covered");
    std::string why;
    if (!bind("source.pal", "bound.pal", why)) {
        GTEST_SKIP() << why;
    }
    EXPECT_EQ(write("bound.pal", kNew), "");
    EXPECT_TRUE(content("bound.pal") == kNew);
    EXPECT_TRUE(content("source.pal") == kNew) << "the bound file is the one written";
    EXPECT_EQ(entries(), (std::set<std::string>{"one.pal", "source.pal", "bound.pal"}));
}

} // namespace
