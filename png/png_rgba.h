// png/png_rgba.h — any PNG read as 8-bit RGBA, for pictures that are to be quantised; RGBA written.
//
// Indexed, grey and truecolour files of every bit depth, with or without alpha (a palette's tRNS
// chunk included), come out as four bytes a pixel: red, green, blue, alpha, rows top to bottom.
// Only the native build reads them (through libpng): quantising needs libimagequant, which the
// page does not have.
#pragma once

#include "files/outcome.h"
#include "png/png_file.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace png {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes
    bool indexed = false;      // the file was an indexed (palette) PNG
};

// An empty string on success, else a message naming `name` and the reason. Images larger than
// max_side in either direction are refused before their pixels are read.
files::Outcome decode_rgba(std::span<const uint8_t> bytes, const std::string &name,
                           RgbaImage &image, int max_side = kMaxSide);

// The bytes of a truecolour PNG file (8-bit RGBA) of `image`; an empty string on success, else
// the reason.
files::Outcome encode_rgba(const RgbaImage &image, std::vector<uint8_t> &bytes);

} // namespace png
