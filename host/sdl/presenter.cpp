// host/sdl/presenter.cpp — the window and the picture in it.
#include "host/sdl/presenter.h"

#include "host/sdl/desktop.h"
#include "pc/machine.h"

#include <algorithm>
#include <cstring>

namespace sdl_host {
namespace {

using host_input::band_height;
using host_input::comfortable_scale;
using host_input::WindowPoint;

// Keeps one SDL window showing a 320-wide picture and, when shown, a two-row band under it. Each
// refresh() copies the machine's screen and colours into taken_, compares them with shown_, waits
// for due(), then draw() converts to argb_, scales into scaled_ and hands the changed areas to
// copy_to_window(). The setters just store state: dirty_ asks for a draw, and whole_ makes that
// draw cover everything instead of the differences. open() must succeed before anything is
// presented, and whole_ stays set until a draw has reached the display.
constexpr int kDefaultRefreshHz = 60;
constexpr const char *kTitle = "hue13";

// Copies `w` x `h` 0xAARRGGBB pixels, `pitch` pixels a row, to (x, y) of the surface in its own
// format; whether it was done.
bool copy_pixels(SDL_Surface &surface, const uint32_t *source, int pitch, const SDL_Rect &to) {
    auto *target = static_cast<uint8_t *>(surface.pixels) +
                   static_cast<std::ptrdiff_t>(to.y) * surface.pitch +
                   static_cast<std::ptrdiff_t>(to.x) * surface.format->BytesPerPixel;
    const Uint32 format = surface.format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        // 0xAARRGGBB as it is (RGB888 has the same layout with the top byte unused).
        for (int y = 0; y < to.h; ++y) {
            std::memcpy(target + static_cast<std::ptrdiff_t>(y) * surface.pitch,
                        source + static_cast<std::ptrdiff_t>(y) * pitch,
                        static_cast<std::size_t>(to.w) * sizeof(uint32_t));
        }
        return true;
    }
    return SDL_ConvertPixels(to.w, to.h, SDL_PIXELFORMAT_ARGB8888, source,
                             pitch * static_cast<int>(sizeof(uint32_t)), format, target,
                             surface.pitch) == 0;
}

} // namespace

files::Outcome Presenter::open(bool fullscreen) {
    if (window_) {
        return {};
    }
    int scale = options_.scale;
    if (scale <= 0) {
        SDL_Rect usable{};
        scale = SDL_GetDisplayUsableBounds(0, &usable) == 0
                    ? comfortable_scale(usable.w, usable.h, options_.aspect,
                                        band_height(1, options_.status_line))
                    : 2;
    }
    text_scale_ = scale;
    windowed_ = host_input::window_at(scale, options_.aspect, options_.status_line);
    windowed_.x = windowed_.y = SDL_WINDOWPOS_CENTERED;
    // It opens as a window and goes full screen as Alt+Enter takes it there (set_fullscreen):
    // without a window manager nothing else would make it cover the display.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_.reset(
        SDL_CreateWindow(kTitle, windowed_.x, windowed_.y, windowed_.w, windowed_.h, flags));
    if (!window_) {
        return std::string("cannot open a window: ") + SDL_GetError();
    }
    update_minimum_size();
    if (fullscreen) {
        set_fullscreen(true);
    }
    if (!looks_.title.empty()) {
        set_window_title(window_.get(), looks_.title);
    }
    band_.drawn(false);
    if (SDL_GetWindowSurface(window_.get()) == nullptr) {
        const std::string error = std::string("cannot draw into the window: ") + SDL_GetError();
        close();
        return error;
    }
    SDL_ShowCursor(SDL_DISABLE); // the driver's arrow is drawn in its place
    update_refresh_period();
    last_present_ = {};
    invalidate();
    return {};
}

void Presenter::close() {
    window_.reset(); // and its surface
    made_fullscreen_ = false;
    surface_ = {};
    shown_ = frame::Shown();
}

// Draws nothing itself. The refresh period is read again because the window may now be on a
// display with another rate.
void Presenter::invalidate() {
    dirty_ = whole_ = true;
    if (window_) {
        update_refresh_period();
    }
}

void Presenter::update_refresh_period() {
    // Stays at 60 when SDL does not know the display or reports a rate of 0.
    int hz = kDefaultRefreshHz;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        hz = mode.refresh_rate;
    }
    // The second is cast to the clock's own ticks before the division: one whole second divided by
    // 60 would be 0. With nanosecond ticks, 60 Hz gives 16666666.
    refresh_period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / hz;
}

Layout Presenter::layout() const {
    if (!window_) {
        return {};
    }
    int dw = 0, dh = 0;
    SDL_GetWindowSizeInPixels(window_.get(), &dw, &dh);
    return layout_in(dw, dh);
}

Layout Presenter::layout_in(int drawable_w, int drawable_h) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    return host_input::band_layout(drawable_w, drawable_h, ww, wh, options_.aspect,
                                   options_.status_line);
}

host_input::BandPoint Presenter::band_at(int window_x, int window_y) const {
    return window_ ? host_input::band_at(layout(), window_x, window_y) : host_input::BandPoint{};
}

void Presenter::set_view_palette(const std::optional<pc::Registers> &colours) {
    view_palette_ = colours;
}

void Presenter::update_minimum_size() {
    const Rect least = host_input::least_window(options_.aspect, options_.status_line);
    SDL_SetWindowMinimumSize(window_.get(), least.w, least.h);
}

void Presenter::hold_minimum_size() {
    // Without a window manager nothing holds the window to its minimum: it is put back here.
    if (!window_ || fullscreen()) {
        return;
    }
    const Rect least = host_input::least_window(options_.aspect, options_.status_line);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    if (w < least.w || h < least.h) {
        SDL_SetWindowSize(window_.get(), std::max(w, least.w), std::max(h, least.h));
    }
}

void Presenter::set_status_line(bool shown) {
    if (shown == options_.status_line) {
        return;
    }
    // The band as high as the picture's scale makes it, in window units.
    const int line =
        window_ ? host_input::band_in_window(layout()) : band_height(text_scale_, true);
    options_.status_line = shown;
    if (window_) {
        update_minimum_size();
    }
    if (window_ && !fullscreen()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_.get(), &w, &h);
        SDL_SetWindowSize(window_.get(), w, shown ? h + line : std::max(1, h - line));
    }
    show(looks_);
    invalidate();
}

void Presenter::show(const session::Looks &looks) {
    if (looks.title != looks_.title) {
        set_window_title(window_.get(), looks.title);
    }
    if (looks.steady != looks_.steady || (looks.steady && looks.active != looks_.active)) {
        invalidate(); // every pixel may look different now
    }
    looks_ = looks;
    band_.set_lit(looks.cycling, looks.following);
    const Layout now = layout();
    session::StatusLines lines;
    if (now.status().h > 0) {
        lines = looks.status_lines(
            host_input::band_columns(now.status().w, host_input::band_rows(now).scale));
    }
    band_.set_text(std::move(lines.line), std::move(lines.strip));
}

void Presenter::warp_to(ScreenPoint p) {
    const Layout now = layout();
    if (!now.valid()) {
        return;
    }
    const WindowPoint w = now.window_at(p);
    SDL_WarpMouseInWindow(window_.get(), w.x, w.y);
}

// The flag test covers SDL's desktop full screen as well, whose value includes this bit. A
// borderless window made here has no such flag, hence made_fullscreen_.
bool Presenter::fullscreen() const {
    return window_ &&
           (made_fullscreen_ || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0);
}

bool Presenter::set_fullscreen(bool on) {
    if (!window_) {
        return true;
    }
    SDL_Window *w = window_.get();
    const bool was_on = fullscreen();
    // Saved on the way in only: asking for full screen twice would otherwise store the display's
    // size as the window's.
    if (on && !was_on) {
        SDL_GetWindowPosition(w, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(w, &windowed_.w, &windowed_.h);
    }
    bool done = true;
    // made_fullscreen_ comes first so that full screen is left the way it was entered, even if a
    // window manager has started in between.
    if (on != was_on && (made_fullscreen_ || !window_manager_runs(w))) {
        // No window manager to give full screen: a borderless window over the whole display.
        SDL_Rect display{};
        // A display index of -1 is taken as display 0. If the bounds cannot be read, the window is
        // left as it is and the result is false.
        if (on && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), &display) == 0) {
            SDL_SetWindowBordered(w, SDL_FALSE);
            SDL_SetWindowPosition(w, display.x, display.y);
            SDL_SetWindowSize(w, display.w, display.h);
            made_fullscreen_ = true;
        } else if (!on) {
            SDL_SetWindowBordered(w, SDL_TRUE);
            made_fullscreen_ = false;
        } else {
            done = false;
        }
    } else if (on != was_on) {
        done = SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    }
    if (done && !on && was_on) {
        // Back where it was and as large, also where no window manager puts it back: the
        // picture then keeps its place and size in the window.
        SDL_SetWindowSize(w, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(w, windowed_.x, windowed_.y);
    }
    invalidate();
    return done;
}

bool Presenter::refresh(const pc::Machine &machine, Clock::time_point now) {
    if (!window_) {
        return false;
    }
    shown_.take(machine, view_palette_ ? std::span<const uint8_t, pc::kDacBytes>(*view_palette_)
                                       : machine.dac().registers());
    if (!dirty_ && !shown_.differs() && !band_.differs()) {
        return false;
    }
    if (now < due()) {
        return true;
    }
    draw();
    last_present_ = Clock::now();
    return false;
}

// Shows the picture taken: what changed since the picture shown, or all of it while whole_.
// Without a surface or room for the picture the window is drawn whole at the next invalidate().
void Presenter::draw() {
    dirty_ = false;
    bool whole = whole_;
    whole_ = true; // until the window shows the picture
    // The surface is made anew when the window's size changes, and then holds nothing of ours.
    SDL_Surface *surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) {
        return;
    }
    const Layout now = layout_in(surface->w, surface->h);
    if (!now.valid()) {
        if (SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0)) == 0) {
            SDL_UpdateWindowSurface(window_.get());
        }
        return;
    }
    const Rect p = now.picture();
    const std::tuple shape{surface, surface->w, surface->h};
    if (shape != surface_) {
        surface_ = shape;
        whole = true;
    }
    // Only the pixels that show what changed are converted, scaled and go to the display.
    const std::vector<frame::Area> areas =
        shown_.convert(p.w, p.h, whole, looks_.steady, looks_.active);
    whole_ = !copy_to_window(*surface, now, areas, whole);
}

// Copies the picture's `areas` into the surface (and, `whole`, the black around it) and the
// status line when its text changed, then sends those to the display, or all the window; whether
// it was done.
bool Presenter::copy_to_window(SDL_Surface &surface, const Layout &layout,
                               std::span<const frame::Area> areas, bool whole) {
    const Rect p = layout.picture();
    const std::vector<frame::ShownBand::Drawn> rows =
        band_.draw(host_input::band_rows(layout), whole);
    if (areas.empty() && rows.empty()) {
        band_.drawn(true);
        return true;
    }
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) {
        return false;
    }
    if (whole) {
        const Uint32 black = SDL_MapRGB(surface.format, 0, 0, 0);
        for (const Rect &b : layout.around_picture()) {
            const SDL_Rect r{b.x, b.y, b.w, b.h};
            if (b.w > 0 && b.h > 0) {
                SDL_FillRect(&surface, &r, black);
            }
        }
    }
    bool drawn = true;
    std::vector<SDL_Rect> sent;
    for (const frame::Area &a : areas) {
        const uint32_t *source =
            shown_.scaled().data() + static_cast<std::ptrdiff_t>(a.y) * p.w + a.x;
        sent.push_back({p.x + a.x, p.y + a.y, a.w, a.h});
        drawn = copy_pixels(surface, source, p.w, sent.back()) && drawn;
    }
    for (const frame::ShownBand::Drawn &row : rows) {
        sent.push_back({row.place.x, row.place.y, row.place.w, row.place.h});
        drawn =
            copy_pixels(surface, row.pixels.pixels.data(), row.pixels.width, sent.back()) && drawn;
    }
    if (SDL_MUSTLOCK(&surface)) {
        SDL_UnlockSurface(&surface);
    }
    drawn = drawn && (whole ? SDL_UpdateWindowSurface(window_.get())
                            : SDL_UpdateWindowSurfaceRects(window_.get(), sent.data(),
                                                           static_cast<int>(sent.size()))) == 0;
    band_.drawn(drawn);
    return drawn;
}

} // namespace sdl_host
