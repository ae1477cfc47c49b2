// palette/file_bytes.cpp — reading whole files, writing them through a temporary file.
#include "palette/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <unistd.h>

namespace palconv {
namespace {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string errno_text() {
    return std::strerror(errno);
}

// Reads `in` to its end into `bytes`; `name` names it in messages.
std::string read_stream(std::FILE *in, const std::string &name, std::vector<uint8_t> &bytes) {
    std::vector<uint8_t> read;
    uint8_t chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        read.insert(read.end(), chunk, chunk + got);
        if (read.size() > kMaxFileBytes) {
            return name + ": too large for a palette (more than 16 MiB)";
        }
    }
    if (std::ferror(in) != 0) {
        return name + ": cannot read it: " + errno_text();
    }
    bytes = std::move(read);
    return {};
}

} // namespace

std::string read_file_bytes(const std::filesystem::path &file, std::vector<uint8_t> &bytes) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        return file.string() + ": is a folder, not a file";
    }
    File in(std::fopen(file.c_str(), "rb"));
    if (!in) {
        return file.string() + ": cannot open it: " + errno_text();
    }
    return read_stream(in.get(), file.string(), bytes);
}

std::string read_standard_input(std::vector<uint8_t> &bytes) {
    return read_stream(stdin, kStandardInput, bytes);
}

std::string write_standard_output(std::span<const uint8_t> bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
        return std::string(kStandardOutput) + ": cannot write it: " + errno_text();
    }
    return {};
}

std::string write_file_bytes(const std::filesystem::path &file, std::span<const uint8_t> bytes) {
    // A target that exists but is not a regular file (a device, a pipe) is written directly:
    // renaming over it would replace the device itself.
    std::error_code status_error;
    const auto status = std::filesystem::status(file, status_error);
    const bool direct = !status_error && std::filesystem::exists(status) &&
                        !std::filesystem::is_regular_file(status);
    std::filesystem::path temporary = file;
    if (!direct) {
        temporary += ".tmp" + std::to_string(::getpid());
    }
    std::string failed;
    {
        File out(std::fopen(temporary.c_str(), "wb"));
        if (!out) {
            return file.string() + ": cannot create it: " + errno_text();
        }
        if (std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() ||
            std::fflush(out.get()) != 0) {
            failed = "cannot write it: " + errno_text();
        }
        if (std::fclose(out.release()) != 0 && failed.empty()) {
            failed = "cannot write it: " + errno_text();
        }
    }
    std::error_code ignored;
    if (direct) {
        return failed.empty() ? std::string() : file.string() + ": " + failed;
    }
    if (failed.empty()) {
        std::error_code renamed;
        std::filesystem::rename(temporary, file, renamed);
        if (renamed) {
            failed = "cannot put it in place: " + renamed.message();
        }
    }
    if (!failed.empty()) {
        std::filesystem::remove(temporary, ignored);
        return file.string() + ": " + failed;
    }
    return {};
}

} // namespace palconv
