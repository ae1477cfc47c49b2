// The careful writer and the way to a file: every link on the way judged, folders' links too;
// another user's file or pipe in a shared folder refused; a name swapped between the check and
// the open never followed, through the system-call seam and in a real race with another user;
// a socket refused for what it is; and a path as long as a shell's `>` takes.
//
// The kernel here may or may not protect links itself (fs.protected_symlinks, protected_regular,
// protected_fifos): the writer keeps those rules on its own, and these tests hold either way,
// since a refusal is the writer's own words ("belongs to"), never the kernel's EACCES.
#include "careful_folder.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>

#include <sys/socket.h>
#include <sys/un.h>

namespace {

using careful_test::bytes_of;
using careful_test::CarefulFolder;
namespace fs = std::filesystem;

class CarefulReach : public CarefulFolder {
  protected:
    // Whether the test can own files as root and as another user.
    static bool two_users() { return ::geteuid() == 0 && careful_test::test_user() != nullptr; }
    static uid_t them() { return careful_test::test_user()->pw_uid; }

    // vault/: root's only, holding the secret another user wants to overwrite. shared/: a
    // sticky folder anyone may write to, of `owner` and `mode`.
    void make_vault_and_shared(uid_t owner = 0, mode_t mode = 01777) {
        fs::remove_all(path("vault"));
        fs::remove_all(path("shared"));
        fs::create_directory(path("vault"));
        ::chmod(path("vault").c_str(), 0700);
        put("vault/secret", "the secret", 0600);
        fs::create_directory(path("shared"));
        ASSERT_EQ(::chown(path("shared").c_str(), owner, 0), 0);
        ::chmod(path("shared").c_str(), mode);
    }
    // An entry of the test's made another user's.
    void give(const std::string &name, uid_t owner) const {
        ASSERT_EQ(::lchown(path(name).c_str(), owner, owner), 0) << name;
    }
    std::string belongs_to_them(const char *what, const std::string &name) const {
        return std::string("cannot create it: ") + what + " " + path(name).string() +
               " in a shared folder belongs to " + careful_test::test_user()->pw_name + " (" +
               std::to_string(them()) + "), not to you or to the folder's owner";
    }
};

TEST_F(CarefulReach, EveryLinkOnTheWayIsJudgedNotOnlyTheLastName) {
    if (!two_users()) {
        GTEST_SKIP() << "needs root and the user nobody to own links of another user";
    }
    struct Case {
        const char *what;
        uid_t link_owner, folder_owner; // shared/sub's, shared's
        const char *written;            // the path given to the writer; `mine` is our own link
        bool followed;
    };
    const Case cases[] = {
        {"another's link as a folder", them(), 0, "shared/sub/secret", false},
        {"our own link whose text goes through another's", them(), 0, "mine", false},
        {"our own link as a folder", 0, 0, "shared/sub/secret", true},
        {"the folder owner's link as a folder", them(), them(), "shared/sub/secret", true},
    };
    for (const Case &c : cases) {
        make_vault_and_shared(c.folder_owner);
        fs::create_symlink("../vault", path("shared/sub"));
        give("shared/sub", c.link_owner);
        fs::remove(path("mine"));
        fs::create_symlink("shared/sub/secret", path("mine"));

        const std::string error = write(c.written, "overwritten");
        if (c.followed) {
            EXPECT_EQ(error, "") << c.what;
            EXPECT_EQ(content("vault/secret"), "overwritten") << c.what;
            continue;
        }
        EXPECT_NE(error.find(belongs_to_them("the link", "shared/sub")), std::string::npos)
            << c.what << ": " << error;
        EXPECT_EQ(content("vault/secret"), "the secret") << c.what;
        EXPECT_EQ(entries("vault"), std::set<std::string>{"secret"}) << c.what;
        EXPECT_EQ(entries("shared"), std::set<std::string>{"sub"}) << c.what;
    }
}

TEST_F(CarefulReach, AnotherUsersFileOrPipeInASharedFolderIsRefusedNamingItsOwner) {
    if (!two_users()) {
        GTEST_SKIP() << "needs root and the user nobody to own files of another user";
    }
    struct Case {
        const char *what;
        bool pipe;
        uid_t owner, folder_owner;
        mode_t folder_mode;
        const char *answer; // "" written; else a part of the refusal
    };
    const uid_t root = 0;
    const Case cases[] = {
        {"another's file, shared folder", false, them(), root, 01777, "the file"},
        {"another's pipe, shared folder", true, them(), root, 01777, "the pipe"},
        {"our own file, shared folder", false, root, root, 01777, ""},
        {"the folder owner's file", false, them(), them(), 01777, ""},
        {"another's file, a folder that is not sticky", false, them(), root, 0777, ""},
        {"another's file, sticky but not writable by all", false, them(), root, 01775, ""},
        // Not refused by the rule: written as a pipe is, refused for having no reader.
        {"another's pipe, a folder that is not sticky", true, them(), root, 0777, "no reader"},
    };
    for (const Case &c : cases) {
        make_vault_and_shared(c.folder_owner, c.folder_mode);
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(path("shared/theirs.gpl").c_str(), 0666), 0);
        } else {
            put("shared/theirs.gpl", "their palette", 0666);
        }
        give("shared/theirs.gpl", c.owner);

        const std::string error = write("shared/theirs.gpl", "ours");
        EXPECT_EQ(entries("shared"), std::set<std::string>{"theirs.gpl"}) << c.what;
        EXPECT_EQ(stat_of("shared/theirs.gpl").st_uid, c.owner) << c.what;
        if (std::string(c.answer).empty()) {
            EXPECT_EQ(error, "") << c.what;
            EXPECT_EQ(content("shared/theirs.gpl"), "ours") << c.what;
        } else if (std::string(c.answer) == "no reader") {
            EXPECT_NE(error.find("no reader"), std::string::npos) << c.what << ": " << error;
        } else {
            EXPECT_NE(error.find(belongs_to_them(c.answer, "shared/theirs.gpl")), std::string::npos)
                << c.what << ": " << error;
            if (!c.pipe) {
                EXPECT_EQ(content("shared/theirs.gpl"), "their palette") << c.what;
            }
        }
    }
}

// The seam's swap: between the writer's look at `out.gpl` and its open of it, the names
// `swap_a` and `swap_b` change places, as another user's renameat2(RENAME_EXCHANGE) would.
std::string swap_a, swap_b;
bool swap_on_judging; // at the walk's own look (O_PATH) rather than at the open for writing
int swaps;

int swapping_openat(int folder, const char *name, int flags, mode_t mode) {
    const bool judging = (flags & O_PATH) != 0;
    if (swaps == 0 && std::string(name) == "out.gpl" && judging == swap_on_judging) {
        ++swaps;
        EXPECT_EQ(::renameat2(AT_FDCWD, swap_a.c_str(), AT_FDCWD, swap_b.c_str(), RENAME_EXCHANGE),
                  0)
            << std::strerror(errno);
    }
    return ::openat(folder, name, flags, mode);
}

TEST_F(CarefulReach, ANameSwappedAfterItsCheckIsNeitherFollowedNorWritten) {
    if (!two_users()) {
        GTEST_SKIP() << "needs root and the user nobody to own the swapped names";
    }
    files::SystemCalls calls = files::real_system_calls();
    calls.openat = swapping_openat;
    struct Case {
        const char *what;
        bool decoy_is_link; // else another's own file
        const char *refusal;
    };
    const Case cases[] = {
        {"our file swapped for another's link to our secret", true, "the link"},
        {"our file swapped for another's own file", false, "the file"},
    };
    for (const Case &c : cases) {
        make_vault_and_shared();
        // Our palette with a second name: written in place, through the descriptor opened.
        put("shared/out.gpl", "ours");
        fs::create_hard_link(path("shared/out.gpl"), path("shared/out-2.gpl"));
        if (c.decoy_is_link) {
            fs::create_symlink("../vault/secret", path("shared/decoy"));
        } else {
            put("shared/decoy", "theirs", 0666);
        }
        give("shared/decoy", them());
        swap_a = path("shared/out.gpl");
        swap_b = path("shared/decoy");
        swap_on_judging = false;
        swaps = 0;

        const std::string error = write("shared/out.gpl", "overwritten", calls);
        EXPECT_EQ(swaps, 1) << c.what;
        EXPECT_NE(error.find(belongs_to_them(c.refusal, "shared/out.gpl")), std::string::npos)
            << c.what << ": " << error;
        EXPECT_EQ(content("vault/secret"), "the secret") << c.what;
        EXPECT_EQ(content("shared/decoy"), "ours") << c.what << ": our file, moved, untouched";
        EXPECT_EQ(content("shared/out-2.gpl"), "ours") << c.what;
        if (!c.decoy_is_link) {
            EXPECT_EQ(content("shared/out.gpl"), "theirs") << c.what;
        }
    }

    // A folder swapped for another's link once the walk is in it: the write goes on in the
    // folder the walk holds, never into the folder the link names.
    make_vault_and_shared();
    fs::create_directory(path("shared/sub"));
    give("shared/sub", them());
    fs::create_symlink("../vault", path("shared/decoy"));
    give("shared/decoy", them());
    swap_a = path("shared/sub");
    swap_b = path("shared/decoy");
    swap_on_judging = true;
    swaps = 0;
    EXPECT_EQ(write("shared/sub/out.gpl", "ours", calls), "");
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(content("shared/decoy/out.gpl"), "ours") << "in the folder walked into";
    EXPECT_EQ(entries("vault"), std::set<std::string>{"secret"});
}

// Another user who swaps their file and their link to our secret for ever, as fast as they
// can, while we save over the name a few hundred times.
TEST_F(CarefulReach, AnotherUserSwappingTheirFileAndALinkInALoopNeverGetsOurSaveWrittenAside) {
    if (!two_users()) {
        GTEST_SKIP() << "needs root and the user nobody to race as another user";
    }
    make_vault_and_shared();
    // Their palette with a second name (so it would be written in place, through an open), and
    // their link to the secret.
    put("shared/out.gpl", "theirs", 0666);
    fs::create_hard_link(path("shared/out.gpl"), path("shared/out-2.gpl"));
    fs::create_symlink("../vault/secret", path("shared/decoy"));
    for (const char *name : {"shared/out.gpl", "shared/decoy"}) {
        give(name, them());
    }
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t racer = ::fork();
    if (racer == 0) {
        ::close(started[0]);
        const passwd *user = careful_test::test_user();
        if (::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0) {
            ::_exit(126);
        }
        const std::string a = path("shared/out.gpl");
        const std::string b = path("shared/decoy");
        for (long round = 0;; ++round) {
            if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) {
                ::_exit(125);
            }
            if (round == 1000) {
                (void)::write(started[1], "r", 1);
            }
        }
    }
    ::close(started[1]);
    char ready = 0;
    ASSERT_EQ(::read(started[0], &ready, 1), 1) << "the other user's swapping began";
    ::close(started[0]);

    constexpr int kTries = 300;
    int refused = 0;
    std::string unexpected;
    for (int i = 0; i < kTries; ++i) {
        const std::string error = write("shared/out.gpl", "overwritten");
        if (error.find("belongs to " + std::string(careful_test::test_user()->pw_name)) !=
                std::string::npos ||
            error.find("changed again and again") != std::string::npos) {
            ++refused;
        } else if (unexpected.empty()) {
            unexpected = error.empty() ? "written" : error;
        }
    }
    ::kill(racer, SIGKILL);
    int status = 0;
    ::waitpid(racer, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the racer swapped until the end";
    EXPECT_EQ(content("vault/secret"), "the secret");
    EXPECT_EQ(content("shared/out-2.gpl"), "theirs");
    EXPECT_EQ(refused, kTries) << "first other answer: " << unexpected;
    EXPECT_EQ(entries("shared"), (std::set<std::string>{"out.gpl", "out-2.gpl", "decoy"}));
}

TEST_F(CarefulReach, ASocketIsRefusedForWhatItIs) {
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path("palette.sock");
    ASSERT_LT(name.size(), sizeof address.sun_path);
    std::copy(name.begin(), name.end(), address.sun_path);
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    const std::string error = write("palette.sock", "new");
    ::close(server);
    EXPECT_EQ(error, name + ": cannot create it: a socket, not a file, a device or a pipe");
    EXPECT_TRUE(fs::is_socket(path("palette.sock")));
}

// Whether /bin/sh's `>` writes `text` to `file`.
bool shell_writes(const std::string &file) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", "printf shell > \"$1\"", "sh", file.c_str(),
                static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(CarefulReach, APathAsLongAsTheShellTakesIsWrittenEveryWay) {
    // Folders of 150-byte names down to a path of 4,090 bytes, the last name short: between 93
    // and 244 bytes are left for the last folder's name.
    constexpr std::size_t kLength = 4090;
    const std::string leaf = "p.gpl";
    std::string deep = folder_.string();
    while (deep.size() + 151 + 100 < kLength) {
        deep += "/" + std::string(150, 'd');
    }
    deep += "/" + std::string(kLength - deep.size() - 2 - leaf.size(), 'e');
    fs::create_directories(deep);
    const std::string file = deep + "/" + leaf;
    ASSERT_EQ(file.size(), kLength);
    ASSERT_TRUE(shell_writes(file)) << "the shell's `>` takes it";
    fs::remove(file);

    const auto in_deep = [&] {
        std::set<std::string> names;
        for (const fs::directory_entry &entry : fs::directory_iterator(deep)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    };
    // The answer without the long name before it.
    const auto answer = [&](const std::string &text) {
        const std::string error = files::write_file(file, bytes_of(text)).why;
        return error.empty() ? error : error.substr(std::min(error.size(), file.size()));
    };
    EXPECT_EQ(answer("new"), "") << "a new file";
    EXPECT_EQ(answer("replaced"), "") << "a replaced file";
    ASSERT_EQ(::link(file.c_str(), (deep + "/q.gpl").c_str()), 0) << std::strerror(errno);
    EXPECT_EQ(answer("in place"), "") << "in place, a copy beside it";
    std::ifstream in(deep + "/q.gpl");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "in place");
    EXPECT_EQ(in_deep(), (std::set<std::string>{"p.gpl", "q.gpl"}));
}

} // namespace
