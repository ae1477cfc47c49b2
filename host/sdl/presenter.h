// host/sdl/presenter.h — the window and the picture in it.
//
// Owns the SDL window and draws into the window's own surface. The picture is display memory
// with the driver's cursor composed over it (while the cursor is shown), through the DAC; it is
// taken again only when display memory, the DAC, the cursor's visibility or its place changed,
// and presented at most once per display refresh. Shown as a CRT shows it (4:3), the 200 rows do
// not scale by a whole number: they are first scaled by whole numbers, crisp, and then the last
// step to the window is smoothed, so every row keeps its height and the edges between rows are
// soft instead of some rows being a pixel taller than others.
//
// The scaling is done here, only for the rows that changed, and only those rows of the window
// go to the display (SDL_UpdateWindowSurfaceRects): a click or a drag step sends a band of the
// window, not all of it, which is most of what a frame costs. No renderer is made: on X11 the
// surface is shared memory the X server reads, and where the video driver has no such surface
// SDL puts a texture behind it (SDL_FRAMEBUFFER_ACCELERATION chooses the renderer for that).
// The presents are paced here, at most one a refresh; there is no vsync to wait on.
#pragma once

#include "host/frame/frame.h"
#include "host/frame/scale.h"
#include "host/sdl/layout.h"
#include "pc/dac.h"
#include "pc/video.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pc {
class Machine;
}

namespace sdl_host {

using Clock = std::chrono::steady_clock;

struct PresenterOptions {
    int scale = 0; // 0: the largest whole scale that fits the desktop comfortably
    bool aspect = true;
};

class Presenter {
  public:
    explicit Presenter(const PresenterOptions &options) : options_(options) {}
    ~Presenter() { close(); }
    Presenter(const Presenter &) = delete;
    Presenter &operator=(const Presenter &) = delete;

    // Opens the window (shown at once, black until the first picture); the reason on failure.
    std::string open(bool fullscreen);
    void close();
    bool is_open() const { return window_ != nullptr; }
    SDL_Window *window() const { return window_.get(); }

    // Takes the machine's picture when it changed since it was last taken, and presents it when
    // a refresh has passed since the last presentation. True while something waits to be
    // presented (then `due()` tells when).
    bool refresh(const pc::Machine &machine, Clock::time_point now);
    Clock::time_point due() const { return last_present_ + refresh_period_; }
    // Draws again at the next refresh, the whole window sent anew (it was exposed, resized or
    // changed display).
    void invalidate();
    // The whole picture taken again at the next refresh (a mode was set).
    void retake() { taken_ = false; }

    bool set_fullscreen(bool on);
    // Where the picture is in the window now.
    Layout layout() const;
    // Puts the real pointer over a screen pixel.
    void warp_to(ScreenPoint p);

  private:
    struct SdlDeleter {
        void operator()(SDL_Window *w) const { SDL_DestroyWindow(w); }
    };

    bool take(const pc::Machine &machine);
    frame::Rows convert();
    void fit_picture(int w, int h);
    void render();
    void draw(SDL_Surface &surface, const Rect &picture, frame::Rows rows, bool whole);
    void update_refresh_period();

    PresenterOptions options_;
    std::unique_ptr<SDL_Window, SdlDeleter> window_;
    SDL_Surface *surface_ = nullptr; // the window's, last drawn into: a new one holds nothing
    int surface_w_ = 0, surface_h_ = 0;

    // What was taken last: display memory, the DAC's generation and the cursor.
    std::array<uint8_t, pc::kDisplayBytes> taken_pixels_{};
    uint64_t taken_dac_ = 0;
    bool taken_cursor_ = false;
    int taken_cx_ = 0, taken_cy_ = 0;
    bool taken_ = false;
    bool taken_converted_ = false; // the frame taken last is converted
    std::array<uint8_t, pc::kDacBytes> taken_registers_{};

    // What was converted last, so that a frame converts only what changed since: the picture
    // (display memory with the cursor over it) in one of two buffers, its colours, and the
    // result; then that scaled to the picture's size (current while scaled_current_), which the
    // window's surface holds too, and the display shows, while shown_current_.
    std::array<std::array<uint8_t, pc::kDisplayBytes>, 2> composed_{};
    std::size_t converted_index_ = 0; // composed_[converted_index_] was converted last
    frame::Palette32 converted_palette_{};
    std::vector<uint32_t> argb_;
    bool converted_ = false;
    frame::ScaleMap scale_map_;
    std::vector<uint32_t> scaled_;
    bool scaled_current_ = false;
    bool shown_current_ = false;

    bool needs_present_ = false;
    Clock::time_point last_present_{};
    Clock::duration refresh_period_ = std::chrono::microseconds(16667);
};

} // namespace sdl_host
