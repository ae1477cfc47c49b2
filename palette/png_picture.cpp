// palette/png_picture.cpp — a palette saved over the PNG the picture beside the editor came from.
#include "palette/png_picture.h"

#include "pc/disk.h"
#include "png/png_chunks.h"

#include <algorithm>
#include <array>
#include <string>

namespace palconv {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool is_png(std::span<const uint8_t> file) {
    // The size is tested first, so a file shorter than the signature is never read past its end.
    return file.size() >= kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), file.begin());
}

// `moved` gives the present entry for each entry as read, so the picture is unmoved when each
// index maps to itself.
bool unmoved(const pc::ShownPicture &picture) {
    for (std::size_t i = 0; i < picture.moved.size(); ++i) {
        if (picture.moved[i] != i) {
            return false;
        }
    }
    return true;
}

} // namespace

bool png_holds_picture(std::span<const uint8_t> file, const pc::ShownPicture &picture) {
    png::IndexedImage image;
    // The comparison is with `read`, not with the moved indices, because the file on disk still
    // holds the pixels as they were before any move.
    return png::decode_indexed(file, "replaced", image) && image.width == picture.width &&
           image.height == picture.height && image.pixels == picture.read;
}

files::Outcome encode_png_picture(const Palette &palette, std::span<const uint8_t> file,
                                  const pc::ShownPicture &picture, std::vector<uint8_t> &out) {
    if (unmoved(picture)) {
        return png::replace_palette(file, palette.used(), out);
    }
    png::IndexedImage image;
    image.width = picture.width;
    image.height = picture.height;
    // The output is sized first because transform writes through begin() and does not grow the
    // vector.
    image.pixels.resize(picture.read.size());
    std::transform(picture.read.begin(), picture.read.end(), image.pixels.begin(),
                   [&picture](uint8_t index) { return picture.moved[index]; });
    // An empty picture needs its own case, since max_element would return end(), which must not be
    // dereferenced.
    const int highest =
        image.pixels.empty() ? 0 : *std::max_element(image.pixels.begin(), image.pixels.end());
    // Every pixel must name an entry the palette chunk holds. With count 16 and a pixel moved to
    // entry 40, 41 entries are written.
    const int entries = std::max(palette.count, highest + 1);
    image.palette.assign(palette.colours.begin(), palette.colours.begin() + entries);
    // `moved` goes along so that the chunks naming entries can be renumbered as the pixels were.
    return png::replace_image(file, image, picture.moved, out);
}

files::Outcome png_refuses_over(std::span<const uint8_t> file) {
    // The signature, then the header chunk first: its length (13), "IHDR", width, height, bit
    // depth and colour type.
    constexpr std::array<uint8_t, 4> kHeaderLength = {0, 0, 0, 13};
    // Signature 8, chunk length 4, chunk type 4, then width 4, height 4 and bit depth 1 (the 9)
    // put the colour type at byte 25.
    constexpr std::size_t kColourType = 8 + 4 + 4 + 9;
    // The size test guards all the fixed offsets read after it. A file without this exact start
    // counts as no PNG picture and is not refused.
    if (file.size() <= kColourType || !is_png(file) ||
        !std::equal(kHeaderLength.begin(), kHeaderLength.end(), file.begin() + 8) ||
        !std::equal(file.begin() + 12, file.begin() + 16, "IHDR")) {
        return {};
    }
    const uint8_t type = file[kColourType];
    // Type 3 is indexed colour, the one kind whose pixels take their colours from a palette that
    // can be replaced.
    if (type == 3) {
        return {};
    }
    // Types 0 and 4 are grey without and with alpha; whatever else gets here is called truecolour.
    const std::string held = type == 0 || type == 4 ? "a grey picture" : "a truecolour picture";
    return "holds " + held +
           ", which a palette saved over it would replace with a swatch; save "
           "the palette under another name";
}

files::Outcome png_refuses_replacing(std::span<const uint8_t> file, const std::string &what) {
    if (!is_png(file)) {
        return {};
    }
    return "holds a PNG picture, which " + what + " would replace; write it under another name";
}

} // namespace palconv
