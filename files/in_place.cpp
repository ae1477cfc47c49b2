// files/in_place.cpp — keep the old content, reserve, write, and undo on failure.
#include "files/in_place.h"

#include "files/careful_file.h"
#include "files/printable.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace files {
namespace {

namespace fs = std::filesystem;

// A name's longest legal length, in bytes.
constexpr std::size_t kMaxName = 255;
// The bytes a copy moves at a time.
constexpr std::size_t kChunk = std::size_t{1} << 16;

std::string cannot_write(int error_number) {
    return std::string("cannot write it: ") + std::strerror(error_number);
}

bool is_no_room(int error_number) {
    return error_number == ENOSPC || error_number == EDQUOT;
}

bool write_all_at(int fd, off_t at, std::span<const uint8_t> bytes, const SystemCalls &calls,
                  int &error_number) {
    if (::lseek(fd, at, SEEK_SET) != at) {
        error_number = errno;
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t written = calls.write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            error_number = written < 0 ? errno : ENOSPC;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Up to `count` bytes of `fd` from `at`; fewer at the file's end.
bool read_at(int fd, off_t at, std::vector<uint8_t> &into, std::size_t count, int &error_number) {
    into.resize(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, into.data() + got, count - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error_number = errno;
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    into.resize(got);
    return true;
}

// Where the next bytes of data of `fd` are from `at` on, and where they end: [data, hole). The
// whole rest is data on a file system that cannot tell; data == size when only holes are left.
bool next_data(int fd, off_t at, off_t size, off_t &data, off_t &hole, int &error_number) {
    data = at;
    hole = size;
#ifndef SEEK_DATA
    (void)fd;
    (void)error_number;
#else
    const off_t found = ::lseek(fd, at, SEEK_DATA);
    if (found < 0 && errno == ENXIO) {
        data = size;
        return true;
    }
    if (found < 0 && errno != EINVAL) {
        error_number = errno;
        return false;
    }
    if (found >= 0) {
        data = std::min(found, size);
        const off_t end = ::lseek(fd, data, SEEK_HOLE);
        hole = end < 0 ? size : std::min(end, size);
    }
#endif
    return true;
}

// The first `size` bytes of `from` written over `to` (which holds nothing there yet, or what may
// be written over), a chunk at a time; what is a hole in `from` is not written.
bool copy_data(int from, int to, off_t size, const SystemCalls &calls, int &error_number) {
    std::vector<uint8_t> chunk;
    for (off_t at = 0; at < size;) {
        off_t data = 0;
        off_t hole = 0;
        if (!next_data(from, at, size, data, hole, error_number)) {
            return false;
        }
        for (off_t offset = data; offset < hole;) {
            const auto wanted = static_cast<std::size_t>(std::min<off_t>(hole - offset, kChunk));
            if (!read_at(from, offset, chunk, wanted, error_number)) {
                return false;
            }
            if (chunk.empty()) {
                return true; // the file is shorter than it was: nothing more to copy
            }
            if (!write_all_at(to, offset, chunk, calls, error_number)) {
                return false;
            }
            offset += static_cast<off_t>(chunk.size());
        }
        at = hole;
    }
    return true;
}

// The old content kept beside the file while it is written over. No copy where the folder does
// not let us make one; an error number where making it failed otherwise (a full disk: then
// nothing may change).
class KeptCopy {
  public:
    KeptCopy(int fd, int folder, const std::string &file_name, off_t size, bool other_disk,
             const SystemCalls &calls)
        : calls_(calls), folder_(folder) {
        name_ = std::string(kTemporaryPrefix) + "XXXXXX";
        fd_ = calls_.mkstempat(folder_, name_.data(), 0600);
        // The folder's disk may be full where the file's is not (a file bound onto a name in a
        // full folder): then the file is written with no copy, as in a folder we may not write.
        const auto no_copy = [other_disk](int why) {
            return why == EACCES || why == EPERM || why == EROFS || (is_no_room(why) && other_disk);
        };
        if (fd_ < 0) {
            const int why = errno;
            name_.clear();
            error_number_ = no_copy(why) ? 0 : why;
            return;
        }
        int why = 0;
        bool whole = copy_data(fd, fd_, size, calls_, why);
        if (whole && (calls_.ftruncate(fd_, size) != 0 || calls_.fsync(fd_) != 0)) {
            why = errno;
            whole = false;
        }
        if (!whole || !rename_to_kept(file_name, why)) {
            why = why != 0 ? why : EIO;
            error_number_ = no_copy(why) ? 0 : why;
            remove();
            calls_.close(std::exchange(fd_, -1));
            return;
        }
        sync_folder(folder_, calls_);
    }
    ~KeptCopy() {
        if (fd_ >= 0) {
            calls_.close(fd_);
        }
        if (!kept_) {
            remove();
        }
    }
    KeptCopy(const KeptCopy &) = delete;
    KeptCopy &operator=(const KeptCopy &) = delete;

    bool made() const { return !name_.empty(); }
    int error_number() const { return error_number_; }
    const std::string &name() const { return name_; }
    // The copy stays for the user: the file could not be put back.
    void keep() { kept_ = made(); }

    // The old content written back over the file on `fd`, holes as holes.
    bool put_back(int fd, off_t size) const {
        int ignored = 0;
        return calls_.ftruncate(fd, 0) == 0 && copy_data(fd_, fd, size, calls_, ignored) &&
               calls_.ftruncate(fd, size) == 0 && calls_.fsync(fd) == 0;
    }

  private:
    // The synced copy given its name, which no other file may have: tried afresh where one has.
    bool rename_to_kept(const std::string &file_name, int &error_number) {
        std::string kept = kKeptOldPrefix + file_name;
        kept.resize(std::min(kept.size(), kMaxName - 7));
        kept += "-XXXXXX";
        for (int tries = 0; tries < kNameTries; ++tries) {
            if (!make_unpredictable(kept.data())) {
                error_number = errno;
                return false;
            }
            if (calls_.rename(folder_, name_.c_str(), folder_, kept.c_str(), kRenameNoReplace) ==
                0) {
                name_ = kept;
                return true;
            }
            if (errno != EEXIST) {
                error_number = errno;
                return false;
            }
        }
        error_number = EEXIST;
        return false;
    }

    void remove() {
        if (!name_.empty()) {
            (void)calls_.unlinkat(folder_, name_.c_str(), 0);
            name_.clear();
        }
    }

    const SystemCalls &calls_;
    int folder_;
    int fd_ = -1;
    std::string name_;
    int error_number_ = 0;
    bool kept_ = false;
};

// The new content over the old: written, synced, cut to its length, synced again.
bool replace_content(int fd, const struct stat &old, std::span<const uint8_t> bytes,
                     const SystemCalls &calls, int &error_number) {
    if (!write_all_at(fd, 0, bytes, calls, error_number)) {
        return false;
    }
    // A write by a user without the right to keep set-id bits clears them; the owner may set
    // them again (a group the owner is not in loses its set-group-id bit, as chmod decides).
    if ((old.st_mode & (S_ISUID | S_ISGID)) != 0 && old.st_uid == ::geteuid()) {
        (void)calls.fchmod(fd, old.st_mode & 07777);
    }
    const auto size = static_cast<off_t>(bytes.size());
    if (calls.fsync(fd) != 0 ||
        (size < old.st_size && (calls.ftruncate(fd, size) != 0 || calls.fsync(fd) != 0))) {
        error_number = errno;
        return false;
    }
    return true;
}

// Without a copy: the old bytes the new content covered, written back, and the old length.
bool put_back_covered(int fd, const struct stat &old, std::span<const uint8_t> covered,
                      const SystemCalls &calls) {
    struct stat now {};
    if (::fstat(fd, &now) != 0 || now.st_size < old.st_size) {
        return false; // the end was cut off already, and is gone
    }
    int ignored = 0;
    return write_all_at(fd, 0, covered, calls, ignored) && calls.ftruncate(fd, old.st_size) == 0 &&
           calls.fsync(fd) == 0;
}

} // namespace

files::Outcome write_in_place(int fd, int folder, const std::string &name, const fs::path &shown,
                              std::span<const uint8_t> content, const SystemCalls &calls) {
    struct stat old {};
    struct stat folder_stat {};
    if (::fstat(fd, &old) != 0 || ::fstat(folder, &folder_stat) != 0) {
        return cannot_write(errno);
    }
    const int access = ::fcntl(fd, F_GETFL) & O_ACCMODE;
    const bool readable = access == O_RDWR || access == O_RDONLY;
    std::optional<KeptCopy> copy;
    if (readable) {
        copy.emplace(fd, folder, name, old.st_size, folder_stat.st_dev != old.st_dev, calls);
        if (copy->error_number() != 0) {
            return cannot_write(copy->error_number());
        }
    }
    // No copy, but a file we can read: the bytes the new content covers are kept in memory.
    const auto new_size = static_cast<off_t>(content.size());
    std::vector<uint8_t> covered;
    int error_number = 0;
    const bool undo_in_memory =
        readable && !copy->made() &&
        read_at(fd, 0, covered, static_cast<std::size_t>(std::min(old.st_size, new_size)),
                error_number);
    if (new_size > old.st_size) {
        const int refused = calls.reserve(fd, 0, new_size);
        if (refused != 0 && refused != EOPNOTSUPP && refused != EINVAL) {
            (void)calls.ftruncate(fd, old.st_size); // what a refused reservation may have added
            return cannot_write(refused);
        }
    }
    if (replace_content(fd, old, content, calls, error_number)) {
        return {};
    }
    const bool put_back = copy && copy->made() ? copy->put_back(fd, old.st_size)
                          : undo_in_memory     ? put_back_covered(fd, old, covered, calls)
                                               : false;
    if (put_back) {
        return cannot_write(error_number);
    }
    if (copy && copy->made()) {
        copy->keep();
        return cannot_write(error_number) + "; the old content is kept in " +
               printable((shown.parent_path() / copy->name()).string());
    }
    return cannot_write(error_number) + "; the file is damaged";
}

} // namespace files
