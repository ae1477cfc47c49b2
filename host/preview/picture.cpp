// host/preview/picture.cpp — reading a picture for the preview.
#include "host/preview/picture.h"

#include "host/png/png_file.h"

#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace preview {
namespace {

constexpr std::array<char, 8> kPngSignature = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

std::string failure(const std::filesystem::path &file, const std::string &reason) {
    return file.string() + ": " + reason;
}

} // namespace

std::string load_picture(const std::filesystem::path &file, Picture &picture) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        return failure(file, "a folder, not a picture");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return failure(file, "cannot open it: " + std::system_category().message(errno));
    }
    std::array<char, kPngSignature.size()> start{};
    in.read(start.data(), start.size());
    if (in.gcount() == static_cast<std::streamsize>(start.size()) && start == kPngSignature) {
        in.close();
        png::IndexedImage image;
        if (std::string message = png::read_indexed(file, image, kMaxSide); !message.empty()) {
            return message;
        }
        picture.width = image.width;
        picture.height = image.height;
        picture.pixels = std::move(image.pixels);
        return {};
    }

    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size != static_cast<std::streamoff>(kRawBytes)) {
        return failure(file, "not a PNG file, nor a raw 320x200 picture (64,000 bytes; this one "
                             "holds " +
                                 std::to_string(size < 0 ? 0 : size) + ")");
    }
    std::vector<uint8_t> pixels(kRawBytes);
    in.seekg(0);
    in.read(reinterpret_cast<char *>(pixels.data()), static_cast<std::streamsize>(kRawBytes));
    if (in.gcount() != static_cast<std::streamsize>(kRawBytes)) {
        return failure(file, "cannot read it");
    }
    picture.width = kRawWidth;
    picture.height = kRawHeight;
    picture.pixels = std::move(pixels);
    return {};
}

} // namespace preview
