// files/careful_file.cpp — writing a file through a fresh one, in place where it must, or as the
// stream it is.
#include "files/careful_file.h"

#include "files/extended_attributes.h"
#include "files/in_place.h"
#include "files/link_walk.h"
#include "files/read_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

namespace fs = std::filesystem;

// The mode fopen(..., "w") gives a new file.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

std::string reason(int error_number) {
    if (error_number == ENXIO) {
        return "nothing reads from it (a pipe with no reader)";
    }
    return std::strerror(error_number);
}

// The number N of a /proc/PID/fd/N link, or -1.
int descriptor_number(const fs::path &link) {
    const std::string name = link.filename().string();
    int number = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    return error == std::errc() && end == name.data() + name.size() ? number : -1;
}

// Whether the descriptor a /proc/PID/fd/N link names appends, as its fdinfo says ("flags:"
// in octal).
bool descriptor_appends(const fs::path &link) {
    std::error_code failed;
    const fs::path fd_folder = fs::canonical(link.parent_path(), failed);
    if (failed) {
        return false;
    }
    std::ifstream info(fd_folder.parent_path() / "fdinfo" / link.filename());
    std::string key;
    std::string value;
    while (info >> key >> value) {
        if (key == "flags:") {
            return (std::stoul(value, nullptr, 8) & O_APPEND) != 0;
        }
    }
    return false;
}

// Whether a /proc/PID/fd link folder is this process's own (PID, or a thread of it).
bool own_descriptor_folder(const fs::path &folder) {
    std::error_code failed;
    const fs::path real = fs::canonical(folder, failed);
    if (failed) {
        return false;
    }
    const fs::path own = fs::path("/proc") / std::to_string(::getpid());
    const auto [own_end, real_at] = std::mismatch(own.begin(), own.end(), real.begin(), real.end());
    return own_end == own.end();
}

bool is_in_place_rename_refusal(int error_number) {
    return error_number == EBUSY || error_number == EXDEV;
}

} // namespace

CarefulFile::CarefulFile(const fs::path &target, const SystemCalls &calls) : calls_(calls) {
    const Walk walk = walk_links(target);
    if (!walk.refusal.empty()) {
        error_ = "cannot create it: " + walk.refusal;
        failed_ = true;
        return;
    }
    if (walk.error_number != 0) {
        fail("cannot create it", walk.error_number);
        return;
    }
    target_ = walk.file;
    if (walk.descriptor) {
        open_descriptor(target_);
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
    open_as_it_stands(target_, 0);
}

void CarefulFile::open_as_it_stands(const fs::path &name, int more_flags) {
    // Non-blocking, so that a pipe with no reader answers ENXIO at once; once open, writes
    // block as usual (a reader that takes its time is waited for).
    fd_ = calls_.open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | more_flags, 0);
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

void CarefulFile::open_descriptor(const fs::path &link) {
    const int number = descriptor_number(link);
    if (number >= 0 && own_descriptor_folder(link.parent_path())) {
        const int flags = ::fcntl(number, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) != O_RDONLY) {
            // Our own descriptor, open for writing: its copy shares its place and its appending.
            fd_ = ::fcntl(number, F_DUPFD_CLOEXEC, 0);
            if (fd_ < 0) {
                fail("cannot create it", errno);
                return;
            }
            state_ = State::direct;
            return;
        }
    }
    // Opened anew by its name, which the kernel follows to the open file itself: appended to where
    // that descriptor appends, else written from the start, as a shell's `>` would.
    open_as_it_stands(link, descriptor_appends(link) ? O_APPEND : O_TRUNC);
}

void CarefulFile::open_replacement(const struct stat &existing, bool exists) {
    fresh_ = (folder_of(target_) / kTemporaryPrefix).string() + "XXXXXX";
    fd_ = calls_.mkstemp(fresh_.data());
    if (fd_ < 0) {
        const int why = errno;
        fresh_.clear();
        if (exists && (why == EACCES || why == EPERM)) {
            open_in_place(); // a file we may write, in a folder we may not
        } else {
            fail("cannot create it", why);
        }
        return;
    }
    state_ = State::fresh;
    if (!exists) {
        if (calls_.fchmod(fd_, new_file_mode()) != 0) {
            fail("cannot create it", errno);
        }
        return;
    }
    // The owner first: changing it clears the set-id bits, which the mode then restores, and a
    // file capability, which the attributes then restore.
    struct stat fresh_stat {};
    const bool same_owner = calls_.fstat(fd_, &fresh_stat) == 0 &&
                            fresh_stat.st_uid == existing.st_uid &&
                            fresh_stat.st_gid == existing.st_gid;
    const bool owned = same_owner || calls_.fchown(fd_, existing.st_uid, existing.st_gid) == 0;
    if (owned) {
        copy_extended_attributes(target_, fd_);
    }
    // The kernel clears set-id bits when someone without the right to set them writes to a file:
    // such a mode is set again once the content is written.
    if ((existing.st_mode & (S_ISUID | S_ISGID)) != 0) {
        set_id_mode_ = existing.st_mode & 07777;
    }
    if (!owned || calls_.fchmod(fd_, existing.st_mode & 07777) != 0) {
        // Not ours to give away (only root may hand a file to another owner): rather than make
        // another user's file ours, or lose its mode, it is written in place.
        discard();
        open_in_place();
    }
}

void CarefulFile::open_in_place() {
    // Read too where we may, so the old content can be kept until the new is in place.
    fd_ = calls_.open(target_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC, 0);
    if (fd_ < 0 && errno == EACCES) {
        fd_ = calls_.open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
    }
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

bool CarefulFile::commit_in_place() {
    Outcome written = write_in_place(fd_, target_, pending_, calls_);
    if (!written) {
        error_ = written.why;
        failed_ = true;
    }
    return static_cast<bool>(written);
}

// The fresh file is complete but cannot be renamed over the target: its content goes in place.
bool CarefulFile::move_in_place_after_refused_rename() {
    const FileRead fresh = read_file(fresh_, static_cast<std::size_t>(-1) - 1, Limit::cut);
    ::unlink(fresh_.c_str());
    fresh_.clear();
    if (!fresh.error.empty()) {
        return fail("cannot put it in place", EIO);
    }
    open_in_place();
    if (failed_) {
        return false;
    }
    pending_ = fresh.bytes;
    return commit_in_place();
}

bool CarefulFile::commit() {
    if (failed_ || state_ == State::closed) {
        discard();
        return false;
    }
    bool good = true;
    if (state_ == State::in_place) {
        good = commit_in_place();
    }
    if (good && state_ == State::fresh && set_id_mode_ != 0 &&
        calls_.fchmod(fd_, set_id_mode_) != 0) {
        good = fail("cannot write it", errno);
    }
    // A device or a pipe has nothing to sync (fsync answers EINVAL there).
    if (good && state_ == State::fresh && calls_.fsync(fd_) != 0 && errno != EINVAL) {
        good = fail("cannot write it", errno);
    }
    const int fd = fd_;
    fd_ = -1;
    if (calls_.close(fd) != 0 && good) {
        good = fail("cannot write it", errno);
    }
    if (good && state_ == State::fresh) {
        if (calls_.rename(fresh_.c_str(), target_.c_str()) == 0) {
            fresh_.clear();
            sync_folder(folder_of(target_), calls_);
        } else if (const int why = errno; is_in_place_rename_refusal(why)) {
            good = move_in_place_after_refused_rename();
        } else {
            good = fail("cannot put it in place", why);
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

files::Outcome write_file(const fs::path &file, std::span<const uint8_t> bytes,
                          const SystemCalls &calls) {
    CarefulFile out(file, calls);
    if (out.is_open() && out.write(bytes) && out.commit()) {
        return {};
    }
    return file.string() + ": " + out.error();
}

} // namespace files
