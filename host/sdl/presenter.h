// host/sdl/presenter.h — the window and the picture in it.
//
// Owns the SDL window and draws into the window's own surface. The picture is display memory
// with the driver's cursor composed over it (while the cursor is shown), through the DAC; it is
// presented when it differs from the picture shown, at most once per display refresh. Shown as a
// CRT shows it (4:3), the 200 rows do not scale by a whole number: they are first scaled by whole
// numbers, crisp, and then the last step to the window is smoothed, so every row keeps its height
// and the edges between rows are soft instead of some rows being a pixel taller than others.
//
// The picture is converted and scaled here, only what changed since the frame shown, and only
// those areas of the window go to the display (SDL_UpdateWindowSurfaceRects; frame/scale.h).
// No renderer is made: on X11 the surface is shared memory the X server reads, and where the
// video driver has no such surface SDL puts a texture behind it. bench_process window-latency
// (a click or a drag step to its frame presented), three runs on one Xvfb: median 352-389 us,
// p99 614-1134 us (the tail is the X server's reply to SDL's sync, 317-788 us at p99); with
// SDL_FRAMEBUFFER_ACCELERATION=opengl (a streaming texture behind the surface, drawn by SDL's
// OpenGL renderer) median 1.95-2.47 ms, p99 3.3-5.3 ms. The presents are paced here, at most one
// a refresh; there is no vsync to wait on.
#pragma once

#include "files/outcome.h"
#include "host/frame/band.h"
#include "host/frame/frame.h"
#include "host/frame/scale.h"
#include "host/frame/shown.h"
#include "host/input/band.h"
#include "host/input/layout.h"
#include "host/session/desk.h"
#include "pc/dac.h"
#include "pc/video.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace pc {
class Machine;
}

namespace sdl_host {

using host_input::Layout;
using host_input::Rect;
using host_input::ScreenPoint;

using Clock = std::chrono::steady_clock;

struct PresenterOptions {
    int scale = 0; // 0: the largest whole scale that fits the desktop comfortably
    bool aspect = true;
    bool status_line = true; // the band under the picture: the tool strip and the status line
};

class Presenter {
  public:
    explicit Presenter(const PresenterOptions &options) : options_(options) {}
    ~Presenter() { close(); }
    Presenter(const Presenter &) = delete;
    Presenter &operator=(const Presenter &) = delete;

    // Opens the window (shown at once, black until the first picture); the reason on failure.
    files::Outcome open(bool fullscreen);
    void close();
    bool is_open() const { return window_ != nullptr; }
    SDL_Window *window() const { return window_.get(); }

    // Takes the machine's picture and, when it differs from the one shown (or the window must
    // be drawn anew), presents it once a refresh has passed since the last presentation. True
    // while a picture waits to be presented (then `due()` tells when).
    bool refresh(const pc::Machine &machine, Clock::time_point now);
    Clock::time_point due() const { return last_present_ + refresh_period_; }
    // Draws the whole window anew at the next refresh (it was exposed, resized or changed
    // display).
    void invalidate();
    // Puts a window made smaller than its minimum (scale 1 with the status line) back to it.
    void hold_minimum_size();

    // Full screen on and off; out of it, the window is where it was and as large. Without a
    // window manager (desktop.h) full screen is a borderless window over the display.
    bool set_fullscreen(bool on);
    bool fullscreen() const;
    // The band under the picture has two rows (host/input/band.h): the tool strip and the status
    // line. Shows or hides the band; out of full screen the window grows or shrinks by its height,
    // so the picture keeps its size and place.
    void set_status_line(bool shown);
    bool status_line() const { return options_.status_line; }
    // What the title and the band are to show (the desk's Looks): the band's rows are drawn anew
    // at the next refresh where they changed (the strip's cycling and following buttons lit),
    // and every pixel when steady screen colours (frame/steady.h) go on or off or, while on,
    // the active colour, whose swatch shows the palette, changed. The status line's text as it
    // shows now (empty while it is hidden).
    void show(const session::Looks &looks);
    const std::string &status_text() const { return band_.text(); }
    // The colours the picture is shown in, in place of the registers' (colour cycling's view);
    // nothing: the registers'.
    void set_view_palette(const std::optional<pc::Registers> &colours);
    // What lies under a window position in the band: a point of the strip, a status line column.
    host_input::BandPoint band_at(int window_x, int window_y) const;
    // Where the picture is in the window now.
    Layout layout() const;
    // Puts the real pointer over a screen pixel.
    void warp_to(ScreenPoint p);

  private:
    struct SdlDeleter {
        void operator()(SDL_Window *w) const { SDL_DestroyWindow(w); }
    };

    // The layout for a drawable area of that many pixels in the window as large as it is now.
    Layout layout_in(int drawable_w, int drawable_h) const;
    void draw();
    bool copy_to_window(SDL_Surface &surface, const Layout &layout,
                        std::span<const frame::Area> areas, bool whole);
    void update_refresh_period();
    void update_minimum_size();

    PresenterOptions options_;
    std::unique_ptr<SDL_Window, SdlDeleter> window_;
    // The picture taken last and the one the window shows (host/frame/shown.h). The window is
    // drawn at the next refresh when the two differ or while dirty_; while whole_, all of it is
    // drawn anew (a new window, surface or size, or a draw that failed) instead of what changed.
    frame::Shown shown_;
    std::tuple<SDL_Surface *, int, int> surface_{}; // the window's surface drawn into last
    bool dirty_ = true;
    bool whole_ = true;

    int text_scale_ = 1;           // the scale the window was opened at
    Rect windowed_{};              // the window's place and size out of full screen
    bool made_fullscreen_ = false; // full screen made here, without a window manager
    session::Looks looks_;         // what the title and the band show
    frame::ShownBand band_; // the band under the picture, as it is and as the window shows it
    std::optional<pc::Registers> view_palette_;

    Clock::time_point last_present_{};
    Clock::duration refresh_period_ = std::chrono::microseconds(16667);
};

} // namespace sdl_host
