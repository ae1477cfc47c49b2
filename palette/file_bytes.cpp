// palette/file_bytes.cpp — whole files in and out, through hue13's one reader and writer.
#include "palette/file_bytes.h"

#include "files/careful_file.h"
#include "files/read_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace palconv {
namespace {

// Reads errno as it stands, so it has to run before another library call can change it.
std::string errno_text() {
    return std::strerror(errno);
}

// Reads `in` to its end into `bytes`; `name` names it in messages.
std::string read_stream(std::FILE *in, const std::string &name, std::vector<uint8_t> &bytes) {
    // Gathers into a local vector, so a failed or oversized read leaves `bytes` as the caller had
    // it.
    std::vector<uint8_t> read;
    uint8_t chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        read.insert(read.end(), chunk, chunk + got);
        // Tested after each chunk, so an endless input stops at most 4096 bytes past the limit;
        // exactly kMaxFileBytes still passes.
        if (read.size() > pc::kMaxFileBytes) {
            return name + ": " + files::too_large();
        }
    }
    // fread gives 0 both at the end of the input and on an error; only ferror tells them apart.
    if (std::ferror(in) != 0) {
        return name + ": cannot read it: " + errno_text();
    }
    bytes = std::move(read);
    return {};
}

} // namespace

files::Outcome read_file_bytes(const std::filesystem::path &file, std::vector<uint8_t> &bytes) {
    files::FileRead read = files::read_file(file, pc::kMaxFileBytes, files::Limit::refuse);
    if (!read.error.empty()) {
        return file.string() + ": " + read.error;
    }
    bytes = std::move(read.bytes);
    return {};
}

files::Outcome read_standard_input(std::vector<uint8_t> &bytes) {
    return read_stream(stdin, kStandardInput, bytes);
}

files::Outcome write_standard_output(std::span<const uint8_t> bytes) {
    // Output is buffered, so a full disk may show only at the flush. With no bytes, 0 equals 0 and
    // only the flush can fail.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
        return std::string(kStandardOutput) + ": cannot write it: " + errno_text();
    }
    return {};
}

files::Outcome write_file_bytes(const std::filesystem::path &file, std::span<const uint8_t> bytes) {
    return files::write_file(file, bytes);
}

} // namespace palconv
