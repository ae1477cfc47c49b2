// host/preview/eyedropper.cpp — what a preview says of its picture.
#include "host/preview/eyedropper.h"

namespace preview {

// Finds which palette entry lies under a point of a picture as shown, and puts it into words for
// the preview's title. uses_of counts the pixels of each entry, and preview_title looks up the
// count for the entry it is given, so the counts must be taken again once the pixels change.
Uses uses_of(const Picture &picture) {
    Uses uses{};
    for (uint8_t index : picture.pixels) {
        ++uses[index];
    }
    return uses;
}

std::optional<uint8_t> entry_at(const Picture &picture, int x, int y, int shown_w, int shown_h) {
    if (shown_w <= 0 || shown_h <= 0 || x < 0 || y < 0 || picture.pixels.empty()) {
        return std::nullopt;
    }
    // Scales the shown size to the picture's, rounding down: 320 pixels shown 640 wide turn x 639
    // into 319, and x 640 into 320, which is refused below.
    const int px = x * picture.width / shown_w;
    const int py = y * picture.height / shown_h;
    if (px >= picture.width || py >= picture.height) {
        return std::nullopt;
    }
    return picture.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(picture.width) +
                          static_cast<std::size_t>(px)];
}

std::string entry_words(uint8_t entry, uint32_t uses) {
    return "entry " + std::to_string(entry) + ", " + std::to_string(uses) +
           (uses == 1 ? " pixel" : " pixels");
}

std::string preview_title(const std::string &name, const std::string &note,
                          std::optional<uint8_t> entry, const Uses &uses) {
    std::string title = "hue13 preview - " + name;
    if (!note.empty()) {
        title += " - " + note;
    }
    if (entry) {
        title += " - " + entry_words(*entry, uses[*entry]);
    }
    return title;
}

} // namespace preview
