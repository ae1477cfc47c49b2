// host/preview/eyedropper.h — what a preview says of its picture: the entry under the pointer and
// how many pixels use it.
//
// A preview is an eyedropper: the entry of the pixel under the pointer and how many of the
// picture's pixels use it are shown (the window in its title, "hue13 preview - title.png - entry
// 17, 1234 pixels"; the page beside its picture), and a press on a pixel picks that entry as a
// click on its grid cell does (the desk's pick()).
#pragma once

#include "host/preview/picture.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace preview {

using Uses = std::array<uint32_t, 256>;

// How many of the picture's pixels use each entry.
Uses uses_of(const Picture &picture);

// The entry of the pixel at (x, y) of the picture shown `shown_w` x `shown_h` (a screen shown
// 4:3 is 320x240: placement.h); nothing off the picture.
std::optional<uint8_t> entry_at(const Picture &picture, int x, int y, int shown_w, int shown_h);

// "entry 17, 1234 pixels", "entry 3, 1 pixel".
std::string entry_words(uint8_t entry, uint32_t uses);

// The preview window's title: "hue13 preview - NAME", then " - NOTE" (how far its quantising is)
// when there is one, then the entry under the pointer's words when there is one.
std::string preview_title(const std::string &name, const std::string &note,
                          std::optional<uint8_t> entry, const Uses &uses);

} // namespace preview
