// app/palfile.cpp — opening and writing palette files without losing one.

#include "app/palfile.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t palbytes = 768;

int8_t writedirect(const char *filename, const uint8_t *palette) {
    FILE *fptr = std::fopen(filename, "wb");
    if (fptr == nullptr) {
        return palnotcreated;
    }
    bool good = std::fwrite(palette, palbytes, 1, fptr) == 1;
    good = (std::fclose(fptr) == 0) && good;
    return good ? palsaved : palnotwritten;
}

// The mode a file made by fopen(..., "wb") would get.
mode_t newfilemode() {
    mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

} // namespace

FILE *openpalette(const char *filename) {
    // Only a file holds a palette: a folder opens for reading here and then reads nothing, and
    // opening a pipe waits for a writer for ever.
    struct stat named;
    if (stat(filename, &named) == 0 && !S_ISREG(named.st_mode) && !S_ISCHR(named.st_mode)) {
        return nullptr;
    }
    FILE *fptr = std::fopen(filename, "rb");
    if (fptr == nullptr) {
        return nullptr;
    }
    struct stat st;
    if (fstat(fileno(fptr), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(fptr);
        return nullptr;
    }
    return fptr;
}

int8_t savepalette(const char *filename, const uint8_t *palette) {
    namespace fs = std::filesystem;
    struct stat st;
    bool exists = stat(filename, &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        return writedirect(filename, palette);
    }
    if (exists && faccessat(AT_FDCWD, filename, W_OK, AT_EACCESS) != 0) {
        return palnotcreated;
    }
    // A link to a palette is followed: the file it names is replaced, the link stays.
    fs::path target(filename);
    std::error_code ec;
    if (exists && fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::canonical(target, ec);
        if (ec) {
            return palnotcreated;
        }
        target = resolved;
    }
    if (target.filename().empty()) {
        return palnotcreated;
    }
    fs::path folder = target.parent_path();
    std::string fresh = (folder.empty() ? fs::path(".") : folder) / ".hue13-XXXXXX";
    int fd = mkstemp(fresh.data());
    if (fd < 0) {
        return palnotcreated;
    }
    fchmod(fd, exists ? static_cast<mode_t>(st.st_mode & 07777) : newfilemode());
    FILE *fptr = fdopen(fd, "wb");
    if (fptr == nullptr) {
        close(fd);
        unlink(fresh.c_str());
        return palnotcreated;
    }
    bool good = std::fwrite(palette, palbytes, 1, fptr) == 1;
    good = (std::fflush(fptr) == 0) && good;
    good = (fsync(fileno(fptr)) == 0 || errno == EINVAL) && good; // EINVAL: cannot sync here
    good = (std::fclose(fptr) == 0) && good;
    if (good) {
        good = std::rename(fresh.c_str(), target.c_str()) == 0;
    }
    if (!good) {
        unlink(fresh.c_str());
        return palnotwritten;
    }
    return palsaved;
}
