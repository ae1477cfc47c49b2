#include "host/sdl/window_host.h"

#include "host/frame/frame.h"
#include "host/png/png_file.h"
#include "host/sdl/keymap.h"
#include "host/sdl/recorder.h"
#include "pc/cursor.h"
#include "pc/machine.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

namespace sdl_host {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLogicalWidth = pc::kScreenWidth;
constexpr int kAspectHeight = 240; // 320x200 shown as 4:3, as on a CRT
constexpr auto kBusyPumpInterval = std::chrono::milliseconds(8);

// One step of input, as the script host delivers it.
struct InputStep {
    enum class Kind { Move, Mickeys, Buttons, Key } kind;
    int x = 0, y = 0; // Move: screen pixel; Mickeys: counts
    uint8_t buttons = 0;
    pc::Keystroke key{};
};

struct SdlDeleter {
    void operator()(SDL_Window *w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer *r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture *t) const { SDL_DestroyTexture(t); }
};

class WindowHost final : public pc::HostLink {
  public:
    explicit WindowHost(const WindowOptions &options) : options_(options) {}
    ~WindowHost() override { close_window(); }
    WindowHost(const WindowHost &) = delete;
    WindowHost &operator=(const WindowHost &) = delete;

    std::string start_recording() {
        return options_.record.empty() ? std::string() : recorder_.open(options_.record);
    }
    void record_quit() { recorder_.quit(); }

    void on_mode_set(pc::Machine &machine) override {
        if (machine.video().graphics()) {
            open_window();
        } else {
            close_window();
        }
    }

    void on_poll(pc::Machine &machine) override {
        if (++polls_ % 64 != 0) {
            return;
        }
        const auto now = Clock::now();
        if (now - last_pump_ < kBusyPumpInterval) {
            return;
        }
        advance_clock(machine, now);
        pump(machine, false);
        present(machine);
        check_quit();
    }

    void on_idle(pc::Machine &machine) override {
        advance_clock(machine, Clock::now());
        present(machine);
        update_mouse_mode(machine);
        if (pending_.empty()) {
            pump(machine, false);
        }
        while (pending_.empty() && !quit_ && options_.idle_blocking) {
            pump(machine, true);
        }
        check_quit();
        if (!pending_.empty()) {
            deliver(machine, pending_.front());
            pending_.pop_front();
        }
    }

  private:
    void advance_clock(pc::Machine &machine, Clock::time_point now) {
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - clock_);
        machine.timer().advance_us(static_cast<uint64_t>(std::max<int64_t>(0, us.count())));
        clock_ = now;
    }

    void check_quit() {
        if (quit_) {
            recorder_.quit();
            throw pc::ProgramEnd{};
        }
    }

    int logical_height() const { return options_.aspect ? kAspectHeight : pc::kScreenHeight; }

    int default_scale() const {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
            return 2;
        }
        // Leave room for the window's frame and the desktop's panels.
        const int sx = usable.w * 9 / 10 / kLogicalWidth;
        const int sy = usable.h * 9 / 10 / logical_height();
        return std::max(1, std::min(sx, sy));
    }

    void open_window() {
        if (window_) {
            return;
        }
        const int scale = options_.scale > 0 ? options_.scale : default_scale();
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (fullscreen_) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        window_.reset(SDL_CreateWindow("hue13", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       scale * kLogicalWidth, scale * logical_height(), flags));
        if (!window_) {
            std::fprintf(stderr, "hue13: cannot open a window: %s\n", SDL_GetError());
            quit_ = true;
            return;
        }
        const Uint32 vsync = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
        if (!renderer_) {
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, vsync));
        }
        if (!renderer_) {
            std::fprintf(stderr, "hue13: cannot draw into the window: %s\n", SDL_GetError());
            quit_ = true;
            return;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        SDL_RenderSetLogicalSize(renderer_.get(), kLogicalWidth, logical_height());
        SDL_RenderSetIntegerScale(renderer_.get(), SDL_TRUE);
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, pc::kScreenWidth,
                                         pc::kScreenHeight));
        SDL_ShowCursor(SDL_DISABLE); // the driver's own arrow is drawn instead
        SDL_StartTextInput();
        shown_valid_ = false;
    }

    void close_window() {
        if (relative_) {
            SDL_SetRelativeMouseMode(SDL_FALSE);
            relative_ = false;
        }
        texture_.reset();
        renderer_.reset();
        window_.reset();
    }

    // The frame as the person sees it: display memory with the cursor composed over it.
    void present(pc::Machine &machine) {
        if (!renderer_ || !texture_) {
            return;
        }
        const auto &mouse = machine.mouse();
        const bool cursor = mouse.visible();
        const int cx = mouse.x() >> 1;
        const int cy = mouse.y();
        const auto pixels = machine.video().pixels();
        const uint64_t dac = machine.dac().generation();
        if (shown_valid_ && dac == shown_dac_ && cursor == shown_cursor_ &&
            (!cursor || (cx == shown_cx_ && cy == shown_cy_)) &&
            std::memcmp(pixels.data(), shown_pixels_.data(), pc::kDisplayBytes) == 0) {
            return;
        }
        std::memcpy(shown_pixels_.data(), pixels.data(), pc::kDisplayBytes);
        std::array<uint8_t, pc::kDisplayBytes> composed;
        std::memcpy(composed.data(), pixels.data(), pc::kDisplayBytes);
        if (cursor) {
            pc::compose_cursor(composed, cx, cy);
        }
        frame::convert(composed, frame::palette32(machine.dac().registers()), argb_);
        SDL_UpdateTexture(texture_.get(), nullptr, argb_.data(), pc::kScreenWidth * 4);
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
        SDL_RenderPresent(renderer_.get());
        shown_valid_ = true;
        shown_dac_ = dac;
        shown_cursor_ = cursor;
        shown_cx_ = cx;
        shown_cy_ = cy;
    }

    // Relative mouse mode while the cursor is hidden and a button is held (a drag), so a drag
    // is never stopped by the window's or the desktop's edge; the real pointer follows the
    // driver's when the driver moves it and when a drag ends.
    void update_mouse_mode(pc::Machine &machine) {
        if (!window_) {
            return;
        }
        const auto &mouse = machine.mouse();
        const bool want = mouse.visibility() < 0 && buttons_ != 0;
        if (want != relative_) {
            SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
            relative_ = want;
            rel_x_ = rel_y_ = 0.0;
            if (!want) {
                warp_to_driver(machine);
            }
        }
        if (mouse.position_set_generation() != seen_position_sets_) {
            seen_position_sets_ = mouse.position_set_generation();
            if (!relative_) {
                warp_to_driver(machine);
            }
        }
    }

    void warp_to_driver(pc::Machine &machine) {
        const int x = machine.mouse().x() >> 1;
        const int y = machine.mouse().y();
        const float ly = options_.aspect ? (static_cast<float>(y) + 0.5f) * kAspectHeight /
                                               static_cast<float>(pc::kScreenHeight)
                                         : static_cast<float>(y) + 0.5f;
        int wx = 0, wy = 0;
        SDL_RenderLogicalToWindow(renderer_.get(), static_cast<float>(x) + 0.5f, ly, &wx, &wy);
        SDL_WarpMouseInWindow(window_.get(), wx, wy);
        pointer_x_ = x;
        pointer_y_ = y;
    }

    void enqueue(const InputStep &step) {
        // Consecutive motions with no button change between them become one step.
        if (!pending_.empty() && pending_.back().kind == step.kind) {
            if (step.kind == InputStep::Kind::Move) {
                pending_.back() = step;
                return;
            }
            if (step.kind == InputStep::Kind::Mickeys) {
                pending_.back().x += step.x;
                pending_.back().y += step.y;
                return;
            }
        }
        pending_.push_back(step);
    }

    void pump(pc::Machine &machine, bool block) {
        last_pump_ = Clock::now();
        SDL_Event event;
        if (block) {
            if (SDL_WaitEvent(&event) == 0) {
                quit_ = true;
                return;
            }
            handle(machine, event);
        }
        while (SDL_PollEvent(&event)) {
            handle(machine, event);
        }
    }

    void handle(pc::Machine &machine, const SDL_Event &event) {
        switch (event.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                quit_ = true;
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                shown_valid_ = false; // redraw on the next present
                present(machine);
            }
            break;
        case SDL_MOUSEMOTION: on_motion(event.motion); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: on_button(event.button); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: on_key(machine, event.key); break;
        case SDL_TEXTINPUT:
            for (uint8_t c : cp437_text(event.text.text)) {
                enqueue({InputStep::Kind::Key, 0, 0, 0, pc::Keystroke{last_scan_, c}});
            }
            break;
        default: break;
        }
    }

    void on_motion(const SDL_MouseMotionEvent &motion) {
        const double rows_per_line =
            options_.aspect ? static_cast<double>(pc::kScreenHeight) / kAspectHeight : 1.0;
        if (relative_) {
            // 2 mickeys per screen pixel, fractions kept.
            rel_x_ += 2.0 * motion.xrel;
            rel_y_ += 2.0 * motion.yrel * rows_per_line;
            const int dx = static_cast<int>(std::trunc(rel_x_));
            const int dy = static_cast<int>(std::trunc(rel_y_));
            rel_x_ -= dx;
            rel_y_ -= dy;
            if (dx != 0 || dy != 0) {
                enqueue({InputStep::Kind::Mickeys, dx, dy, 0, {}});
            }
            return;
        }
        const int x = std::clamp(motion.x, 0, pc::kScreenWidth - 1);
        const int y = std::clamp(static_cast<int>(motion.y * rows_per_line), 0,
                                 pc::kScreenHeight - 1);
        enqueue({InputStep::Kind::Move, x, y, 0, {}});
    }

    void on_button(const SDL_MouseButtonEvent &button) {
        uint8_t bit = 0;
        switch (button.button) {
        case SDL_BUTTON_LEFT: bit = pc::kLeftButton; break;
        case SDL_BUTTON_RIGHT: bit = pc::kRightButton; break;
        case SDL_BUTTON_MIDDLE: bit = pc::kMiddleButton; break;
        default: return;
        }
        buttons_ = button.state == SDL_PRESSED ? static_cast<uint8_t>(buttons_ | bit)
                                               : static_cast<uint8_t>(buttons_ & ~bit);
        enqueue({InputStep::Kind::Buttons, 0, 0, buttons_, {}});
    }

    void on_key(pc::Machine &machine, const SDL_KeyboardEvent &key) {
        machine.keyboard().set_shift_flags(shift_flags_for(static_cast<SDL_Keymod>(key.keysym.mod)));
        const uint8_t scan = scan_code_for(key.keysym.scancode);
        if (key.type == SDL_KEYUP) {
            machine.keyboard().set_port60(static_cast<uint8_t>(scan | 0x80));
            return;
        }
        last_scan_ = scan;
        machine.keyboard().set_port60(scan);
        const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
        const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
        if (alt && (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER)) {
            if (!key.repeat) {
                toggle_fullscreen();
            }
            return;
        }
        if (ctrl && key.keysym.sym == SDLK_F5) {
            if (!key.repeat) {
                screenshot(machine);
            }
            return;
        }
        if (auto stroke = keystroke_for(key.keysym)) {
            enqueue({InputStep::Kind::Key, 0, 0, 0, *stroke});
        }
    }

    void toggle_fullscreen() {
        fullscreen_ = !fullscreen_;
        if (window_) {
            SDL_SetWindowFullscreen(window_.get(), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            shown_valid_ = false;
        }
    }

    void screenshot(pc::Machine &machine) {
        for (int n = 1; n <= 9999; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "hue13-%04d.png", n);
            std::error_code ec;
            if (std::filesystem::exists(name, ec)) {
                continue;
            }
            png::IndexedImage image;
            image.width = pc::kScreenWidth;
            image.height = pc::kScreenHeight;
            const auto pixels = machine.video().pixels();
            image.pixels.assign(pixels.begin(), pixels.end());
            const auto dac = machine.dac().registers();
            for (std::size_t i = 0; i < 256; ++i) {
                image.palette.push_back({png::vga_to_8bit(dac[3 * i]),
                                         png::vga_to_8bit(dac[3 * i + 1]),
                                         png::vga_to_8bit(dac[3 * i + 2])});
            }
            const std::string error = png::write_indexed(name, image);
            if (error.empty()) {
                std::fprintf(stderr, "hue13: saved %s\n", name);
            } else {
                std::fprintf(stderr, "hue13: %s\n", error.c_str());
            }
            return;
        }
        std::fprintf(stderr, "hue13: no free screenshot name left in this folder\n");
    }

    void deliver(pc::Machine &machine, const InputStep &step) {
        auto &mouse = machine.mouse();
        switch (step.kind) {
        case InputStep::Kind::Move:
            if (mouse.x() == 2 * step.x && mouse.y() == step.y) {
                return; // the echo of a warp, or no motion at all
            }
            mouse.move_to(static_cast<int16_t>(2 * step.x), static_cast<int16_t>(step.y));
            recorder_.move(step.x, step.y);
            pointer_x_ = step.x;
            pointer_y_ = step.y;
            break;
        case InputStep::Kind::Mickeys:
            mouse.move_mickeys(step.x, step.y);
            recorder_.mickeys(step.x, step.y);
            break;
        case InputStep::Kind::Buttons:
            recorder_.buttons(delivered_buttons_, step.buttons);
            mouse.set_buttons(step.buttons);
            delivered_buttons_ = step.buttons;
            break;
        case InputStep::Kind::Key:
            if (machine.keyboard().push(step.key)) {
                recorder_.key(step.key);
            }
            break;
        }
    }

    WindowOptions options_;
    bool fullscreen_ = options_.fullscreen;
    std::unique_ptr<SDL_Window, SdlDeleter> window_;
    std::unique_ptr<SDL_Renderer, SdlDeleter> renderer_;
    std::unique_ptr<SDL_Texture, SdlDeleter> texture_;
    std::array<uint32_t, pc::kDisplayBytes> argb_{};
    std::array<uint8_t, pc::kDisplayBytes> shown_pixels_{};
    bool shown_valid_ = false, shown_cursor_ = false;
    int shown_cx_ = -1, shown_cy_ = -1;
    uint64_t shown_dac_ = 0;

    std::deque<InputStep> pending_;
    uint8_t buttons_ = 0;           // as the device has them now
    uint8_t delivered_buttons_ = 0; // as the driver has been told
    uint8_t last_scan_ = 0;
    bool relative_ = false;
    double rel_x_ = 0.0, rel_y_ = 0.0;
    int pointer_x_ = -1, pointer_y_ = -1;
    uint64_t seen_position_sets_ = 0;
    bool quit_ = false;
    uint64_t polls_ = 0;
    Clock::time_point last_pump_ = Clock::now();
    Clock::time_point clock_ = Clock::now();
    Recorder recorder_;
};

} // namespace

int run_window(const WindowOptions &options, const std::function<void()> &program) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "hue13: no display to open a window on (%s); use --script FILE to run "
                             "without one\n",
                     SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        WindowHost host(options);
        const std::string error = host.start_recording();
        if (!error.empty()) {
            std::fprintf(stderr, "hue13: %s\n", error.c_str());
            status = 1;
        } else {
            pc::machine().power_on();
            pc::run_program(host, program);
        }
    }
    SDL_Quit();
    return status;
}

} // namespace sdl_host
