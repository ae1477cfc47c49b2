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
    converted_ = false;
    scale_map_ = {};
    scaled_current_ = false;
    shown_current_ = false;
    SDL_ShowCursor(SDL_DISABLE); // the driver's arrow is drawn in its place
    update_refresh_period();
    taken_ = false;
    taken_converted_ = false;
    needs_present_ = true;
    last_present_ = {};
    return {};
}

void Presenter::close() {
    window_.reset(); // and its surface
    surface_ = nullptr;
    scale_map_ = {};
    scaled_.clear();
    taken_ = false;
    converted_ = false;
    scaled_current_ = false;
    shown_current_ = false;
}

void Presenter::invalidate() {
    needs_present_ = true;
    shown_current_ = false;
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

bool Presenter::take(const pc::Machine &machine) {
    const pc::MouseDriver &mouse = machine.mouse();
    const bool cursor = mouse.visible();
    const int cx = mouse.x() >> 1;
    const int cy = mouse.y();
    const uint64_t dac = machine.dac().generation();
    const auto pixels = machine.video().pixels();
    if (taken_ && dac == taken_dac_ && cursor == taken_cursor_ &&
        (!cursor || (cx == taken_cx_ && cy == taken_cy_)) &&
        std::memcmp(pixels.data(), taken_pixels_.data(), pc::kDisplayBytes) == 0) {
        return false;
    }
    std::memcpy(taken_pixels_.data(), pixels.data(), pc::kDisplayBytes);
    const auto registers = machine.dac().registers();
    std::copy(registers.begin(), registers.end(), taken_registers_.begin());
    taken_dac_ = dac;
    taken_cursor_ = cursor;
    taken_cx_ = cx;
    taken_cy_ = cy;
    taken_ = true;
    taken_converted_ = false;
    return true;
}

frame::Rows Presenter::convert() {
    const std::size_t next = 1 - converted_index_;
    std::array<uint8_t, pc::kDisplayBytes> &composed = composed_[next];
    composed = taken_pixels_;
    if (taken_cursor_) {
        pc::compose_cursor(composed, taken_cx_, taken_cy_);
    }
    const frame::Palette32 palette =
        frame::palette32(std::span<const uint8_t, pc::kDacBytes>(taken_registers_));
    const std::span<uint32_t, pc::kDisplayBytes> argb(argb_.data(), pc::kDisplayBytes);
    frame::Rows rows{0, pc::kScreenHeight};
    if (converted_) {
        rows = frame::convert_changed(composed, composed_[converted_index_], palette,
                                      converted_palette_, argb);
    } else {
        frame::convert(composed, palette, argb);
    }
    converted_index_ = next;
    converted_palette_ = palette;
    converted_ = true;
    taken_converted_ = true;
    return rows;
}

void Presenter::fit_picture(int w, int h) {
    if (scale_map_.width == w && scale_map_.height == h) {
        return;
    }
    // A new size: new sampling, and everything scaled and shown anew.
    scale_map_ = frame::scale_map(w, h);
    scaled_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xFF000000u);
    scaled_current_ = false;
    shown_current_ = false;
}

void Presenter::render() {
    frame::Rows changed{};
    if (!taken_converted_) {
        changed = convert();
    }
    // The surface is made anew when the window's size changes, and then holds nothing of ours.
    SDL_Surface *surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) {
        scaled_current_ = scaled_current_ && changed.empty();
        return; // drawn whole once there is a surface again
    }
    if (surface != surface_ || surface->w != surface_w_ || surface->h != surface_h_) {
        surface_ = surface;
        surface_w_ = surface->w;
        surface_h_ = surface->h;
        shown_current_ = false;
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    const Layout now(surface->w, surface->h, ww, wh, options_.aspect);
    if (!now.valid()) {
        scaled_current_ = scaled_current_ && changed.empty();
        if (SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0)) == 0) {
            SDL_UpdateWindowSurface(window_.get());
        }
        shown_current_ = false;
        return;
    }
    const Rect p = now.picture();
    fit_picture(p.w, p.h);
    if (!scaled_current_) {
        changed = {0, pc::kScreenHeight};
    }
    // Only the rows that show what changed are scaled and go to the display.
    frame::Rows rows = frame::scale_rows(
        std::span<const uint32_t, pc::kDisplayBytes>(argb_.data(), pc::kDisplayBytes), scale_map_,
        changed, scaled_);
    scaled_current_ = true;
    const bool whole = !shown_current_;
    if (whole) {
        rows = {0, p.h};
    }
    if (!rows.empty()) {
        draw(*surface, p, rows, whole);
    }
}

// Copies the picture's `rows` into the surface (and, `whole`, the black around it), then sends
// those rows, or all the window, to the display.
void Presenter::draw(SDL_Surface &surface, const Rect &p, frame::Rows rows, bool whole) {
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) {
        shown_current_ = false;
        return;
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
    drawn = drawn && (whole ? SDL_UpdateWindowSurface(window_.get())
                            : SDL_UpdateWindowSurfaceRects(window_.get(), &band, 1)) == 0;
    shown_current_ = drawn;
}

bool Presenter::refresh(const pc::Machine &machine, Clock::time_point now) {
    if (!window_) {
        return false;
    }
    if (take(machine)) {
        needs_present_ = true;
    }
    if (!needs_present_) {
        return false;
    }
    if (now < due()) {
        return true;
    }
    render();
    last_present_ = Clock::now();
    needs_present_ = false;
    return false;
}

} // namespace sdl_host
