// host/input/layout.h — where the 320x200 picture sits in the window, and the pointer's way in.
//
// The picture is 320 wide and 240 high when it is shown as a CRT showed it (4:3, each row 1.2
// times as high as a pixel is wide), or 200 high with square pixels, times the largest whole
// scale that fits the window's drawable area; it is centred and the rest is black (letterboxed).
// A window smaller than one scale gets the picture shrunk to fit, keeping its shape. A status
// line (band.h), when shown, takes a band of its own at the bottom of the window, the
// whole width, and the picture is fitted in what is left above it; so a window opened for its
// scale has the picture at its top left, at that scale, with the line under it.
//
// The pointer arrives in window coordinates, which on a HiDPI display are not the drawable's
// pixels: `pixel_ratio` converts between them. Positions go to screen pixels (clamped to the
// screen, so a pointer over the black border or beyond the window is at the nearest edge), and
// relative motion goes to mickeys at 2 per screen pixel in both directions.
#pragma once

#include <array>

namespace host_input {

inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeightAspect = 240; // 200 rows shown as 4:3
inline constexpr int kPictureHeightSquare = 200;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect &) const = default;
};

struct ScreenPoint {
    int x = 0, y = 0; // screen pixels, 0..319 and 0..199
    bool operator==(const ScreenPoint &) const = default;
};

struct WindowPoint {
    int x = 0, y = 0; // window coordinates
    bool operator==(const WindowPoint &) const = default;
};

struct DrawablePoint {
    int x = 0, y = 0; // drawable pixels
    bool operator==(const DrawablePoint &) const = default;
};

class Layout {
  public:
    Layout() = default;
    // drawable_*: the drawable area in pixels; window_*: the window's size in its coordinates;
    // status_h: the status line's height in drawable pixels (0: none).
    Layout(int drawable_w, int drawable_h, int window_w, int window_h, bool aspect,
           int status_h = 0);

    Rect picture() const { return picture_; } // in drawable pixels
    Rect status() const { return status_; }   // in drawable pixels; empty: no status line
    int scale() const { return scale_; }      // 0 when the picture had to be shrunk
    bool valid() const { return picture_.w > 0 && picture_.h > 0; }

    // The screen pixel under a window position.
    ScreenPoint screen_at(int window_x, int window_y) const;
    // A window position whose screen pixel is `p` (the middle of that pixel).
    WindowPoint window_at(ScreenPoint p) const;
    // The four areas around the picture (above, below, left, right), in drawable pixels; each
    // empty where the picture leaves none. Below it is the status line's band, when there is one.
    std::array<Rect, 4> around_picture() const;
    // How many window units down `drawable_h` drawable pixels are.
    int window_units(int drawable_h) const { return drawable_h * window_h_ / drawable_h_; }
    // The drawable pixel under a window position, anywhere in the window (not clamped).
    DrawablePoint drawable_at(int window_x, int window_y) const;
    // Mickeys per window unit of motion, as an exact fraction.
    struct Ratio {
        long long num = 0, den = 1;
    };
    Ratio mickeys_x() const;
    Ratio mickeys_y() const;

  private:
    Rect picture_{};
    Rect status_{};
    int scale_ = 0;
    // Drawable pixels per window unit, as drawable size over window size.
    int drawable_w_ = 1, drawable_h_ = 1, window_w_ = 1, window_h_ = 1;
};

// The height of the picture at scale 1.
constexpr int picture_height(bool aspect) {
    return aspect ? kPictureHeightAspect : kPictureHeightSquare;
}

// The largest whole scale whose window fits in `usable_w` x `usable_h` with room to spare for
// the desktop's frame and panels, with a status line `status_h` high at scale 1 under the
// picture; at least 1.
int comfortable_scale(int usable_w, int usable_h, bool aspect, int status_h = 0);

// Turns relative motion into whole mickeys, keeping the fraction left over for the next motion
// (exactly: six motions of a third of a mickey's worth each give two mickeys, never one).
class MickeyAccumulator {
  public:
    struct Whole {
        int dx = 0, dy = 0;
    };
    Whole add(int window_dx, int window_dy, const Layout &layout);
    void clear() { rest_x_ = rest_y_ = 0; }

  private:
    static int take(long long &rest, long long &den, int motion, Layout::Ratio ratio);
    long long rest_x_ = 0, rest_y_ = 0; // numerators over the ratios' denominators
    long long den_x_ = 1, den_y_ = 1;
};

} // namespace host_input
