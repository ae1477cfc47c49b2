// files/read_file.h — reading a whole file without ever waiting on a pipe.
//
// The start-up files, Load, `--preview` and palconv read files through here. The file is opened
// non-blocking, so that opening a pipe never waits for a writer; a folder, a pipe or a socket is
// refused (reading one would read nothing, or wait). A device reads as a file does, up to the
// limit (a terminal waits for its typist, as reading one always does).
#pragma once

#include "pc/disk.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace files {

// What a file over pc::kMaxFileBytes is told, after its name: "too large (more than 32 MiB)".
std::string too_large();

// What to do with a file longer than the limit: read its first bytes only, or refuse it.
enum class Limit { cut, refuse };

struct FileRead {
    bool missing = false; // there is no file of that name (error says so too)
    std::string error;    // empty on success, else the reason ("cannot open it: ...")
    std::vector<uint8_t> bytes;
};

FileRead read_file(const std::filesystem::path &file, std::size_t max_bytes, Limit limit);

} // namespace files
