// host/preview/following.h — a picture whose pixels follow the palette's entries.
//
// When a colour tool moves colours between entries (a sort, a swap, a move, a merge), the
// picture's pixels move with their colours, so the picture looks the same and only the
// palette's order changes. The picture is kept as it was read, with the map from its entries to
// where they are now: the picture at any step of the undo history is the one read, moved by that
// step's map, so a step keeps 256 bytes, never a picture, and a merge (two entries' pixels made
// one) can be undone too.
#pragma once

#include "host/preview/picture.h"

#include <array>
#include <cstdint>

namespace preview {

// Where each entry's pixels are: a pixel read as entry i is entry map[i] now.
using EntryMap = std::array<uint8_t, 256>;

EntryMap unmoved();

class FollowingPicture {
  public:
    FollowingPicture() : moved_(unmoved()) {}
    explicit FollowingPicture(Picture read);

    bool empty() const { return read_.pixels.empty(); }
    // The picture as it is now, and as it was read.
    const Picture &now() const { return now_; }
    const Picture &as_read() const { return read_; }
    // From the entries of the picture read to those of the picture now.
    const EntryMap &moved() const { return moved_; }
    bool ever_moved() const { return moved_ != unmoved(); }

    // Each pixel of entry i goes to entry step[i], after every move before.
    void move(const EntryMap &step);
    // The picture read, moved by `moved` (a step of the undo history).
    void set_moved(const EntryMap &moved);

    // How many pixels of the picture now use each entry.
    const std::array<uint32_t, 256> &uses() const { return uses_; }

  private:
    void redraw();

    Picture read_;
    Picture now_;
    EntryMap moved_;
    std::array<uint32_t, 256> uses_{};
};

} // namespace preview
