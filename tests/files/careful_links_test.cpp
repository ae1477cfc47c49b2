// The careful writer and links: a link another user planted in a shared folder is not followed,
// a name that leads to an open descriptor is written as a stream (appended where it appends,
// through a pipe, whatever the length of the file's name), and a link's text is read whole.
#include "careful_folder.h"

#include <unistd.h>

namespace {

using careful_test::bytes_of;
using careful_test::CarefulFolder;
namespace fs = std::filesystem;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class CarefulLinks : public CarefulFolder {};

// The process stays root throughout, so root counts as "us" and only the owners of the link and
// folder and the folder's mode vary. Each case rebuilds both folders, writes through the link,
// then checks either the secret's new content or the refusal and an untouched vault.
TEST_F(CarefulLinks, InASharedFolderOnlyTheUsersOrTheFolderOwnersLinksAreFollowed) {
    const passwd *other = careful_test::test_user();
    if (::geteuid() != 0 || other == nullptr) {
        GTEST_SKIP() << "needs root and the user nobody to own links and folders of another user";
    }
    struct Case {
        const char *what;
        uid_t link_owner, folder_owner;
        mode_t folder_mode;
        const char *target; // in vault/, root's only
        bool followed;
    };
    const uid_t root = 0, them = other->pw_uid;
    // The first four folders are both sticky and writable by all, and there the link's owner
    // decides. 0777 lacks the sticky bit and 01775 lacks write permission for others, so in the
    // last two cases even another user's link is followed.
    const Case cases[] = {
        {"another's link to our secret, shared folder", them, root, 01777, "secret", false},
        {"another's dangling link, shared folder", them, root, 01777, "new.png", false},
        {"our own link, shared folder", root, root, 01777, "secret", true},
        {"the folder owner's link, shared folder", them, them, 01777, "secret", true},
        {"another's link, a folder that is not sticky", them, root, 0777, "secret", true},
        {"another's link, sticky but not writable by all", them, root, 01775, "secret", true},
    };
    for (const Case &c : cases) {
        // A followed case leaves the secret overwritten, and every case leaves out.vga behind,
        // which would make the next create_symlink throw.
        fs::remove_all(path("shared"));
        fs::remove_all(path("vault"));
        fs::create_directory(path("vault"));
        ::chmod(path("vault").c_str(), 0700);
        put("vault/secret", "the secret", 0600);
        // The umask trims the mode a new folder gets, so the exact mode, sticky bit included, is
        // set by a separate chmod.
        fs::create_directory(path("shared"));
        ASSERT_EQ(::chown(path("shared").c_str(), c.folder_owner, 0), 0);
        ::chmod(path("shared").c_str(), c.folder_mode);
        // A relative link text is resolved from the folder holding the link, so "../vault/secret"
        // in shared/ leads to vault/secret.
        fs::create_symlink(fs::path("../vault") / c.target, path("shared/out.vga"));
        // lchown changes the link itself; chown would go through it to the secret, and would fail
        // on the dangling one.
        ASSERT_EQ(::lchown(path("shared/out.vga").c_str(), c.link_owner, 0), 0);

        const std::string error = write("shared/out.vga", "overwritten");
        EXPECT_TRUE(fs::is_symlink(path("shared/out.vga"))) << c.what;
        // Holds whether the write succeeded or was refused: no temporary file may stay beside the
        // link.
        EXPECT_EQ(entries("shared"), std::set<std::string>{"out.vga"}) << c.what;
        const std::string written = c.target == std::string("secret") ? "overwritten" : "";
        if (c.followed) {
            EXPECT_EQ(error, "") << c.what;
            EXPECT_EQ(content(std::string("vault/") + c.target), "overwritten") << c.what;
            continue;
        }
        EXPECT_NE(error.find("cannot create it: the link " + path("shared/out.vga").string()),
                  std::string::npos)
            << c.what << ": " << error;
        EXPECT_NE(error.find(std::string("belongs to ") + other->pw_name), std::string::npos)
            << c.what << ": " << error;
        // Following the dangling link would have created vault/new.png, which the check of the
        // secret's content alone would miss.
        EXPECT_EQ(entries("vault"), std::set<std::string>{"secret"}) << c.what << ": nothing made";
        EXPECT_EQ(content("vault/secret"), "the secret") << c.what;
    }
}

TEST_F(CarefulLinks, ANameThatLeadsToAnOpenDescriptorIsWrittenAsAStream) {
    struct Case {
        const char *what;
        int flags;
        const char *before;
        const char *name; // %d: the descriptor
        const char *after;
    };
    // A descriptor open for reading cannot itself be written, so the last case passes only if the
    // file is opened anew and its old content dropped.
    const Case cases[] = {
        {"appended where the descriptor appends", O_WRONLY | O_APPEND, "earlier\n", "/dev/fd/%d",
         "earlier\nnew\n"},
        {"through /proc as well", O_WRONLY | O_APPEND, "earlier\n", "/proc/self/fd/%d",
         "earlier\nnew\n"},
        {"on from where a truncated one stands", O_WRONLY | O_TRUNC, "old and long\n", "/dev/fd/%d",
         "new\n"},
        {"one open for reading: from the start, as `>` would", O_RDONLY, "old and long\n",
         "/dev/fd/%d", "new\n"},
    };
    for (const Case &c : cases) {
        // Restores the starting content, as each case changes the same log.
        put("log", c.before);
        const int fd = ::open(path("log").c_str(), c.flags);
        ASSERT_GE(fd, 0);
        char name[64];
        std::snprintf(name, sizeof name, c.name, fd);
        EXPECT_EQ(files::write_file(name, bytes_of("new\n")).why, "") << c.what;
        const struct stat before = stat_of("log");
        ::close(fd);
        EXPECT_EQ(content("log"), c.after) << c.what;
        EXPECT_EQ(stat_of("log").st_ino, before.st_ino) << c.what << ": the same file";
        EXPECT_EQ(entries(), std::set<std::string>{"log"}) << c.what;
    }
}

TEST_F(CarefulLinks, StandardOutputIsAppendedToAndPiped) {
    put("log", "earlier\n");
    const int log = ::open(path("log").c_str(), O_WRONLY | O_APPEND);
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    for (const int out : {log, pipe_ends[1]}) {
        // Text still buffered in stdout would otherwise be flushed later into the log or the pipe
        // and spoil the expected content.
        std::fflush(stdout);
        const int saved = ::dup(1);
        ::dup2(out, 1);
        // The answer is kept and checked only after descriptor 1 is restored, so a failure message
        // reaches the real output.
        const std::string error = files::write_file("/dev/stdout", bytes_of("new\n")).why;
        ::dup2(saved, 1);
        ::close(saved);
        EXPECT_EQ(error, "") << (out == log ? "appended" : "piped");
    }
    ::close(log);
    ::close(pipe_ends[1]);
    char heard[16] = {};
    // Four bytes fit in the pipe's buffer, so the write needed no waiting reader. With the writing
    // ends closed by now, a missing write gives 0 here instead of blocking.
    EXPECT_EQ(::read(pipe_ends[0], heard, sizeof heard), 4);
    ::close(pipe_ends[0]);
    EXPECT_EQ(std::string(heard), "new\n");
    EXPECT_EQ(content("log"), "earlier\nnew\n");
    EXPECT_EQ(entries(), std::set<std::string>{"log"});
}

TEST_F(CarefulLinks, AFileWithALongNameOnADescriptorGetsTheContentNotOneNamedByItsStart) {
    // /proc reports 64 bytes for the length of its links: a name cut there names another file.
    // Both names must lie in a folder of the test's own whatever the length of TMPDIR, so the
    // folder is one with a short path where TMPDIR's is too long to leave room for the cut.
    const bool short_enough = path("").string().size() < 48;
    const test::TempFolder short_folder("links", short_enough ? fs::temp_directory_path() : "/tmp");
    // Joining an empty name leaves a trailing slash, so names can be appended directly.
    const std::string folder = (short_folder.path() / "").string();
    ASSERT_LT(folder.size(), 48u) << "no folder with a short enough path";
    const std::string name_100 = folder + std::string(100 - folder.size(), 'n');
    ASSERT_EQ(name_100.size(), 100u);
    // With the folder's path at most 47 bytes, the cut at 64 keeps at least 17 of the n's and so
    // names a file inside the folder.
    const std::string name_64 = name_100.substr(0, 64);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // writer runs.
    std::ofstream(name_64) << "the user's own file";
    const int fd = ::open(name_100.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(files::write_file("/proc/self/fd/" + std::to_string(fd), bytes_of("intended")).why,
              "");
    ::close(fd);
    std::ifstream intended(name_100);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(intended), {}), "intended");
    std::ifstream other(name_64);
    // Had the writer trusted the cut name, "intended" would have landed here.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "the user's own file");
}

TEST_F(CarefulLinks, ALinkWhoseTextIsLongerThanAnyFirstGuessIsFollowedWhole) {
    put("target.pal", "old");
    std::string text;
    // Each "./" stays in the same folder, so 500 of them lengthen the text without changing where
    // it leads: 1,000 bytes plus the 10 of "target.pal". A text cut within the padding would not
    // reach the target's name.
    while (text.size() < 1000) {
        text += "./";
    }
    text += "target.pal";
    fs::create_symlink(text, path("link.pal"));
    EXPECT_EQ(write("link.pal", "through a long link"), "");
    EXPECT_EQ(content("target.pal"), "through a long link");
    EXPECT_TRUE(fs::is_symlink(path("link.pal")));
    // Both names remain and nothing else, so the write went to the target without replacing the
    // link or creating a file under a shortened name.
    EXPECT_EQ(entries(), (std::set<std::string>{"target.pal", "link.pal"}));
}

} // namespace
