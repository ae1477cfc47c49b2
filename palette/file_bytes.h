// palette/file_bytes.h — whole files in and out, an output never left half written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace palconv {

// Files larger than this are refused unread: no palette file comes near it.
inline constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// An empty string on success, else "FILE: reason".
std::string read_file_bytes(const std::filesystem::path &file, std::vector<uint8_t> &bytes);

// Writes a temporary file beside `file` and renames it over `file` once it is complete; on any
// failure the temporary file is removed and `file` is as it was.
std::string write_file_bytes(const std::filesystem::path &file, std::span<const uint8_t> bytes);

} // namespace palconv
