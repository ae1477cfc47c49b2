// The careful writer: what a write does to links, owners, modes, hard links, read-only files,
// devices, pipes and a full disk, and that a failure at any step loses nothing and leaves no
// stray file behind.
#include "careful_folder.h"
#include "files/careful_file.h"
#include "files/read_file.h"
#include "support/device_node.h"

#include <gtest/gtest.h>

#include <algorithm>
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
using careful_test::bytes_of;
using Bytes = std::vector<uint8_t>;

// Everything the tests call unqualified, such as put, write, content, path, stat_of and entries,
// is inherited. write answers an empty string on success and a message on failure, so comparing
// with "" is the success check. entries() is compared as a whole set, so one stray temporary file
// is enough to fail a test. An optional last argument of write swaps in a table of system calls.
class CarefulFileTest : public careful_test::CarefulFolder {};

TEST_F(CarefulFileTest, ANewFileGetsTheUsualModeAndAnOldOneIsReplacedKeepingItsMode) {
    // The umask belongs to the whole process, so it is pinned here and put back at the end;
    // otherwise the expected mode would depend on who runs the suite. With 022, 0666 & ~022 gives
    // 0644.
    const mode_t mask = ::umask(022);
    EXPECT_EQ(write("new.pal", "new"), "");
    EXPECT_EQ(content("new.pal"), "new");
    EXPECT_EQ(stat_of("new.pal").st_mode & 07777, 0644u);

    put("private.pal", "old", 0600);
    // The old file still exists while its replacement is made, so the two cannot share an inode
    // number; a changed number therefore proves a new file.
    const ino_t before = stat_of("private.pal").st_ino;
    EXPECT_EQ(write("private.pal", "replaced"), "");
    EXPECT_EQ(content("private.pal"), "replaced");
    EXPECT_EQ(stat_of("private.pal").st_mode & 07777, 0600u) << "not widened";
    EXPECT_NE(stat_of("private.pal").st_ino, before) << "a new file took its place";
    EXPECT_EQ(entries(), (std::set<std::string>{"new.pal", "private.pal"}));
    ::umask(mask);
}

TEST_F(CarefulFileTest, ANewFilesModeFollowsTheUmaskAndAReplacedOneKeepsItsSetIdBits) {
    struct Case {
        mode_t umask, mode;
    };
    // Each mode is 0666 with the bits of the umask cleared, for example 0666 & ~027 = 0640.
    const Case cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}, {027, 0640}};
    for (const Case &c : cases) {
        const mode_t before = ::umask(c.umask);
        // The message is kept and checked only after the umask is back, so the changed mask covers
        // nothing but the write.
        const std::string error = write("new.pal", "new");
        ::umask(before);
        EXPECT_EQ(error, "");
        EXPECT_EQ(stat_of("new.pal").st_mode & 07777, c.mode) << "umask " << std::oct << c.umask;
        // Without this the next round would replace an existing file and keep its mode instead of
        // following the new umask.
        fs::remove(path("new.pal"));
    }
    // Our own file with set-id bits: replaced, the bits kept.
    put("tool.pal", "old", 06755);
    // Guards the check below: if the set-id bits had not been set in the first place, a comparison
    // after the write would say nothing about the writer. 06755 is 04000 (set-user-ID) + 02000
    // (set-group-ID) + 0755.
    ASSERT_EQ(stat_of("tool.pal").st_mode & 07777, 06755u);
    EXPECT_EQ(write("tool.pal", "new"), "");
    EXPECT_EQ(stat_of("tool.pal").st_mode & 07777, 06755u);
}

TEST_F(CarefulFileTest, ALinkStaysAndTheFileItNamesGetsTheContent) {
    fs::create_directory(path("real"));
    put("real/target.pal", "old", 0640);
    // A relative target is resolved against the folder of the link itself. Writing
    // link-to-link.pal thus goes through link.pal to real/target.pal.
    fs::create_symlink("real/target.pal", path("link.pal"));
    fs::create_symlink("link.pal", path("link-to-link.pal"));
    // The folder real exists but created.pal does not, so the link dangles and the write has to
    // create the file it names.
    fs::create_symlink("real/created.pal", path("dangling.pal"));
    // Two links naming each other never lead to a file, so following them has to end in ELOOP.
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

    // A link with an absolute target, read as it stands (not under the link's folder).
    fs::create_symlink(path("real/target.pal"), path("absolute.pal"));
    EXPECT_EQ(write("absolute.pal", "by its full name"), "");
    EXPECT_EQ(content("real/target.pal"), "by its full name");
    EXPECT_TRUE(fs::is_symlink(path("absolute.pal")));

    // The expected text comes from strerror, so the check does not depend on how the C library
    // words the error.
    const std::string loop = write("loop-a", "never");
    EXPECT_NE(loop.find(std::strerror(ELOOP)), std::string::npos) << loop;
    EXPECT_TRUE(fs::is_symlink(path("loop-a")));

    EXPECT_EQ(entries(),
              (std::set<std::string>{"real", "link.pal", "link-to-link.pal", "dangling.pal",
                                     "absolute.pal", "loop-a", "loop-b"}));
    // The listing above shows only the top folder. A temporary file left beside the real target
    // would be missed there, so the target's own folder is listed too.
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
    // Handing the fresh file over clears its set-id bits; they must be back afterwards.
    for (const mode_t mode : {0664, 04755, 02755, 06711}) {
        // The modes cover no set-id bit (0664), set-user-ID alone (04755), set-group-ID alone
        // (02755) and both (06711).
        put("theirs.pal", "old", mode);
        ASSERT_EQ(::chown(path("theirs.pal").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chmod(path("theirs.pal").c_str(), mode), 0); // chown cleared the bits
        EXPECT_EQ(write("theirs.pal", "new"), "");
        EXPECT_EQ(content("theirs.pal"), "new");
        // Owner, group and mode are checked together because keeping one can undo another: a
        // writer that set mode 04755 first and changed the owner afterwards would end with 0755.
        EXPECT_EQ(stat_of("theirs.pal").st_uid, nobody->pw_uid);
        EXPECT_EQ(stat_of("theirs.pal").st_gid, nobody->pw_gid);
        EXPECT_EQ(stat_of("theirs.pal").st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(entries(), std::set<std::string>{"theirs.pal"});
    }
}

files::SystemCalls chown_refused() {
    files::SystemCalls calls = files::real_system_calls();
    calls.fchown = [](int, uid_t, gid_t) {
        errno = EPERM;
        return -1;
    };
    return calls;
}

// The calls of a user who may not give files away, whose fresh files all belong to someone other
// than the target's owner: the writer must try to hand the fresh file over, and be refused.
files::SystemCalls fresh_files_of_another_owner() {
    files::SystemCalls calls = chown_refused();
    calls.fstat = [](int fd, struct stat *status) {
        const int answer = ::fstat(fd, status);
        // Shifts the owner seen through this table by one. A fresh file of user 1000 is reported
        // as 1001, and one made by root as 1, so it matches neither a target of user 1000 nor one
        // given to 65534.
        status->st_uid += 1;
        return answer;
    };
    return calls;
}

TEST_F(CarefulFileTest, WhereTheOwnerCannotBeKeptOrLinksWouldSplitTheFileIsWrittenInPlace) {
    // A file of another owner that we may not hand back: written in place, the same file. Where
    // the suite runs as root the file really is another user's, and stays theirs.
    put("theirs.pal", "a much longer old content", 0666);
    // The chown is tried only as root, and foreign is true only if it worked. For an ordinary user
    // the file stays their own and the shifted owner from fstat alone forces the case.
    const bool foreign = ::geteuid() == 0 && ::chown(path("theirs.pal").c_str(), 65534, 65534) == 0;
    // Taken after the chown, so it holds the owner that the write must keep.
    const struct stat before = stat_of("theirs.pal");
    EXPECT_EQ(write("theirs.pal", "short", fresh_files_of_another_owner()), "");
    // The new content is shorter on purpose. Overwriting without cutting the file would leave
    // "shorth longer old content".
    EXPECT_EQ(content("theirs.pal"), "short") << "cut to the new length";
    EXPECT_EQ(stat_of("theirs.pal").st_ino, before.st_ino) << "the same file";
    EXPECT_EQ(stat_of("theirs.pal").st_uid, before.st_uid);
    if (foreign) {
        EXPECT_EQ(stat_of("theirs.pal").st_uid, 65534u);
    }

    // Two names of one file: both see the new content.
    put("one.pal", "old");
    // Renaming a fresh file over one.pal would give that name a new inode and leave two.pal with
    // the old content and a link count of 1. Only writing into the shared file keeps both names
    // together.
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
    // rfind with start position 0 can match only at the very beginning, so this checks that the
    // message opens with the full path and a colon.
    EXPECT_EQ(locked.rfind(path("locked.pal").string() + ": ", 0), 0u) << locked;
    EXPECT_EQ(content("locked.pal"), "old") << "refused even by root: marked read-only";

    fs::create_directory(path("folder"));
    EXPECT_NE(write("folder", "new").find(std::strerror(EISDIR)), std::string::npos);
    // Here the parent folder is absent, so there is nowhere to put even a temporary file; any
    // message will do.
    EXPECT_NE(write("no-such-folder/x.pal", "new"), "");
    EXPECT_EQ(entries(), (std::set<std::string>{"locked.pal", "folder"}));
}

TEST_F(CarefulFileTest, ANameOfTheLongestLegalLengthCanBeWritten) {
    // 255 bytes is the usual Linux limit for one file name. A temporary name formed by adding
    // anything to this one would be too long, so the replacement below fails unless the writer
    // picks a shorter name.
    const std::string longest(255, 'p');
    EXPECT_EQ(write(longest, "fits"), "");
    EXPECT_EQ(content(longest), "fits");
    put(longest, "old");
    EXPECT_EQ(write(longest, "again"), "");
    EXPECT_EQ(content(longest), "again") << "the old file replaced, its fresh copy's name cut";
    EXPECT_EQ(entries(), std::set<std::string>{longest});
}

TEST_F(CarefulFileTest, ADeviceIsWrittenDirectlyAndStaysADevice) {
    // The machine's devices again, of the test's own: a faulty writer replaces only these.
    for (const auto &[name, which] :
         {std::pair{"null", test::Device::null}, std::pair{"full", test::Device::full}}) {
        // make_device answers with a reason when it cannot create the node, which normally takes
        // privileges, and the test is then skipped rather than failed.
        if (const std::string why = test::make_device(path(name), which); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
    EXPECT_EQ(write("null", "gone"), "");
    // A writer that renamed a fresh file over the node would leave an ordinary file here, even
    // though the write itself reported success.
    EXPECT_TRUE(test::is_device(path("null"), test::Device::null)) << "still a device";
    // The full device answers every write with ENOSPC, which gives a real write error without
    // filling a disk.
    const std::string full = write("full", "gone");
    EXPECT_NE(full.find(std::strerror(ENOSPC)), std::string::npos) << full;
    EXPECT_TRUE(test::is_device(path("full"), test::Device::full)) << "a failed write keeps it";
    EXPECT_EQ(entries(), (std::set<std::string>{"full", "null"})) << "nothing made beside them";
}

TEST_F(CarefulFileTest, APipeWithoutAReaderIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
    // Opening a pipe for writing normally blocks until somebody opens it for reading; with
    // O_NONBLOCK it fails at once instead. A writer that blocked would hang the test on this line.
    const std::string refused = write("pipe", "nobody listens"); // returns, never waits
    EXPECT_NE(refused.find("no reader"), std::string::npos) << refused;

    // A reader opened first (without waiting for a writer), read with a deadline: the write
    // must find it at once, and the test ends whatever the writer does.
    const int reader = ::open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0) << std::strerror(errno);
    // The write finishes before anything is read, on this same thread. That works because the few
    // bytes fit in the pipe's buffer.
    const std::string written = write("pipe", "someone listens");
    std::string heard;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        char buffer[64];
        // The reader does not block: it gets -1 while a writer holds the pipe open without data,
        // and 0 while no writer has it open. A 0 therefore counts as the end only once some bytes
        // have arrived.
        const ssize_t got = ::read(reader, buffer, sizeof buffer);
        if (got > 0) {
            heard.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 && !heard.empty()) {
            break; // the writer closed its end
        } else {
            // Reached on -1 and on a 0 before any data. The short pause keeps the loop from
            // spinning until the deadline.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ::close(reader);
    EXPECT_EQ(written, "");
    EXPECT_EQ(heard, "someone listens");
    EXPECT_TRUE(fs::is_fifo(path("pipe")));
    EXPECT_EQ(entries(), std::set<std::string>{"pipe"});
}

TEST_F(CarefulFileTest, AReadNeverWaitsOnAPipe) {
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
    // A plain open of a pipe for reading would wait for a writer, and there is none here, so an
    // error has to come back instead.
    const files::FileRead pipe = files::read_file(path("pipe"), 768, files::Limit::cut);
    EXPECT_NE(pipe.error.find("pipe"), std::string::npos) << pipe.error;
    fs::create_directory(path("folder"));
    EXPECT_NE(files::read_file(path("folder"), 768, files::Limit::cut).error, "");
    const files::FileRead missing = files::read_file(path("none"), 768, files::Limit::cut);
    // An absent file has its own flag, so a caller can tell it from one that exists but cannot be
    // read.
    EXPECT_TRUE(missing.missing);
    put("big", std::string(1000, 'b'));
    // The same 1000-byte file meets the same limit of 768 twice: cut returns the first 768 bytes,
    // refuse returns an error.
    EXPECT_EQ(files::read_file(path("big"), 768, files::Limit::cut).bytes.size(), 768u);
    EXPECT_NE(files::read_file(path("big"), 768, files::Limit::refuse).error.find("too large"),
              std::string::npos);
    // This device never reaches an end, so only the limit can stop the read.
    EXPECT_EQ(files::read_file("/dev/zero", 768, files::Limit::cut).bytes, Bytes(768, 0));
}

TEST_F(CarefulFileTest, AFullDiskKeepsTheOldFileAndLeavesNothingBehind) {
    std::string why;
    // Mounting usually needs privileges; where it is not possible, why holds the reason for the
    // skip.
    if (!mount_small_disk("disk", 64 * 1024, why)) {
        GTEST_SKIP() << why;
    }
    put("disk/palette.pal", "the old palette");
    // 256 KiB cannot fit on a 64 KiB disk, so the write has to fail partway, after the fresh file
    // may already have been started.
    const std::string full = write("disk/palette.pal", std::string(256 * 1024, 'x'));
    EXPECT_NE(full.find("cannot write it"), std::string::npos) << full;
    EXPECT_EQ(content("disk/palette.pal"), "the old palette");
    EXPECT_EQ(entries("disk"), std::set<std::string>{"palette.pal"});
}

// Each step of a replacement made to fail in turn.
TEST_F(CarefulFileTest, AFailureAtAnyStepKeepsTheOldFileAndLeavesNothingBehind) {
    // step only labels a failed check; calls is the table with one call broken, and message is the
    // part of the error that tells which stage gave up.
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
        // Half of the request is written each time, but a request for one byte goes through whole,
        // since 1 / 2 = 0 would never make progress. The nine bytes of "in halves" go out as 4, 2,
        // 1, 1 and 1.
        return ::write(fd, bytes, count > 1 ? count / 2 : count); // partial writes go on
    };
    files::SystemCalls fsync_fails = files::real_system_calls();
    fsync_fails.fsync = [](int) {
        errno = EIO;
        return -1;
    };
    files::SystemCalls close_fails = files::real_system_calls();
    // The descriptor is really closed before the failure is reported, so the test leaks none.
    close_fails.close = [](int fd) {
        ::close(fd);
        errno = EIO;
        return -1;
    };
    files::SystemCalls rename_fails = files::real_system_calls();
    rename_fails.rename = [](int, const char *, int, const char *, unsigned) {
        errno = EACCES;
        return -1;
    };
    files::SystemCalls mkstemp_fails = files::real_system_calls();
    mkstemp_fails.mkstempat = [](int, char *, mode_t) {
        errno = EIO;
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
        // Each round starts from the same old file, so one broken step cannot affect the check of
        // the next.
        put("palette.pal", "the old palette", 0640);
        const std::string error = write("palette.pal", "the new palette", c.calls);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.step << ": " << error;
        EXPECT_EQ(content("palette.pal"), "the old palette") << c.step;
        EXPECT_EQ(entries(), std::set<std::string>{"palette.pal"}) << c.step;
        // A new file fails the same way and leaves nothing at all.
        EXPECT_NE(write("new.pal", "x", c.calls), "") << c.step;
        EXPECT_EQ(entries(), std::set<std::string>{"palette.pal"}) << c.step;
    }
    // short_writes is kept out of the table above because it has to succeed: a partial write is
    // progress, not a failure.
    EXPECT_EQ(write("palette.pal", "in halves", short_writes), "");
    EXPECT_EQ(content("palette.pal"), "in halves");

    // In place (two links), a failed write leaves the file as it was: nothing is written to it
    // before the whole content is there.
    fs::create_hard_link(path("palette.pal"), path("other.pal"));
    EXPECT_NE(write("palette.pal", "never", write_fails), "");
    EXPECT_EQ(content("other.pal"), "in halves");
}

// What the writer did, in order, as the calls below record it.
std::vector<std::string> steps;
// Counts the calls made to the interrupting write further down. It lives outside the test because
// that lambda captures nothing, so the test must reset it before use; the same goes for steps.
int interruptions = 0;

// Passes every call on to the system and appends a line to steps for each folder opened, each
// fsync and each rename. The list keeps growing across writes, so a test clears it before each
// write it wants to examine.
files::SystemCalls recording_calls() {
    files::SystemCalls calls = files::real_system_calls();
    calls.openat = [](int folder, const char *name, int flags, mode_t mode) {
        const int fd = ::openat(folder, name, flags, mode);
        // Folders opened with O_PATH are left out: such a descriptor only names a place and cannot
        // be synced, so it is not the open that precedes the folder's fsync.
        if ((flags & O_DIRECTORY) != 0 && (flags & O_PATH) == 0) {
            steps.push_back("open folder " + std::to_string(fd));
        }
        return fd;
    };
    calls.fsync = [](int fd) {
        steps.push_back("fsync " + std::to_string(fd));
        return ::fsync(fd);
    };
    calls.rename = [](int from_folder, const char *from, int to_folder, const char *to,
                      unsigned flags) {
        steps.push_back("rename");
        return files::real_system_calls().rename(from_folder, from, to_folder, to, flags);
    };
    return calls;
}

TEST_F(CarefulFileTest, TheFolderIsSyncedAfterTheRenameAndOnlyThen) {
    const files::SystemCalls calls = recording_calls();
    // The fresh file's fsync, the rename, then the folder opened and synced.
    const auto synced_after_rename = [](const std::vector<std::string> &seen) {
        // The size is tested first, which keeps the indexing in range. The descriptor number ties
        // the last two steps together: "fsync 5", "rename", "open folder 6", "fsync 6" passes,
        // while a final "fsync 5" does not, and an open that failed with -1 is ruled out.
        return seen.size() == 4 && seen[0].starts_with("fsync ") && seen[1] == "rename" &&
               seen[2].starts_with("open folder ") && seen[2] != "open folder -1" &&
               seen[3] == "fsync " + seen[2].substr(std::string("open folder ").size());
    };
    steps.clear();
    EXPECT_EQ(write("new.pal", "new", calls), "");
    EXPECT_TRUE(synced_after_rename(steps)) << testing::PrintToString(steps);
    put("old.pal", "old");
    steps.clear();
    EXPECT_EQ(write("old.pal", "replaced", calls), "");
    EXPECT_TRUE(synced_after_rename(steps)) << testing::PrintToString(steps);

    // Copied from the recording table, so folder opens and fsyncs are still noted; the replaced
    // rename has to record itself.
    files::SystemCalls refused = calls;
    refused.rename = [](int, const char *, int, const char *, unsigned) {
        steps.push_back("rename");
        errno = EIO;
        return -1;
    };
    steps.clear();
    EXPECT_NE(write("old.pal", "never", refused), "");
    // Exactly one attempt: the rename was reached, and its failure was not answered by another
    // try.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "rename"), 1);
    EXPECT_TRUE(std::none_of(steps.begin(), steps.end(),
                             [](const std::string &s) { return s.starts_with("open folder"); }))
        << "a folder synced with nothing renamed into it: " << testing::PrintToString(steps);
}

TEST_F(CarefulFileTest, AnInterruptedWriteGoesOnAndAWriteOfNothingIsAFullDisk) {
    files::SystemCalls interrupted = files::real_system_calls();
    interrupted.write = [](int fd, const void *bytes, size_t count) -> ssize_t {
        // The counter is even on the first, third and every further odd call, so an interruption
        // comes before each write that succeeds, and that one takes at most three bytes.
        if (interruptions++ % 2 == 0) {
            errno = EINTR; // a signal came before anything was written
            return -1;
        }
        return ::write(fd, bytes, count > 3 ? 3 : count);
    };
    files::SystemCalls nothing_written = files::real_system_calls();
    // Reports no bytes written and no error. A loop that merely added the result to its progress
    // would never finish, so the writer has to treat 0 as a failure.
    nothing_written.write = [](int, const void *, size_t) -> ssize_t { return 0; };

    put("palette.pal", "the old palette");
    interruptions = 0;
    EXPECT_EQ(write("palette.pal", "the whole new palette", interrupted), "");
    EXPECT_EQ(content("palette.pal"), "the whole new palette");
    // The counter holds all calls, not only the interrupted ones. The 21 bytes need at least 7
    // writes of 3, each preceded by an interruption, so it reaches at least 14 and the bound of 7
    // is a loose one.
    EXPECT_GE(interruptions, 7) << "every interruption answered by a new try";

    const std::string full = write("palette.pal", "never", nothing_written);
    // The whole message is compared: path, stage and reason. The reason must be supplied by the
    // writer, since the replaced call leaves errno alone.
    EXPECT_EQ(full, path("palette.pal").string() + ": cannot write it: " + std::strerror(ENOSPC));
    EXPECT_EQ(content("palette.pal"), "the whole new palette");
    EXPECT_EQ(entries(), std::set<std::string>{"palette.pal"});
}

TEST_F(CarefulFileTest, AModeThatCannotBeSetOnTheFreshFileMeansWritingInPlace) {
    files::SystemCalls chmod_refused = files::real_system_calls();
    chmod_refused.fchmod = [](int, mode_t) {
        errno = EPERM;
        return -1;
    };
    // An old file: its mode cannot go to a fresh file, so the old file itself gets the content.
    put("palette.pal", "the old palette", 0640);
    // The inode number is what tells the two routes apart, because the content would be the same
    // after a replacement.
    const ino_t before = stat_of("palette.pal").st_ino;
    EXPECT_EQ(write("palette.pal", "new", chmod_refused), "");
    EXPECT_EQ(content("palette.pal"), "new");
    EXPECT_EQ(stat_of("palette.pal").st_ino, before) << "the same file";
    EXPECT_EQ(stat_of("palette.pal").st_mode & 07777, 0640u);
    // A new file is made with its mode, as a shell's `>` makes one: no mode to set afterwards.
    EXPECT_EQ(write("new.pal", "new", chmod_refused), "");
    EXPECT_EQ(content("new.pal"), "new");
    EXPECT_EQ(entries(), (std::set<std::string>{"palette.pal", "new.pal"}));
}

TEST_F(CarefulFileTest, AWriteNotCommittedLeavesTheTargetAsItWas) {
    put("palette.pal", "old");
    {
        // The class is used directly here because write would finish the job. The inner block
        // matters: file is destroyed at its end without a commit, and the checks after it see what
        // the destructor left.
        files::CarefulFile file(path("palette.pal"));
        ASSERT_TRUE(file.is_open());
        EXPECT_TRUE(file.write(bytes_of("abandoned")));
        EXPECT_EQ(entries().size(), 2u) << "the fresh file, while it is written";
        for (const std::string &name : entries()) {
            if (name != "palette.pal") {
                EXPECT_EQ(name.rfind(files::kTemporaryPrefix, 0), 0u) << "recognisable: " << name;
                // The prefix is followed by exactly six characters, the number that mkstemp fills
                // in to make a name unique.
                EXPECT_EQ(name.size(), std::string(files::kTemporaryPrefix).size() + 6);
            }
        }
    }
    EXPECT_EQ(content("palette.pal"), "old");
    EXPECT_EQ(entries(), std::set<std::string>{"palette.pal"});
}

} // namespace
