// tools/picture_source.h — a picture drawn in characters, with a legend of palette indices.
//
// The source names its colours first, one line each, "colour CHARACTER INDEX description"
// (INDEX 0 to 255, a palette entry), then a line "picture" and the picture's rows, top row
// first, every row as long as the first and made of legend characters only. Comments (';') and
// blank lines may stand anywhere.
#pragma once

#include "files/outcome.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace tools {

struct PictureSource {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;    // palette indices, row by row from the top
    std::map<char, uint8_t> legend; // every character the source defines

    // The picture as an image block: width byte, height byte, then the pixels.
    std::vector<uint8_t> block() const;
};

// The largest picture whose block the picture writer takes (its size is a signed 16-bit count).
inline constexpr int kMaxPictureBytes = 32767;

// An empty string on success, else one message "NAME:LINE: what is wrong" about the first fault.
files::Outcome parse_picture(std::istream &in, const std::string &name, PictureSource &picture);
files::Outcome read_picture(const std::filesystem::path &file, PictureSource &picture);

} // namespace tools
