// files/link_walk.cpp — following links one by one, with the shared-folder rule.
#include "files/link_walk.h"

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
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

// The link's text, whole: read again with twice the room while it may have been cut.
std::string read_link(const fs::path &link, int &error_number) {
    std::string text(256, '\0');
    while (text.size() <= kMaxLinkText) {
        const ssize_t length = ::readlink(link.c_str(), text.data(), text.size());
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

std::string user_name(uid_t uid) {
    struct passwd entry {};
    struct passwd *found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
        return std::string(found->pw_name) + " (" + std::to_string(uid) + ")";
    }
    return "user " + std::to_string(uid);
}

// Empty when the link may be followed, else why not.
std::string shared_folder_refusal(const fs::path &link, const struct stat &link_stat) {
    struct stat folder {};
    if (::stat(folder_of(link).c_str(), &folder) != 0) {
        return {};
    }
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (!shared || link_stat.st_uid == ::geteuid() || link_stat.st_uid == folder.st_uid) {
        return {};
    }
    return "the link " + link.string() + " in a shared folder belongs to " +
           user_name(link_stat.st_uid) + ", not to you or to the folder's owner";
}

bool in_proc(const fs::path &link) {
    struct statfs where {};
    return ::statfs(folder_of(link).c_str(), &where) == 0 && where.f_type == kProcMagic;
}

} // namespace

fs::path folder_of(const fs::path &file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

Walk walk_links(const fs::path &path) {
    Walk walk;
    walk.file = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(walk.file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return walk; // the file itself, or a name with no file yet
        }
        walk.refusal = shared_folder_refusal(walk.file, st);
        if (!walk.refusal.empty()) {
            return walk;
        }
        if (in_proc(walk.file)) {
            walk.descriptor = true;
            return walk;
        }
        const fs::path next(read_link(walk.file, walk.error_number));
        if (walk.error_number != 0) {
            return walk;
        }
        walk.file = next.is_absolute() ? next : folder_of(walk.file) / next;
    }
    walk.error_number = ELOOP;
    return walk;
}

} // namespace files
