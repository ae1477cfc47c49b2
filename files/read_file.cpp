// files/read_file.cpp — reading a whole file, opened non-blocking.
#include "files/read_file.h"

#include "files/descriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

FileRead failed(std::string reason) {
    FileRead result;
    result.error = std::move(reason);
    return result;
}

} // namespace

std::string too_large() {
    return "too large (more than " + std::to_string(pc::kMaxFileBytes >> 20) + " MiB)";
}

FileRead read_file(const std::filesystem::path &file, std::size_t max_bytes, Limit limit) {
    const Descriptor in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (in.get() < 0) {
        FileRead result = failed(std::string("cannot open it: ") + std::strerror(errno));
        result.missing = errno == ENOENT;
        return result;
    }
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) {
        return failed(std::string("cannot open it: ") + std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        return failed("a folder, not a file");
    }
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        return failed("a pipe or socket, not a file");
    }
    // Reading goes on as usual from here (a device may make us wait, as it always did).
    const int flags = ::fcntl(in.get(), F_GETFL);
    if (flags >= 0) {
        (void)::fcntl(in.get(), F_SETFL, flags & ~O_NONBLOCK);
    }
    FileRead result;
    const std::size_t wanted = limit == Limit::refuse ? max_bytes + 1 : max_bytes;
    // Room for a regular file's bytes and one more, so its end is found without growing (and
    // copying) the buffer: the memory a read costs is the file's size.
    const std::size_t expected = S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 4096;
    result.bytes.resize(std::min(wanted, expected + 1));
    std::size_t got = 0;
    while (got < wanted) {
        if (got == result.bytes.size()) {
            result.bytes.resize(std::min(wanted, result.bytes.size() * 2));
        }
        const ssize_t n = ::read(in.get(), result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return failed(std::string("cannot read it: ") + std::strerror(errno));
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    if (limit == Limit::refuse && got > max_bytes) {
        return failed(max_bytes == pc::kMaxFileBytes
                          ? too_large()
                          : "too large (more than " + std::to_string(max_bytes) + " bytes)");
    }
    result.bytes.resize(got);
    return result;
}

} // namespace files
