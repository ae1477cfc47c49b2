// host/preview/picture.cpp — reading a picture for the preview.
#include "host/preview/picture.h"

#include "files/read_file.h"
#include "png/png_file.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace preview {
namespace {

// Turns a file, or bytes already in memory, into palette indices with their size. load_picture
// reads the file and passes its bytes to decode_picture, which tells a PNG from a raw screen by
// content and fills the picture only once every check has passed.
constexpr std::array<char, 8> kPngSignature = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

std::string failure(const std::string &name, const std::string &reason) {
    return name + ": " + reason;
}

} // namespace

files::Outcome decode_picture(std::span<const uint8_t> bytes, const std::string &name,
                              Picture &picture) {
    if (bytes.size() > pc::kMaxFileBytes) {
        return failure(name, files::too_large());
    }
    // The size is tested first because std::equal is given no end for bytes and would read eight
    // of them regardless.
    if (bytes.size() >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin(),
                   [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
        png::IndexedImage image;
        // Decoded into a local image, so a failure leaves the caller's picture as it was.
        if (files::Outcome message = png::decode_indexed(bytes, name, image, kMaxSide); !message) {
            return message.why;
        }
        picture.width = image.width;
        picture.height = image.height;
        picture.pixels = std::move(image.pixels);
        return {};
    }
    if (bytes.size() != kRawBytes) {
        return failure(name, "not a PNG file, nor a raw 320x200 picture (64,000 bytes; this one "
                             "holds " +
                                 std::to_string(bytes.size()) + ")");
    }
    picture.width = kRawWidth;
    picture.height = kRawHeight;
    picture.pixels.assign(bytes.begin(), bytes.end());
    return {};
}

files::Outcome load_picture(const std::filesystem::path &file, Picture &picture) {
    std::error_code error;
    // With an error_code this does not throw: a path that cannot be examined counts as no folder,
    // and the read below is left to report it.
    if (std::filesystem::is_directory(file, error)) {
        return failure(file.string(), "a folder, not a picture");
    }
    // Read whole, never waiting on a pipe; no picture this host shows is larger.
    const files::FileRead read = files::read_file(file, pc::kMaxFileBytes, files::Limit::refuse);
    if (!read.error.empty()) {
        return failure(file.string(), read.error);
    }
    return decode_picture(read.bytes, file.string(), picture);
}

} // namespace preview
