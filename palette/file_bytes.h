// palette/file_bytes.h — whole files in and out, an output never left half written.
#pragma once

#include "files/outcome.h"
#include "png/png_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace palconv {

// What messages call standard input and output (named "-" on a command line).
inline constexpr const char *kStandardInput = "standard input";
inline constexpr const char *kStandardOutput = "standard output";

// An empty string on success, else "FILE: reason". Never waits on a pipe (one is refused).
files::Outcome read_file_bytes(const std::filesystem::path &file, std::vector<uint8_t> &bytes);
// Everything on standard input, with the same limit.
files::Outcome read_standard_input(std::vector<uint8_t> &bytes);
// Writes `bytes` to standard output and flushes it.
files::Outcome write_standard_output(std::span<const uint8_t> bytes);

// Writes `file` carefully (files/careful_file.h): never left half written, a link followed,
// mode and owner kept, a read-only file refused, a pipe with no reader refused at once.
files::Outcome write_file_bytes(const std::filesystem::path &file, std::span<const uint8_t> bytes);

} // namespace palconv
