// files/path_walk.cpp — a path walked one name at a time, each folder held open, each link
// judged by the shared-folder rule.
#include "files/path_walk.h"

#include "files/printable.h"

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <pwd.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace files {
namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before it calls it a loop.
constexpr int kMaxLinks = 40;
// The file system /proc is (linux/magic.h).
constexpr long kProcMagic = 0x9fa0;
// No link's text is longer than the longest path.
constexpr std::size_t kMaxLinkText = 1 << 16;

// The text of the link open (O_PATH) on `link`, whole: read again with twice the room while it
// may have been cut.
std::string read_link(int link, int &error_number) {
    std::string text(256, '\0');
    while (text.size() <= kMaxLinkText) {
        const ssize_t length = ::readlinkat(link, "", text.data(), text.size());
        if (length < 0) {
            error_number = errno;
            return {};
        }
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            return text;
        }
        text.resize(text.size() * 2);
    }
    error_number = ENAMETOOLONG;
    return {};
}

// The names of a path, in order; empty ones (a doubled or a last slash) left out.
std::deque<std::string> names_of(const std::string &path) {
    std::deque<std::string> names;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        if (end > at) {
            names.push_back(path.substr(at, end - at));
        }
        at = end + 1;
    }
    return names;
}

std::string user_name(uid_t uid) {
    struct passwd entry {};
    struct passwd *found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
        return printable(found->pw_name) + " (" + std::to_string(uid) + ")";
    }
    return "user " + std::to_string(uid);
}

bool in_proc(int folder) {
    struct statfs where {};
    return ::fstatfs(folder, &where) == 0 && where.f_type == kProcMagic;
}

// The folder a walk starts in: the root for an absolute path, else the current folder.
Descriptor start_folder(bool absolute, const SystemCalls &calls) {
    return Descriptor(
        calls.openat(AT_FDCWD, absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
}

Reached failed(int error_number) {
    Reached reached;
    reached.error_number = error_number;
    return reached;
}

} // namespace

std::string shared_folder_refusal(const struct stat &folder, const struct stat &entry,
                                  const fs::path &shown) {
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (!shared || entry.st_uid == ::geteuid() || entry.st_uid == folder.st_uid) {
        return {};
    }
    const char *what = S_ISLNK(entry.st_mode)    ? "the link "
                       : S_ISFIFO(entry.st_mode) ? "the pipe "
                       : S_ISREG(entry.st_mode)  ? "the file "
                                                 : nullptr;
    if (what == nullptr) {
        return {};
    }
    return what + printable(shown.string()) + " in a shared folder belongs to " +
           user_name(entry.st_uid) + ", not to you or to the folder's owner";
}

Reached reach(const fs::path &path, const SystemCalls &calls) {
    const std::string &text = path.native();
    if (text.empty()) {
        return failed(ENOENT);
    }
    Descriptor folder = start_folder(text.front() == '/', calls);
    fs::path shown_folder = text.front() == '/' ? fs::path("/") : fs::path();
    std::deque<std::string> names = names_of(text);
    bool must_be_folder = text.back() == '/';
    int links = 0;
    while (!names.empty()) {
        if (!folder.is_open()) {
            return failed(errno);
        }
        const std::string name = std::move(names.front());
        names.pop_front();
        const bool last = names.empty();
        const fs::path shown = shown_folder / name;
        Descriptor entry(
            calls.openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC, 0));
        struct stat st {};
        if (!entry.is_open() || ::fstat(entry.get(), &st) != 0) {
            if (errno != ENOENT || !last) {
                return failed(errno);
            }
            Reached reached;
            reached.error_number = must_be_folder ? EISDIR : 0;
            reached.folder = std::move(folder);
            reached.name = name;
            reached.shown = shown;
            return reached;
        }
        if (S_ISDIR(st.st_mode) && !last) {
            folder = std::move(entry);
            shown_folder = shown;
            continue;
        }
        struct stat folder_stat {};
        if (::fstat(folder.get(), &folder_stat) != 0) {
            return failed(errno);
        }
        Reached reached;
        reached.refusal = shared_folder_refusal(folder_stat, st, shown);
        if (!reached.refusal.empty()) {
            return reached;
        }
        if (S_ISLNK(st.st_mode) && !(last && in_proc(folder.get()))) {
            int error_number = 0;
            const std::string link_text = read_link(entry.get(), error_number);
            if (error_number != 0 || ++links > kMaxLinks) {
                return failed(error_number != 0 ? error_number : ELOOP);
            }
            if (link_text.empty()) {
                return failed(ENOENT);
            }
            std::deque<std::string> more = names_of(link_text);
            names.insert(names.begin(), more.begin(), more.end());
            must_be_folder = must_be_folder || (last && link_text.back() == '/');
            if (link_text.front() == '/') {
                folder = start_folder(true, calls);
                shown_folder = "/";
            }
            if (names.empty()) {
                return failed(EISDIR); // a link to the root itself
            }
            continue;
        }
        if (!S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode) && (!last || must_be_folder)) {
            return failed(ENOTDIR);
        }
        reached.folder = std::move(folder);
        reached.name = name;
        reached.shown = shown;
        reached.exists = true;
        reached.judged = st;
        reached.descriptor = S_ISLNK(st.st_mode);
        return reached;
    }
    return failed(EISDIR); // the path names a folder: "/", "."
}

} // namespace files
