// tests/support/png_chunks.h — a PNG file's chunks read and put in by hand, for tests that look at
// what a save kept of a picture's file.
#pragma once

#include "png/png_chunks.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test {

using PngChunks = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// The chunks of a PNG file by type, in order, each with its data.
inline PngChunks png_chunks(const std::vector<uint8_t> &file) {
    PngChunks out;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = std::size_t{file[at]} << 24 | std::size_t{file[at + 1]} << 16 |
                                   std::size_t{file[at + 2]} << 8 | file[at + 3];
        out.emplace_back(
            std::string(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                        file.begin() + static_cast<std::ptrdiff_t>(at + 8)),
            std::vector<uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                 file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length)));
        at += 12 + length;
    }
    return out;
}

// The data of the first chunk of type `type`; empty when there is none.
inline std::vector<uint8_t> png_chunk(const std::vector<uint8_t> &file, const std::string &type) {
    for (auto &[here, data] : png_chunks(file)) {
        if (here == type) {
            return data;
        }
    }
    return {};
}

// One chunk's bytes: its length, type, data and CRC.
inline std::vector<uint8_t> png_chunk_bytes(const std::string &type,
                                            const std::vector<uint8_t> &data) {
    std::vector<uint8_t> typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    const auto put32 = [](std::vector<uint8_t> &out, uint32_t v) {
        out.insert(out.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                               static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    };
    std::vector<uint8_t> chunk;
    put32(chunk, static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), typed.begin(), typed.end());
    put32(chunk, png::chunk_crc(typed));
    return chunk;
}

// `file` with a chunk of `type` holding `data` put in after the first chunk of type `after`.
inline std::vector<uint8_t> with_png_chunk(std::vector<uint8_t> file, const std::string &after,
                                           const std::string &type,
                                           const std::vector<uint8_t> &data) {
    const std::vector<uint8_t> chunk = png_chunk_bytes(type, data);
    std::size_t at = 8;
    for (const auto &[here, its_data] : png_chunks(file)) {
        at += 12 + its_data.size();
        if (here == after) {
            file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
            break;
        }
    }
    return file;
}

} // namespace test
