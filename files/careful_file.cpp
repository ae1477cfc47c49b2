// files/careful_file.cpp — writing a file through a fresh one, in place where it must, or as the
// stream it is, every name relative to the folder reached once.
#include "files/careful_file.h"

#include "files/extended_attributes.h"
#include "files/in_place.h"
#include "files/path_walk.h"
#include "files/printable.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

namespace fs = std::filesystem;

// Walks made before a name that keeps changing under us is given up.
constexpr int kWalks = 4;

std::string reason(int error_number) {
    if (error_number == ENXIO) {
        return "nothing reads from it (a pipe with no reader)";
    }
    return std::strerror(error_number);
}

// The number N of a /proc/PID/fd/N link, or -1.
int descriptor_number(const std::string &name) {
    int number = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    return error == std::errc() && end == name.data() + name.size() ? number : -1;
}

// Whether the descriptor a /proc/PID/fd/N link names appends, as its fdinfo says ("flags:"
// in octal). `fd_folder` is the PID/fd folder.
bool descriptor_appends(int fd_folder, const std::string &name) {
    const Descriptor info(
        ::openat(fd_folder, ("../fdinfo/" + name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!info.is_open()) {
        return false;
    }
    std::string text(4096, '\0');
    const ssize_t got = ::read(info.get(), text.data(), text.size());
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    const std::size_t at = text.find("flags:");
    if (at == std::string::npos) {
        return false;
    }
    const std::size_t digits = text.find_first_not_of(" \t", at + 6);
    unsigned long flags = 0;
    if (digits == std::string::npos) {
        return false;
    }
    std::from_chars(text.data() + digits, text.data() + text.size(), flags, 8);
    return (flags & O_APPEND) != 0;
}

// Whether a /proc/PID/fd folder held open is this process's own (PID, or PID/task/TID).
bool own_descriptor_folder(int fd_folder) {
    std::string real(4096, '\0');
    const std::string self = "/proc/self/fd/" + std::to_string(fd_folder);
    const ssize_t length = ::readlink(self.c_str(), real.data(), real.size());
    if (length <= 0) {
        return false;
    }
    real.resize(static_cast<std::size_t>(length));
    return real.starts_with("/proc/" + std::to_string(::getpid()) + "/");
}

bool is_in_place_rename_refusal(int error_number) {
    return error_number == EBUSY || error_number == EXDEV;
}

// A disk without room for the fresh file may still hold the new content in the file itself.
bool is_no_room(int error_number) {
    return error_number == ENOSPC || error_number == EDQUOT;
}

bool same_file(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
           (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}

void block_again(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
}

} // namespace

CarefulFile::CarefulFile(const fs::path &target, const SystemCalls &calls) : calls_(calls) {
    for (int walk = 0; walk < kWalks; ++walk) {
        Reached reached = reach(target, calls_);
        if (!reached.refusal.empty()) {
            fail("cannot create it", reached.refusal);
            return;
        }
        if (reached.error_number != 0) {
            fail("cannot create it", reached.error_number);
            return;
        }
        folder_ = std::move(reached.folder);
        name_ = std::move(reached.name);
        shown_ = std::move(reached.shown);
        if (reached.descriptor) {
            open_descriptor();
        } else if (!reached.exists) {
            open_fresh(nullptr);
        } else if (open_reached(reached.judged) == Opened::changed) {
            continue;
        }
        if (failed_) {
            discard();
        }
        return;
    }
    fail("cannot create it", "it was changed again and again while it was opened");
}

CarefulFile::~CarefulFile() {
    discard();
}

bool CarefulFile::fail(const char *what, int error_number) {
    return fail(what, reason(error_number));
}

bool CarefulFile::fail(const char *what, const std::string &why) {
    if (!failed_) {
        error_ = std::string(what) + ": " + why;
    }
    failed_ = true;
    return false;
}

CarefulFile::Opened CarefulFile::open_judged(int flags, const struct stat &judged, int &fd) {
    // Never through a link, and never waiting: a pipe put there meanwhile must not hold us.
    fd = calls_.openat(folder_.get(), name_.c_str(),
                       flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) {
        // A link (ELOOP) or nothing (ENOENT) where the file was: the name changed.
        return errno == ELOOP || errno == ENOENT ? Opened::changed : Opened::failed;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !same_file(opened, judged)) {
        ::close(fd);
        fd = -1;
        return Opened::changed;
    }
    block_again(fd);
    return Opened::judged;
}

CarefulFile::Opened CarefulFile::open_reached(const struct stat &judged) {
    if (S_ISDIR(judged.st_mode)) {
        fail("cannot create it", EISDIR);
        return Opened::failed;
    }
    if (S_ISSOCK(judged.st_mode)) {
        fail("cannot create it", "a socket, not a file, a device or a pipe");
        return Opened::failed;
    }
    return S_ISREG(judged.st_mode) ? open_existing(judged) : open_stream(judged);
}

CarefulFile::Opened CarefulFile::open_stream(const struct stat &judged) {
    int fd = -1;
    const Opened opened = open_judged(O_WRONLY, judged, fd);
    if (opened == Opened::failed) {
        fail("cannot create it", errno);
    }
    if (opened == Opened::judged) {
        fd_ = fd;
        state_ = State::direct;
    }
    return opened;
}

CarefulFile::Opened CarefulFile::open_existing(const struct stat &judged) {
    // Read too where we may, so the old content can be kept until the new is in place; a
    // program that runs (ETXTBSY) can still be replaced, never written over.
    int fd = -1;
    Opened opened = open_judged(O_RDWR, judged, fd);
    if (opened == Opened::failed && errno == EACCES) {
        opened = open_judged(O_WRONLY, judged, fd);
    }
    target_writable_ = true;
    if (opened == Opened::failed && errno == ETXTBSY) {
        opened = open_judged(O_RDONLY, judged, fd);
        target_writable_ = false;
    }
    if (opened != Opened::judged) {
        if (opened == Opened::failed) {
            fail("cannot create it", errno);
        }
        return opened;
    }
    target_.reset(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        fail("cannot create it", errno);
    } else if ((st.st_mode & 0222) == 0) {
        fail("cannot create it", EACCES); // marked read-only; root too leaves it so
    } else if (st.st_nlink > 1) {
        // A new file renamed over one of the names would split the links: the others would
        // keep the old content.
        if (may_go_in_place()) {
            go_in_place();
        } else {
            fail("cannot create it", ETXTBSY);
        }
    } else {
        open_fresh(&st);
    }
    return Opened::judged;
}

void CarefulFile::open_descriptor() {
    const int number = descriptor_number(name_);
    if (number >= 0 && own_descriptor_folder(folder_.get())) {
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
    // Opened anew through the link, which the kernel follows to the open file itself: appended
    // to where that descriptor appends, else written from the start, as a shell's `>` would.
    const int more = descriptor_appends(folder_.get(), name_) ? O_APPEND : O_TRUNC;
    fd_ = calls_.openat(folder_.get(), name_.c_str(),
                        O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | more, 0);
    if (fd_ < 0) {
        fail("cannot create it", errno);
        return;
    }
    block_again(fd_);
    state_ = State::direct;
}

void CarefulFile::open_fresh(const struct stat *existing) {
    // A new file as a shell's `>` makes one (0666, less the umask or as the folder's default ACL
    // says); a replacement private until it has the old file's owner and mode.
    fresh_ = std::string(kTemporaryPrefix) + "XXXXXX";
    fd_ = calls_.mkstempat(folder_.get(), fresh_.data(), existing != nullptr ? 0600 : 0666);
    if (fd_ < 0) {
        const int why = errno;
        fresh_.clear();
        const bool no_fresh_file = why == EACCES || why == EPERM || why == EROFS || is_no_room(why);
        if (existing != nullptr && no_fresh_file && may_go_in_place()) {
            go_in_place(); // a file we may write, in a folder we may not, or that is full
        } else {
            fail("cannot create it", why);
        }
        return;
    }
    state_ = State::fresh;
    if (existing == nullptr) {
        return;
    }
    keep_content_ = true;
    // The owner first: changing it clears the set-id bits, which the mode then restores, and a
    // file capability, which the attributes then restore.
    struct stat fresh_stat {};
    const bool same_owner = calls_.fstat(fd_, &fresh_stat) == 0 &&
                            fresh_stat.st_uid == existing->st_uid &&
                            fresh_stat.st_gid == existing->st_gid;
    const bool owned = same_owner || calls_.fchown(fd_, existing->st_uid, existing->st_gid) == 0;
    if (owned) {
        give_extended_attributes(target_.get(), fd_);
    }
    // The kernel clears set-id bits when someone without the right to set them writes to a file:
    // such a mode is set again once the content is written.
    if ((existing->st_mode & (S_ISUID | S_ISGID)) != 0) {
        set_id_mode_ = existing->st_mode & 07777;
    }
    if (!owned || calls_.fchmod(fd_, existing->st_mode & 07777) != 0) {
        // Not ours to give away (only root may hand a file to another owner): rather than make
        // another user's file ours, or lose its mode, it is written in place.
        const int why = errno;
        if (may_go_in_place()) {
            go_in_place();
        } else {
            fail("cannot create it", why);
        }
    }
}

bool CarefulFile::may_go_in_place() const {
    return target_.is_open() && target_writable_;
}

void CarefulFile::go_in_place() {
    remove_fresh();
    set_id_mode_ = 0;
    keep_content_ = true;
    state_ = State::in_place;
}

bool CarefulFile::write(std::span<const uint8_t> bytes) {
    if (failed_ || state_ == State::closed) {
        return false;
    }
    if (keep_content_) {
        content_.insert(content_.end(), bytes.begin(), bytes.end());
    }
    while (state_ != State::in_place && !bytes.empty()) {
        const ssize_t written = calls_.write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(written));
            continue;
        }
        const int why = written < 0 ? errno : ENOSPC;
        if (state_ == State::fresh && is_no_room(why) && may_go_in_place()) {
            go_in_place(); // the content is all in memory: the file itself may have room
            return true;
        }
        return fail("cannot write it", why);
    }
    return true;
}

bool CarefulFile::commit_in_place() {
    Outcome written = write_in_place(target_.get(), folder_.get(), name_, shown_, content_, calls_);
    if (!written) {
        error_ = written.why;
        failed_ = true;
    }
    return static_cast<bool>(written);
}

bool CarefulFile::commit_fresh() {
    int why = 0;
    if (set_id_mode_ != 0 && calls_.fchmod(fd_, set_id_mode_) != 0) {
        why = errno;
    }
    if (why == 0 && calls_.fsync(fd_) != 0) {
        why = errno;
    }
    const int fd = std::exchange(fd_, -1);
    if (calls_.close(fd) != 0 && why == 0) {
        why = errno;
    }
    if (why == 0 &&
        calls_.rename(folder_.get(), fresh_.c_str(), folder_.get(), name_.c_str(), 0) == 0) {
        fresh_.clear();
        sync_folder(folder_.get(), calls_);
        return true;
    }
    const bool renaming = why == 0;
    why = renaming ? errno : why;
    // Refused a rename over the target (a bind mount, another file system) or room for the
    // fresh file: the content goes in place, over the file itself.
    if ((renaming ? is_in_place_rename_refusal(why) : is_no_room(why)) && may_go_in_place()) {
        go_in_place();
        return commit_in_place();
    }
    return fail(renaming ? "cannot put it in place" : "cannot write it", why);
}

bool CarefulFile::commit() {
    if (failed_ || state_ == State::closed) {
        discard();
        return false;
    }
    bool good = true;
    if (state_ == State::in_place) {
        good = commit_in_place();
    } else if (state_ == State::fresh) {
        good = commit_fresh();
    } else if (calls_.close(std::exchange(fd_, -1)) != 0) {
        good = fail("cannot write it", errno);
    }
    discard();
    return good;
}

void CarefulFile::remove_fresh() {
    if (fd_ >= 0) {
        calls_.close(std::exchange(fd_, -1));
    }
    if (!fresh_.empty()) {
        (void)calls_.unlinkat(folder_.get(), fresh_.c_str(), 0);
        fresh_.clear();
    }
}

void CarefulFile::discard() {
    remove_fresh();
    target_.reset();
    content_.clear();
    content_.shrink_to_fit();
    state_ = State::closed;
}

files::Outcome write_file(const fs::path &file, std::span<const uint8_t> bytes,
                          const SystemCalls &calls) {
    CarefulFile out(file, calls);
    if (out.is_open() && out.write(bytes) && out.commit()) {
        return {};
    }
    return printable(file.string()) + ": " + out.error();
}

} // namespace files
