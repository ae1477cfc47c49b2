// palette/file_bytes.h — whole files in and out, an output never left half written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace palconv {

// Files larger than this are refused unread: no palette file comes near it, nor a picture of the
// size an indexed PNG is used at for its palette.
inline constexpr std::uintmax_t kMaxFileBytes = 16 << 20;

// What messages call standard input and output (named "-" on a command line).
inline constexpr const char *kStandardInput = "standard input";
inline constexpr const char *kStandardOutput = "standard output";

// An empty string on success, else "FILE: reason".
std::string read_file_bytes(const std::filesystem::path &file, std::vector<uint8_t> &bytes);
// Everything on standard input, with the same limit.
std::string read_standard_input(std::vector<uint8_t> &bytes);
// Writes `bytes` to standard output and flushes it.
std::string write_standard_output(std::span<const uint8_t> bytes);

// Writes a temporary file beside `file` and renames it over `file` once it is complete; on any
// failure the temporary file is removed and `file` is as it was.
std::string write_file_bytes(const std::filesystem::path &file, std::span<const uint8_t> bytes);

} // namespace palconv
