// host/sdl/layout.cpp — where the picture sits in the window, and the pointer's way in.
#include "host/sdl/layout.h"

#include "pc/video.h"

#include <algorithm>
#include <cmath>

namespace sdl_host {
namespace {

// Places the picture in the window and converts pointer positions and movements between window and
// program. The constructor works out the picture's rectangle in drawable pixels and the ratio of
// drawable to window size; the Layout conversions rest on these two. MickeyAccumulator turns
// fractional movements into whole steps.
int clamp_floor(double v, int high) {
    return std::clamp(static_cast<int>(std::floor(v)), 0, high);
}

} // namespace

Layout::Layout(int drawable_w, int drawable_h, int window_w, int window_h, bool aspect) {
    if (drawable_w <= 0 || drawable_h <= 0) {
        return;
    }
    const int height = picture_height(aspect);
    // Whole-number division keeps pixels evenly sized; the result is 0 when the picture does not
    // fit even once.
    scale_ = std::min(drawable_w / kPictureWidth, drawable_h / height);
    int w = 0, h = 0;
    if (scale_ >= 1) {
        w = kPictureWidth * scale_;
        h = height * scale_;
    } else if (drawable_w * height <= drawable_h * kPictureWidth) {
        // The drawable is relatively narrower than the picture, so the width fills it and the
        // height follows. The minimum of 1 keeps later divisions by the picture's size away from
        // zero.
        w = drawable_w;
        h = std::max(1, drawable_w * height / kPictureWidth);
    } else {
        h = drawable_h;
        w = std::max(1, drawable_h * kPictureWidth / height);
    }
    picture_ = {(drawable_w - w) / 2, (drawable_h - h) / 2, w, h};
    if (window_w > 0 && window_h > 0) {
        ratio_x_ = static_cast<double>(drawable_w) / window_w;
        ratio_y_ = static_cast<double>(drawable_h) / window_h;
    }
}

ScreenPoint Layout::screen_at(int window_x, int window_y) const {
    if (!valid()) {
        return {};
    }
    // The middle of the window position, in drawable pixels, relative to the picture.
    const double px = (window_x + 0.5) * ratio_x_ - picture_.x;
    const double py = (window_y + 0.5) * ratio_y_ - picture_.y;
    // A pointer on the border around the picture is moved to the nearest edge pixel.
    return {clamp_floor(px * pc::kScreenWidth / picture_.w, pc::kScreenWidth - 1),
            clamp_floor(py * pc::kScreenHeight / picture_.h, pc::kScreenHeight - 1)};
}

WindowPoint Layout::window_at(ScreenPoint p) const {
    if (!valid()) {
        return {};
    }
    // Aims at the pixel's middle: at two drawable pixels each and ratio 1, x 3 lands at offset 7,
    // which screen_at turns back into 3.
    const double px = picture_.x + (p.x + 0.5) * picture_.w / pc::kScreenWidth;
    const double py = picture_.y + (p.y + 0.5) * picture_.h / pc::kScreenHeight;
    return {static_cast<int>(std::floor(px / ratio_x_)),
            static_cast<int>(std::floor(py / ratio_y_))};
}

double Layout::mickeys_x(double window_dx) const {
    // Two mickeys for each program pixel; the fraction is kept for MickeyAccumulator.
    return valid() ? 2.0 * window_dx * ratio_x_ * pc::kScreenWidth / picture_.w : 0.0;
}

double Layout::mickeys_y(double window_dy) const {
    return valid() ? 2.0 * window_dy * ratio_y_ * pc::kScreenHeight / picture_.h : 0.0;
}

int comfortable_scale(int usable_w, int usable_h, bool aspect) {
    // Nine tenths of the usable area leaves room for the window's frame and title.
    const int sx = usable_w * 9 / 10 / kPictureWidth;
    const int sy = usable_h * 9 / 10 / picture_height(aspect);
    return std::max(1, std::min(sx, sy));
}

MickeyAccumulator::Whole MickeyAccumulator::add(double dx, double dy) {
    rest_x_ += dx;
    rest_y_ += dy;
    // Rounding towards zero treats both directions alike: two moves of 0.6 give 0, then 1 with 0.2
    // carried over.
    const double wx = std::trunc(rest_x_);
    const double wy = std::trunc(rest_y_);
    rest_x_ -= wx;
    rest_y_ -= wy;
    return {static_cast<int>(wx), static_cast<int>(wy)};
}

} // namespace sdl_host
