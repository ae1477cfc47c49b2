// files/careful_file.cpp — writing a file through a fresh one, or in place where it must.
#include "files/careful_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before it calls it a loop.
constexpr int kMaxLinks = 40;

// The mode fopen(..., "w") gives a new file.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

fs::path folder_of(const fs::path &file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// After a rename the new name is in the folder's entries; syncing the folder makes it survive a
// crash. The content is in place whatever this answers, so a folder that cannot be synced (some
// file systems refuse) is not a failure of the write.
void sync_folder(const fs::path &folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

std::string reason(int error_number) {
    if (error_number == ENXIO) {
        return "nothing reads from it (a pipe with no reader)";
    }
    return std::strerror(error_number);
}

} // namespace

fs::path follow_links(const fs::path &path, int &error_number) {
    fs::path current = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current; // the file itself, or a name with no file yet
        }
        std::string named(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), named.data(), named.size());
        if (length < 0) {
            error_number = errno;
            return {};
        }
        named.resize(static_cast<std::size_t>(length));
        const fs::path next(named);
        current = next.is_absolute() ? next : folder_of(current) / next;
    }
    error_number = ELOOP;
    return {};
}

CarefulFile::CarefulFile(const fs::path &target, const SystemCalls &calls) : calls_(calls) {
    int error_number = 0;
    target_ = follow_links(target, error_number);
    if (target_.empty()) {
        fail("cannot create it", error_number);
        return;
    }
    struct stat st {};
    const bool exists = ::lstat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        fail("cannot create it", errno);
    } else if (exists && S_ISDIR(st.st_mode)) {
        fail("cannot create it", EISDIR);
    } else if (exists && !S_ISREG(st.st_mode)) {
        open_direct();
    } else if (exists && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
        fail("cannot create it", errno);
    } else if (exists && (st.st_mode & 0222) == 0) {
        fail("cannot create it", EACCES); // marked read-only; root too leaves it so
    } else if (exists && st.st_nlink > 1) {
        // A new file renamed over one of the names would split the links: the others would
        // keep the old content.
        open_in_place();
    } else {
        open_replacement(st, exists);
    }
    if (failed_) {
        discard();
    }
}

CarefulFile::~CarefulFile() {
    discard();
}

bool CarefulFile::fail(const char *what, int error_number) {
    if (!failed_) {
        error_ = std::string(what) + ": " + reason(error_number);
    }
    failed_ = true;
    return false;
}

void CarefulFile::open_direct() {
    // Non-blocking, so that a pipe with no reader answers ENXIO at once; once open, writes
    // block as usual (a reader that takes its time is waited for).
    fd_ = calls_.open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd_ < 0) {
        fail("cannot create it", errno);
        return;
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) {
        (void)::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    }
    state_ = State::direct;
}

void CarefulFile::open_replacement(const struct stat &existing, bool exists) {
    fresh_ = (folder_of(target_) / kTemporaryPrefix).string() + "XXXXXX";
    fd_ = calls_.mkstemp(fresh_.data());
    if (fd_ < 0) {
        fresh_.clear();
        fail("cannot create it", errno);
        return;
    }
    state_ = State::fresh;
    if (!exists) {
        if (calls_.fchmod(fd_, new_file_mode()) != 0) {
            fail("cannot create it", errno);
        }
        return;
    }
    // The owner first: changing it clears the set-id bits, which the mode then restores.
    struct stat fresh_stat {};
    const bool same_owner = ::fstat(fd_, &fresh_stat) == 0 &&
                            fresh_stat.st_uid == existing.st_uid &&
                            fresh_stat.st_gid == existing.st_gid;
    const bool kept = (same_owner || calls_.fchown(fd_, existing.st_uid, existing.st_gid) == 0) &&
                      calls_.fchmod(fd_, existing.st_mode & 07777) == 0;
    if (!kept) {
        // Not ours to give away (only root may hand a file to another owner): rather than make
        // another user's file ours, or lose its mode, it is written in place.
        discard();
        open_in_place();
    }
}

void CarefulFile::open_in_place() {
    fd_ = calls_.open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
    if (fd_ < 0) {
        fail("cannot create it", errno);
        return;
    }
    state_ = State::in_place;
}

bool CarefulFile::write_all(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = calls_.write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return fail("cannot write it", written < 0 ? errno : ENOSPC);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool CarefulFile::write(std::span<const uint8_t> bytes) {
    if (failed_ || state_ == State::closed) {
        return false;
    }
    if (state_ == State::in_place) {
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
        return true;
    }
    return write_all(bytes);
}

bool CarefulFile::commit() {
    if (failed_ || state_ == State::closed) {
        discard();
        return false;
    }
    bool good = true;
    if (state_ == State::in_place) {
        good = write_all(pending_);
        if (good && ::ftruncate(fd_, static_cast<off_t>(pending_.size())) != 0) {
            good = fail("cannot write it", errno);
        }
    }
    // A device or a pipe has nothing to sync (fsync answers EINVAL there).
    if (good && state_ != State::direct && calls_.fsync(fd_) != 0 && errno != EINVAL) {
        good = fail("cannot write it", errno);
    }
    const int fd = fd_;
    fd_ = -1;
    if (calls_.close(fd) != 0 && good) {
        good = fail("cannot write it", errno);
    }
    if (good && state_ == State::fresh) {
        if (calls_.rename(fresh_.c_str(), target_.c_str()) != 0) {
            good = fail("cannot put it in place", errno);
        } else {
            fresh_.clear();
            sync_folder(folder_of(target_));
        }
    }
    discard();
    return good;
}

void CarefulFile::discard() {
    if (fd_ >= 0) {
        calls_.close(fd_);
        fd_ = -1;
    }
    if (!fresh_.empty()) {
        ::unlink(fresh_.c_str());
        fresh_.clear();
    }
    pending_.clear();
    state_ = State::closed;
}

std::string write_file(const fs::path &file, std::span<const uint8_t> bytes,
                       const SystemCalls &calls) {
    CarefulFile out(file, calls);
    if (out.is_open() && out.write(bytes) && out.commit()) {
        return {};
    }
    return file.string() + ": " + out.error();
}

} // namespace files
