// host/preview/following.cpp — a picture whose pixels follow the palette's entries.
#include "host/preview/following.h"

#include "host/preview/eyedropper.h"

namespace preview {

// Keeps one accumulated map from entries as read to entries now. Each change updates that map,
// then redraw() rebuilds the pixels and their counts from the untouched original.
EntryMap unmoved() {
    EntryMap map{};
    for (std::size_t i = 0; i < map.size(); ++i) {
        map[i] = static_cast<uint8_t>(i);
    }
    return map;
}

FollowingPicture::FollowingPicture(Picture read)
    : read_(std::move(read)), now_(read_), moved_(unmoved()), uses_(uses_of(now_)) {}

void FollowingPicture::move(const EntryMap &step) {
    for (uint8_t &to : moved_) {
        // Composes onto earlier moves: with moved_[3] = 7 and step[7] = 9, pixels read as 3 end at
        // 9.
        to = step[to];
    }
    redraw();
}

void FollowingPicture::set_moved(const EntryMap &moved) {
    if (moved == moved_) {
        return;
    }
    moved_ = moved;
    redraw();
}

void FollowingPicture::redraw() {
    uses_.fill(0);
    for (std::size_t p = 0; p < read_.pixels.size(); ++p) {
        const uint8_t index = moved_[read_.pixels[p]];
        now_.pixels[p] = index;
        ++uses_[index];
    }
}

} // namespace preview
