// host/preview/placement.cpp — how large a preview window opens, and where it goes.
#include "host/preview/placement.h"

#include "host/preview/picture.h"

#include <algorithm>
#include <cmath>

namespace preview {
namespace {

// How much of the picture at scale 1 (`w` x `h`) fits in a room: a whole scale where one does,
// never more than `at_most`; below 1, the picture in proportion, smaller.
double fitting_scale(int room_w, int room_h, int w, int h, double at_most) {
    if (room_w <= 0 || room_h <= 0) {
        return 0;
    }
    const double fits = std::min(static_cast<double>(room_w) / w, static_cast<double>(room_h) / h);
    return std::min(at_most, fits >= 1 ? std::floor(fits) : fits);
}

} // namespace

ShownSize shown_size(int width, int height, bool aspect) {
    // A mode-13h screen is shown as a CRT showed it, like the editor's own window.
    const bool screen = width == kRawWidth && height == kRawHeight;
    return {width, aspect && screen ? 240 : height};
}

Opening opening_size(ShownSize shown, int scale, int usable_w, int usable_h) {
    if (shown.w <= 0 || shown.h <= 0) {
        return {0, 0, false};
    }
    const int room_w = usable_w * 9 / 10;
    const int room_h = usable_h * 9 / 10;
    const bool fits = shown.w <= room_w && shown.h <= room_h;
    if (scale <= 0 && fits) {
        scale = std::max(1, std::min(room_w / shown.w, room_h / shown.h));
    }
    if (scale > 0) {
        return {scale * shown.w, scale * shown.h, fits};
    }
    // Larger than the desktop: shown smaller, in proportion.
    const double shrink =
        std::min(static_cast<double>(room_w) / shown.w, static_cast<double>(room_h) / shown.h);
    return {std::max(1, static_cast<int>(shown.w * shrink)),
            std::max(1, static_cast<int>(shown.h * shrink)), false};
}

Placement place_beside(const Box &usable, const Box &editor, const Box &outer, int inner_w,
                       int inner_h, ShownSize shown) {
    Placement placed;
    const int frame_w = outer.w - inner_w;
    const int frame_h = outer.h - inner_h;
    // The scale it has now (chosen to fit the desktop alone, or asked for) at most: beside the
    // editor, or under it, whichever shows the picture larger.
    const double now = shown.w > 0 ? static_cast<double>(inner_w) / shown.w : 0;
    const double beside = fitting_scale(usable.w - editor.w - kPreviewGap - frame_w,
                                        usable.h - frame_h, shown.w, shown.h, now);
    const double below = fitting_scale(
        usable.w - frame_w, usable.h - editor.h - kPreviewGap - frame_h, shown.w, shown.h, now);
    const double scale = std::max(beside, below);
    if (scale <= 0) {
        // An editor larger than the desktop leaves no room: at the desktop's right edge.
        placed.room = false;
        placed.x = usable.x + usable.w - outer.w;
        placed.y = usable.y;
        placed.w = inner_w;
        placed.h = inner_h;
        return placed;
    }
    placed.w = std::max(1, static_cast<int>(shown.w * scale));
    placed.h = std::max(1, static_cast<int>(shown.h * scale));
    placed.whole = scale >= 1;
    const int outer_w = placed.w + frame_w, outer_h = placed.h + frame_h;
    if (beside >= below) {
        // The pair centred across the desktop, the editor on the left, tops level.
        placed.editor_x = usable.x + (usable.w - (editor.w + kPreviewGap + outer_w)) / 2;
        placed.editor_y =
            std::clamp(editor.y, usable.y,
                       std::max(usable.y, usable.y + usable.h - std::max(editor.h, outer_h)));
        placed.x = placed.editor_x + editor.w + kPreviewGap;
        placed.y = placed.editor_y;
    } else {
        // The pair centred down the desktop, the editor on top, each centred across it.
        placed.editor_y = usable.y + (usable.h - (editor.h + kPreviewGap + outer_h)) / 2;
        placed.editor_x =
            std::clamp(editor.x, usable.x, std::max(usable.x, usable.x + usable.w - editor.w));
        placed.x = usable.x + (usable.w - outer_w) / 2;
        placed.y = placed.editor_y + editor.h + kPreviewGap;
    }
    return placed;
}

} // namespace preview
