// host/preview/shown_picture.cpp — the preview's picture as a host shows it.
#include "host/preview/shown_picture.h"

#include "host/preview/recolour.h"

#include <algorithm>

namespace preview {

bool ShownPicture::update(const Picture &picture, uint64_t changes,
                          std::span<const uint8_t, pc::kDacBytes> colours) {
    Made now{picture.width, picture.height, changes, {}};
    std::copy(colours.begin(), colours.end(), now.colours.begin());
    if (made_ == now) {
        return false;
    }
    made_ = now;
    pixels_.assign(picture.pixels.size(), 0);
    recolour_argb(picture, colours, pixels_);
    if (order_ == Order::canvas) {
        for (uint32_t &c : pixels_) { // red, green, blue, alpha in memory
            c = (c & 0xFF00FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16;
        }
    }
    return true;
}

} // namespace preview
