// host/preview/picture.h — the picture a preview shows: its pixels as palette indices.
//
// A picture is an 8-bit (or lower bit depth) indexed PNG of at most 4096 pixels a side, or a raw
// mode-13h screen: exactly 64,000 bytes, one index a pixel, 320x200 row by row. Only the indices
// matter; a PNG's own palette is read and dropped, since the preview colours every pixel through
// the colour registers. A PNG is known by its signature, whatever the file is called.
#pragma once

#include "files/outcome.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace preview {

inline constexpr int kMaxSide = 4096;
inline constexpr int kRawWidth = 320;
inline constexpr int kRawHeight = 200;
inline constexpr std::size_t kRawBytes = 64000;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height palette indices, row by row
};

// Empty on success, else a message naming the file and what is wrong with it; `picture` is
// changed only on success.
files::Outcome load_picture(const std::filesystem::path &file, Picture &picture);
// The same for a file's content in memory (the page's dropped picture), its messages naming it
// `name`: no copy of it is written anywhere.
files::Outcome decode_picture(std::span<const uint8_t> bytes, const std::string &name,
                              Picture &picture);

} // namespace preview
