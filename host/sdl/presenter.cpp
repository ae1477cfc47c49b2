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
    const Uint32 vsync = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
    if (!renderer_) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) {
        const std::string error = std::string("cannot draw into the window: ") + SDL_GetError();
        close();
        return error;
    }
    screen_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, pc::kScreenWidth,
                                    pc::kScreenHeight));
    if (!screen_) {
        const std::string error = std::string("cannot make the screen texture: ") + SDL_GetError();
        close();
        return error;
    }
    SDL_SetTextureScaleMode(screen_.get(), SDL_ScaleModeNearest);
    argb_.assign(pc::kDisplayBytes, 0);
    converted_ = false;
    texture_current_ = false;
    targets_ = SDL_RenderTargetSupported(renderer_.get()) == SDL_TRUE;
    SDL_ShowCursor(SDL_DISABLE); // the driver's arrow is drawn in its place
    update_refresh_period();
    taken_ = false;
    uploaded_ = false;
    needs_present_ = true;
    last_present_ = {};
    return {};
}

void Presenter::close() {
    scaled_.reset();
    screen_.reset();
    renderer_.reset();
    window_.reset();
    scaled_w_ = scaled_h_ = 0;
    taken_ = false;
    converted_ = false;
    texture_current_ = false;
}

void Presenter::invalidate() {
    needs_present_ = true;
    uploaded_ = false;
    texture_current_ = false;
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
    if (!renderer_) {
        return {};
    }
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &dw, &dh);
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
    uploaded_ = false;
    return true;
}

void Presenter::upload() {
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
    if (!texture_current_) {
        rows = {0, pc::kScreenHeight};
    }
    if (!rows.empty()) {
        // Only the rows that changed go to the texture.
        const SDL_Rect area{0, rows.first, pc::kScreenWidth, rows.count};
        texture_current_ =
            SDL_UpdateTexture(screen_.get(), &area,
                              argb_.data() +
                                  static_cast<std::ptrdiff_t>(rows.first) * pc::kScreenWidth,
                              pc::kScreenWidth * static_cast<int>(sizeof(uint32_t))) == 0;
    }
    uploaded_ = true;
}

SDL_Texture *Presenter::scaled_texture(int w, int h) {
    if (!scaled_ || scaled_w_ != w || scaled_h_ != h) {
        scaled_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, w, h));
        scaled_w_ = scaled_ ? w : 0;
        scaled_h_ = scaled_ ? h : 0;
        if (scaled_) {
            SDL_SetTextureScaleMode(scaled_.get(), SDL_ScaleModeLinear);
        }
    }
    return scaled_.get();
}

void Presenter::render() {
    if (!uploaded_) {
        upload();
    }
    SDL_Renderer *r = renderer_.get();
    const Layout now = layout();
    const Rect p = now.picture();
    const SDL_Rect dest{p.x, p.y, p.w, p.h};
    SDL_Texture *source = screen_.get();
    SDL_SetTextureScaleMode(source, now.scale() >= 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (now.valid() && now.scale() >= 1 && p.h % pc::kScreenHeight != 0 && targets_) {
        // Whole-number scaling first (crisp), then the last, smoothed step to the window.
        const int rows = (p.h + pc::kScreenHeight - 1) / pc::kScreenHeight;
        if (SDL_Texture *scaled = scaled_texture(p.w, rows * pc::kScreenHeight);
            scaled != nullptr && SDL_SetRenderTarget(r, scaled) == 0) {
            SDL_RenderCopy(r, screen_.get(), nullptr, nullptr);
            SDL_SetRenderTarget(r, nullptr);
            source = scaled;
        }
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    if (now.valid()) {
        SDL_RenderCopy(r, source, nullptr, &dest);
    }
    SDL_RenderPresent(r);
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
