// host/sdl/presenter.cpp — the window and the picture in it.
#include "host/sdl/presenter.h"

#include "host/frame/frame.h"
#include "pc/cursor.h"
#include "pc/machine.h"

#include <algorithm>
#include <cstring>

namespace sdl_host {
namespace {

constexpr int kDefaultRefreshHz = 60;
constexpr const char *kTitle = "hue13";

} // namespace

std::string Presenter::open(bool fullscreen) {
    if (window_) {
        return {};
    }
    const int height = picture_height(options_.aspect);
    int scale = options_.scale;
    if (scale <= 0) {
        SDL_Rect usable{};
        scale = SDL_GetDisplayUsableBounds(0, &usable) == 0
                    ? comfortable_scale(usable.w, usable.h, options_.aspect)
                    : 2;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   scale * kPictureWidth, scale * height, flags));
    if (!window_) {
        return std::string("cannot open a window: ") + SDL_GetError();
    }
    SDL_SetWindowMinimumSize(window_.get(), kPictureWidth, height);
    if (SDL_GetWindowSurface(window_.get()) == nullptr) {
        const std::string error = std::string("cannot draw into the window: ") + SDL_GetError();
        close();
        return error;
    }
    argb_.assign(pc::kDisplayBytes, 0);
    SDL_ShowCursor(SDL_DISABLE); // the driver's arrow is drawn in its place
    update_refresh_period();
    last_present_ = {};
    invalidate();
    return {};
}

void Presenter::close() {
    window_.reset(); // and its surface
    surface_ = {};
    scale_map_ = {};
    scaled_.clear();
}

void Presenter::invalidate() {
    dirty_ = whole_ = true;
    if (window_) {
        update_refresh_period();
    }
}

void Presenter::update_refresh_period() {
    int hz = kDefaultRefreshHz;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        hz = mode.refresh_rate;
    }
    refresh_period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / hz;
}

Layout Presenter::layout() const {
    if (!window_) {
        return {};
    }
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(window_.get(), &dw, &dh);
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    return Layout(dw, dh, ww, wh, options_.aspect);
}

void Presenter::warp_to(ScreenPoint p) {
    const Layout now = layout();
    if (!now.valid()) {
        return;
    }
    const WindowPoint w = now.window_at(p);
    SDL_WarpMouseInWindow(window_.get(), w.x, w.y);
}

bool Presenter::set_fullscreen(bool on) {
    if (!window_) {
        return true;
    }
    const bool done =
        SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    invalidate();
    return done;
}

void Presenter::take(const pc::Machine &machine) {
    const auto pixels = machine.video().pixels();
    std::copy(pixels.begin(), pixels.end(), taken_.begin());
    const pc::MouseDriver &mouse = machine.mouse();
    if (mouse.visible()) {
        pc::compose_cursor(taken_, mouse.x() >> 1, mouse.y());
    }
    taken_palette_ = frame::palette32(machine.dac().registers());
}

bool Presenter::refresh(const pc::Machine &machine, Clock::time_point now) {
    if (!window_) {
        return false;
    }
    take(machine);
    if (!dirty_ && taken_ == shown_ && taken_palette_ == shown_palette_) {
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
    const std::span<uint32_t, pc::kDisplayBytes> argb(argb_.data(), pc::kDisplayBytes);
    frame::Rows rows{0, pc::kScreenHeight};
    if (whole) {
        frame::convert(taken_, taken_palette_, argb);
    } else {
        rows = frame::convert_changed(taken_, shown_, taken_palette_, shown_palette_, argb);
    }
    shown_ = taken_;
    shown_palette_ = taken_palette_;

    // The surface is made anew when the window's size changes, and then holds nothing of ours.
    SDL_Surface *surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) {
        return;
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    const Layout now(surface->w, surface->h, ww, wh, options_.aspect);
    if (!now.valid()) {
        if (SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0)) == 0) {
            SDL_UpdateWindowSurface(window_.get());
        }
        return;
    }
    const Rect p = now.picture();
    const std::tuple shape{surface, surface->w, surface->h};
    if (shape != surface_ || scale_map_.width != p.w || scale_map_.height != p.h) {
        surface_ = shape;
        scale_map_ = frame::scale_map(p.w, p.h);
        scaled_.assign(static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h), 0);
        whole = true;
    }
    // Only the rows that show what changed are scaled and go to the display.
    rows = frame::scale_rows(
        std::span<const uint32_t, pc::kDisplayBytes>(argb_.data(), pc::kDisplayBytes), scale_map_,
        whole ? frame::Rows{0, pc::kScreenHeight} : rows, scaled_);
    whole_ = !copy_to_window(*surface, p, whole ? frame::Rows{0, p.h} : rows, whole);
}

// Copies the picture's `rows` into the surface (and, `whole`, the black around it), then sends
// those rows, or all the window, to the display; whether it was done.
bool Presenter::copy_to_window(SDL_Surface &surface, const Rect &p, frame::Rows rows, bool whole) {
    if (rows.empty()) {
        return true;
    }
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) {
        return false;
    }
    if (whole) {
        const Uint32 black = SDL_MapRGB(surface.format, 0, 0, 0);
        const std::array<SDL_Rect, 4> borders{{{0, 0, surface.w, p.y},
                                               {0, p.y + p.h, surface.w, surface.h - p.y - p.h},
                                               {0, p.y, p.x, p.h},
                                               {p.x + p.w, p.y, surface.w - p.x - p.w, p.h}}};
        for (const SDL_Rect &b : borders) {
            if (b.w > 0 && b.h > 0) {
                SDL_FillRect(&surface, &b, black);
            }
        }
    }
    const auto source_pitch = static_cast<std::size_t>(p.w) * sizeof(uint32_t);
    const uint32_t *source = scaled_.data() + static_cast<std::ptrdiff_t>(rows.first) * p.w;
    auto *target = static_cast<uint8_t *>(surface.pixels) +
                   static_cast<std::ptrdiff_t>(p.y + rows.first) * surface.pitch +
                   static_cast<std::ptrdiff_t>(p.x) * surface.format->BytesPerPixel;
    const Uint32 format = surface.format->format;
    bool drawn = true;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        // 0xAARRGGBB as it is (RGB888 has the same layout with the top byte unused).
        for (int y = 0; y < rows.count; ++y) {
            std::memcpy(target + static_cast<std::ptrdiff_t>(y) * surface.pitch,
                        source + static_cast<std::ptrdiff_t>(y) * p.w, source_pitch);
        }
    } else {
        drawn =
            SDL_ConvertPixels(p.w, rows.count, SDL_PIXELFORMAT_ARGB8888, source,
                              static_cast<int>(source_pitch), format, target, surface.pitch) == 0;
    }
    if (SDL_MUSTLOCK(&surface)) {
        SDL_UnlockSurface(&surface);
    }
    const SDL_Rect band{p.x, p.y + rows.first, p.w, rows.count};
    return drawn && (whole ? SDL_UpdateWindowSurface(window_.get())
                           : SDL_UpdateWindowSurfaceRects(window_.get(), &band, 1)) == 0;
}

} // namespace sdl_host
