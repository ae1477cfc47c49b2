// host/sdl/layout.h — where the 320x200 picture sits in the window, and the pointer's way in.
//
// The picture is 320 wide and 240 high when it is shown as a CRT showed it (4:3, each row 1.2
// times as high as a pixel is wide), or 200 high with square pixels, times the largest whole
// scale that fits the window's drawable area; it is centred and the rest is black (letterboxed).
// A window smaller than one scale gets the picture shrunk to fit, keeping its shape.
//
// The pointer arrives in window coordinates, which on a HiDPI display are not the drawable's
// pixels: `pixel_ratio` converts between them. Positions go to screen pixels (clamped to the
// screen, so a pointer over the black border or beyond the window is at the nearest edge), and
// relative motion goes to mickeys at 2 per screen pixel in both directions.
#pragma once

namespace sdl_host {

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

class Layout {
  public:
    Layout() = default;
    // drawable_*: the drawable area in pixels; window_*: the window's size in its coordinates.
    Layout(int drawable_w, int drawable_h, int window_w, int window_h, bool aspect);

    Rect picture() const { return picture_; } // in drawable pixels
    int scale() const { return scale_; }       // 0 when the picture had to be shrunk
    bool valid() const { return picture_.w > 0 && picture_.h > 0; }

    // The screen pixel under a window position.
    ScreenPoint screen_at(int window_x, int window_y) const;
    // A window position whose screen pixel is `p` (the middle of that pixel).
    WindowPoint window_at(ScreenPoint p) const;
    // Mickeys for a motion of (dx, dy) in window coordinates, fractions included.
    double mickeys_x(double window_dx) const;
    double mickeys_y(double window_dy) const;

  private:
    Rect picture_{};
    int scale_ = 0;
    double ratio_x_ = 1.0, ratio_y_ = 1.0; // drawable pixels per window unit
};

// The height of the picture at scale 1.
constexpr int picture_height(bool aspect) {
    return aspect ? kPictureHeightAspect : kPictureHeightSquare;
}

// The largest whole scale whose window fits in `usable_w` x `usable_h` with room to spare for
// the desktop's frame and panels; at least 1.
int comfortable_scale(int usable_w, int usable_h, bool aspect);

// Turns fractional mickeys into whole ones, keeping what is left over for the next motion.
class MickeyAccumulator {
  public:
    struct Whole {
        int dx = 0, dy = 0;
    };
    Whole add(double dx, double dy);
    void clear() { rest_x_ = rest_y_ = 0.0; }

  private:
    double rest_x_ = 0.0, rest_y_ = 0.0;
};

} // namespace sdl_host
