// files/in_place.cpp — keep the old content, reserve, write, and undo on failure.
#include "files/in_place.h"

#include "files/link_walk.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace files {
namespace {

namespace fs = std::filesystem;

// A name's longest legal length, in bytes.
constexpr std::size_t kMaxName = 255;

std::string cannot_write(int error_number) {
    return std::string("cannot write it: ") + std::strerror(error_number);
}

bool write_all_at_start(int fd, std::span<const uint8_t> bytes, const SystemCalls &calls,
                        int &error_number) {
    if (::lseek(fd, 0, SEEK_SET) != 0) {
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

// The whole content, or nothing when the file cannot be read (opened for writing only).
std::optional<std::vector<uint8_t>> read_all(int fd) {
    std::vector<uint8_t> bytes;
    uint8_t chunk[1 << 16];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, chunk, sizeof chunk, at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
        at += got;
    }
}

bool replace_content(int fd, std::span<const uint8_t> bytes, const SystemCalls &calls,
                     int &error_number) {
    if (!write_all_at_start(fd, bytes, calls, error_number)) {
        return false;
    }
    if (calls.ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || calls.fsync(fd) != 0) {
        error_number = errno;
        return false;
    }
    return true;
}

// The old content kept beside the file while it is written over. No copy (an empty name) where
// the folder does not let us make one; an error number where making it failed otherwise (a full
// disk: then nothing may change).
class KeptCopy {
  public:
    KeptCopy(const fs::path &file, std::span<const uint8_t> old, const SystemCalls &calls)
        : calls_(calls) {
        std::string name = kKeptOldPrefix + file.filename().string();
        name.resize(std::min(name.size(), kMaxName - 7));
        name_ = (folder_of(file) / name).string() + "-XXXXXX";
        const int fd = calls_.mkstemp(name_.data());
        if (fd < 0) {
            const int why = errno;
            name_.clear();
            if (why != EACCES && why != EPERM && why != EROFS) {
                error_number_ = why;
            }
            return;
        }
        int why = 0;
        const bool written = write_all_at_start(fd, old, calls_, why);
        if (written && calls_.fsync(fd) != 0) {
            why = errno;
        }
        if (calls_.close(fd) != 0 && why == 0) {
            why = errno;
        }
        if (!written || why != 0) {
            error_number_ = why != 0 ? why : EIO;
            remove();
            return;
        }
        sync_folder(folder_of(file), calls_);
    }
    ~KeptCopy() {
        if (!kept_) {
            remove();
        }
    }
    KeptCopy(const KeptCopy &) = delete;
    KeptCopy &operator=(const KeptCopy &) = delete;

    int error_number() const { return error_number_; }
    const std::string &name() const { return name_; }
    // The copy stays for the user: the file could not be put back.
    void keep() { kept_ = !name_.empty(); }

  private:
    void remove() {
        if (!name_.empty()) {
            ::unlink(name_.c_str());
            name_.clear();
        }
    }

    const SystemCalls &calls_;
    std::string name_;
    int error_number_ = 0;
    bool kept_ = false;
};

} // namespace

files::Outcome write_in_place(int fd, const fs::path &file, std::span<const uint8_t> content,
                              const SystemCalls &calls) {
    const std::optional<std::vector<uint8_t>> old = read_all(fd);
    std::optional<KeptCopy> copy;
    if (old) {
        copy.emplace(file, *old, calls);
        if (copy->error_number() != 0) {
            return cannot_write(copy->error_number());
        }
    }
    const off_t old_size = ::lseek(fd, 0, SEEK_END);
    if (static_cast<off_t>(content.size()) > old_size) {
        const int refused = calls.reserve(fd, 0, static_cast<off_t>(content.size()));
        if (refused != 0 && refused != EOPNOTSUPP && refused != EINVAL) {
            (void)calls.ftruncate(fd, old_size); // what a refused reservation may have added
            return cannot_write(refused);
        }
    }
    int error_number = 0;
    if (replace_content(fd, content, calls, error_number)) {
        return {};
    }
    int ignored = 0;
    if (old && replace_content(fd, *old, calls, ignored)) {
        return cannot_write(error_number);
    }
    if (copy && !copy->name().empty()) {
        copy->keep();
        return cannot_write(error_number) + "; the old content is kept in " + copy->name();
    }
    return cannot_write(error_number) + "; the file is damaged";
}

} // namespace files
