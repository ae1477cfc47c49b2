// host/input/layout.cpp — where the picture sits in the window, and the pointer's way in.
#include "host/input/layout.h"

#include "pc/video.h"

#include <algorithm>
#include <cmath>

namespace host_input {
namespace {

// `high` is itself allowed. The conversion to int comes before the clamp, so `v` must fit an int.
int clamp_floor(double v, int high) {
    return std::clamp(static_cast<int>(std::floor(v)), 0, high);
}

} // namespace

// For 1280x800 in 4:3 with a line of 48, the line starts at row 752, the scale is min(4, 752 /
// 240) = 3, and the 960x720 picture sits at 160, 16. An empty area leaves the defaults, for which
// valid() is false.
Layout::Layout(int drawable_w, int drawable_h, int window_w, int window_h, bool aspect,
               int status_h) {
    if (drawable_w <= 0 || drawable_h <= 0) {
        return;
    }
    if (status_h > 0 && status_h < drawable_h) {
        status_ = {0, drawable_h - status_h, drawable_w, status_h};
    }
    const int full_h = drawable_h;
    // From here drawable_h is only the part above the status line. The full height is kept apart
    // because window positions are converted over the whole drawable area, line included.
    drawable_h -= status_.h;
    const int height = picture_height(aspect);
    scale_ = std::min(drawable_w / kPictureWidth, drawable_h / height);
    int w = 0, h = 0;
    if (scale_ >= 1) {
        w = kPictureWidth * scale_;
        h = height * scale_;
    } else if (drawable_w * height <= drawable_h * kPictureWidth) {
        w = drawable_w;
        h = std::max(1, drawable_w * height / kPictureWidth);
    } else {
        h = drawable_h;
        w = std::max(1, drawable_h * kPictureWidth / height);
    }
    picture_ = {(drawable_w - w) / 2, (drawable_h - h) / 2, w, h};
    drawable_w_ = drawable_w;
    drawable_h_ = full_h;
    if (window_w > 0 && window_h > 0) {
        window_w_ = window_w;
        window_h_ = window_h;
    } else {
        window_w_ = drawable_w;
        window_h_ = full_h;
    }
}

ScreenPoint Layout::screen_at(int window_x, int window_y) const {
    if (!valid()) {
        return {};
    }
    // The middle of the window position, in drawable pixels, relative to the picture.
    const double px = (window_x + 0.5) * drawable_w_ / window_w_ - picture_.x;
    const double py = (window_y + 0.5) * drawable_h_ / window_h_ - picture_.y;
    // With a 640-wide window, 1280 drawable pixels and a picture filling them, window x 10 is
    // drawable 21, then 5.25, so screen pixel 5.
    return {clamp_floor(px * pc::kScreenWidth / picture_.w, pc::kScreenWidth - 1),
            clamp_floor(py * pc::kScreenHeight / picture_.h, pc::kScreenHeight - 1)};
}

WindowPoint Layout::window_at(ScreenPoint p) const {
    if (!valid()) {
        return {};
    }
    // Aims at the pixel's middle so that rounding down tends to stay inside it: in that same
    // window, pixel 5 gives drawable 22 and window x 11, which screen_at turns back into 5.
    const double px = picture_.x + (p.x + 0.5) * picture_.w / pc::kScreenWidth;
    const double py = picture_.y + (p.y + 0.5) * picture_.h / pc::kScreenHeight;
    return {static_cast<int>(std::floor(px * window_w_ / drawable_w_)),
            static_cast<int>(std::floor(py * window_h_ / drawable_h_))};
}

std::array<Rect, 4> Layout::around_picture() const {
    const Rect &p = picture_;
    // The side areas are only as high as the picture, so the four never overlap and, with the
    // picture, cover the whole drawable area.
    return {{{0, 0, drawable_w_, p.y},
             {0, p.y + p.h, drawable_w_, drawable_h_ - p.y - p.h},
             {0, p.y, p.x, p.h},
             {p.x + p.w, p.y, drawable_w_ - p.x - p.w, p.h}}};
}

DrawablePoint Layout::drawable_at(int window_x, int window_y) const {
    return {window_x * drawable_w_ / window_w_, window_y * drawable_h_ / window_h_};
}

// 2 mickeys per screen pixel: window units to drawable pixels to screen pixels, times 2.
Layout::Ratio Layout::mickeys_x() const {
    if (!valid()) {
        return {0, 1};
    }
    // The products are made in long long, since three sizes multiplied can pass an int. A 640-wide
    // window with 1280 drawable pixels, all picture, comes to exactly 1 mickey per unit.
    return {2LL * drawable_w_ * pc::kScreenWidth, 1LL * window_w_ * picture_.w};
}

Layout::Ratio Layout::mickeys_y() const {
    if (!valid()) {
        return {0, 1};
    }
    return {2LL * drawable_h_ * pc::kScreenHeight, 1LL * window_h_ * picture_.h};
}

int comfortable_scale(int usable_w, int usable_h, bool aspect, int status_h) {
    // Nine tenths of the usable area leaves room for the window's frame and title.
    const int sx = usable_w * 9 / 10 / kPictureWidth;
    // For 1920x1080 in 4:3 with a line of 16, this is 972 / 256 = 3 against 5 across, so the scale
    // is 3.
    const int sy = usable_h * 9 / 10 / (picture_height(aspect) + status_h);
    return std::max(1, std::min(sx, sy));
}

int MickeyAccumulator::take(long long &rest, long long &den, int motion, Layout::Ratio ratio) {
    if (ratio.den != den) {
        // The picture changed size: what was left over was in other units.
        rest = 0;
        den = ratio.den;
    }
    // At 5/9 of a mickey per unit, a motion of 2 makes 10/9: one mickey is returned and 1/9 waits
    // for the next call.
    rest += motion * ratio.num;
    const long long whole = rest / den; // toward zero, so the rest keeps the motion's sign
    rest -= whole * den;
    return static_cast<int>(whole);
}

MickeyAccumulator::Whole MickeyAccumulator::add(int window_dx, int window_dy,
                                                const Layout &layout) {
    return {take(rest_x_, den_x_, window_dx, layout.mickeys_x()),
            take(rest_y_, den_y_, window_dy, layout.mickeys_y())};
}

} // namespace host_input
