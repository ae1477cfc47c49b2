// host/sdl/window_host.cpp — hue13 on a desktop: the PC's screen in an SDL2 window.
//
// The program runs on this thread and calls back into the host on every poll of an input
// service. While it works, the host looks at the window's events now and then (so the window
// stays alive and Ctrl+C is seen) and shows what changed. When the program waits, the session
// desk hands it the next step of input; the host waits for one if there is none: that wait is the
// only place the host blocks, and it wakes only to show a picture that was held back to keep to
// one presentation a refresh, or for colour cycling's next step.
#include "host/sdl/window_host.h"

#include "files/printable.h"
#include "host/frame/screenshot.h"
#include "host/input/layout.h"
#include "host/input/pointer.h"
#include "host/preview/picture.h"
#include "host/preview/quantising.h"
#include "host/sdl/close_question.h"
#include "host/sdl/keymap.h"
#include "host/sdl/presenter.h"
#include "host/sdl/preview_window.h"
#include "host/sdl/video_defaults.h"
#include "host/session/desk.h"
#include "host/session/quantisings.h"
#include "pc/machine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace sdl_host {
namespace {

using host_input::Layout;

// While the program works, events are looked at every so many polls, and at most this often.
constexpr uint64_t kPollsPerLook = 64;
constexpr auto kBusyLookInterval = std::chrono::milliseconds(8);
// A blocked wait wakes this often even without events (it costs nothing and keeps the host
// robust against a wake-up that never comes).
constexpr int kIdleWakeMs = 1000;

void say(const std::string &line) {
    std::fprintf(stderr, "hue13: %s\n", files::printable(line).c_str());
}

// What a quantising thread calls when it has news: an event of the window's own, which wakes
// the wait for events (nothing where SDL has no event left to register).
std::function<void()> news_wake() {
    const Uint32 news = SDL_RegisterEvents(1);
    if (news == static_cast<Uint32>(-1)) {
        return {};
    }
    return [news] {
        SDL_Event event{};
        event.type = news;
        SDL_PushEvent(&event);
    };
}

uint8_t button_bit(uint8_t sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT:
        return pc::kLeftButton;
    case SDL_BUTTON_RIGHT:
        return pc::kRightButton;
    case SDL_BUTTON_MIDDLE:
        return pc::kMiddleButton;
    default:
        return 0;
    }
}

class WindowHost final : public pc::HostLink {
  public:
    explicit WindowHost(const WindowOptions &options)
        : options_(options), fullscreen_(options.fullscreen),
          presenter_({options.scale, options.aspect, options.status_line}),
          desk_(options.bridge, options.palette) {
        desk_.start_with(started_);
        if (options.recent) {
            desk_.set_recent_files(options.recent);
        }
        quantisings_.start(options.quantising, options.preview);
    }
    WindowHost(const WindowHost &) = delete;
    WindowHost &operator=(const WindowHost &) = delete;

    files::Outcome start_recording() {
        return options_.record.empty()
                   ? files::Outcome()
                   : desk_.record_to(options_.record, options_.replay_arguments);
    }
    files::Outcome end_recording() { return desk_.end_recording(); }

    // Tells options_.remember what the person changed since the window opened.
    void remember() const {
        if (options_.remember) {
            options_.remember(session::changes_between(
                started_, {desk_.steady(), desk_.cycling().rate(), last_scale_, preview_left_}));
        }
    }
    bool failed() const { return failed_; }

    void on_mode_set(pc::Machine &machine) override {
        if (!machine.video().graphics()) {
            // Over unsaved changes the window goes only at the program's next input call: a
            // program that ends here (File, Exit) leaves its last screen shown for the question.
            if (presenter_.is_open() && desk_.unsaved_at_last_wait()) {
                leaving_mode_ = true;
            } else {
                close_window();
            }
            return;
        }
        leaving_mode_ = false;
        if (presenter_.is_open()) {
            presenter_.invalidate();
            return; // the new mode's picture is shown at the next refresh
        }
        if (const files::Outcome opened = presenter_.open(fullscreen_); !opened) {
            say(opened.why);
            failed_ = quit_ = true;
            return;
        }
        SDL_StartTextInput();
        if (!started_.scale) {
            started_.scale = presenter_.layout().scale();
            // The files the run started with are opened now that the person sees them.
            keeping_.opened(options_.palette);
            keeping_.opened(options_.preview);
        }
        position_sets_ = machine.mouse().position_set_generation();
        update_status(machine);
        open_preview();
    }

    void on_poll(pc::Machine &machine) override {
        close_if_left_mode();
        if (++polls_ % kPollsPerLook != 0) {
            return;
        }
        const auto now = Clock::now();
        if (now - last_look_ < kBusyLookInterval) {
            return;
        }
        desk_.follow_clock(machine, now);
        pump(machine);
        follow_driver(machine);
        update_status(machine);
        update_view(machine, now);
        show(machine, now);
        check_quit();
    }

    void on_idle(pc::Machine &machine) override {
        close_if_left_mode();
        desk_.follow_clock(machine, Clock::now());
        wait_for_colours(machine);
        desk_.note_wait(machine);
        keeping_.waited(machine);
        pump(machine);
        follow_driver(machine);
        bool held_back = false; // a picture, to keep to one presentation a refresh
        desk_.serve(
            machine, [&] { held_back = refresh(machine); },
            [&] {
                if (options_.idle_blocking) {
                    wait_for_event(
                        machine,
                        desk_.wait_ms(held_back ? std::optional(presenter_.due()) : std::nullopt,
                                      Clock::now(), kIdleWakeMs));
                }
                return options_.idle_blocking;
            });
    }

    // After the program ended by itself (File, Exit), its last screen still shown: true to end;
    // false to keep editing (the desk makes the program ready to start again).
    bool may_end(pc::Machine &machine) {
        return desk_.may_end(
            machine, [this](const session::Question &q) { return ask(presenter_.window(), q); },
            tell, say);
    }

    void close_if_left_mode() {
        if (leaving_mode_) {
            leaving_mode_ = false;
            close_window();
        }
    }

    void close_window() {
        if (relative_) {
            leave_relative();
        }
        if (preview_) {
            preview_left_ = preview_->place();
        }
        if (presenter_.is_open() && !presenter_.fullscreen()) {
            const int scale = presenter_.layout().scale();
            last_scale_ = scale > 0 ? std::optional(scale) : std::nullopt;
        }
        preview_.reset();
        presenter_.close();
    }

  private:
    // Everything the window shows, as it is now; true while a picture is held back.
    bool refresh(pc::Machine &machine) {
        say_desk_lines();
        check_quit();
        update_mouse_mode(machine);
        update_status(machine);
        update_view(machine, Clock::now());
        return show(machine, Clock::now());
    }

    void say_desk_lines() {
        for (const std::string &line : desk_.take_lines()) {
            say(line);
        }
    }

    // The picture preview, beside the editor's window while that is open.
    void open_preview() {
        if (options_.preview.empty() || preview_) {
            return;
        }
        put_preview(options_.preview_picture != nullptr
                        ? std::make_unique<PreviewWindow>(*options_.preview_picture,
                                                          options_.preview.filename().string(),
                                                          options_.scale, options_.aspect)
                        : std::make_unique<PreviewWindow>(options_.preview, options_.scale,
                                                          options_.aspect),
                    options_.preview_place);
        started_.preview_place = preview_->place();
        // The session keeps the picture, and where its pixels went, while windows come and go;
        // a picture still being quantised is its own only once it is there (wait_for_colours).
        session::Session &session = desk_.session();
        if (session.picture() == nullptr && !preview_->picture().pixels.empty() &&
            !quantisings_.start_pending()) {
            session.show_picture(preview_->picture(), options_.preview);
        }
    }

    // A truecolour preview still being quantised (host/session/quantisings.h): the windows show
    // how far it is and the person's steps wait in the queue, so none acts on colours about to
    // change. Its colours are taken before the desk notes the program's wait, so they are the
    // editor's start.
    void wait_for_colours(pc::Machine &machine) {
        while (quantisings_.start_working()) {
            check_quit();
            update_status(machine);
            show(machine, Clock::now());
            wait_for_event(machine, kIdleWakeMs);
        }
        if (const preview::Quantising *done = quantisings_.take_start(desk_, machine, say)) {
            if (done->failure().empty()) {
                options_.preview_picture = &done->picture(); // for a preview opened again
            }
            update_status(machine);
        }
    }

    // Presents what changed, the preview with the editor's window and at the same pace; true
    // while a picture is held back to keep to one presentation a refresh.
    bool show(const pc::Machine &machine, Clock::time_point now) {
        if (leaving_mode_) {
            return false; // the last picture of mode 13h stays until the window goes
        }
        if (presenter_.refresh(machine, now)) {
            return true;
        }
        if (preview_) {
            const session::Session &session = desk_.session();
            if (session.picture() != nullptr && preview_changes_ != session.picture_changes()) {
                preview_->show_pixels(session.picture()->now());
                preview_changes_ = session.picture_changes();
            }
            preview_->present(view_ ? std::span<const uint8_t, pc::kDacBytes>(*view_)
                                    : machine.dac().registers());
        }
        return false;
    }

    // The colours the windows show: the registers', or the desk's view of them (cycling, the
    // picture's entries alone).
    void update_view(const pc::Machine &machine, Clock::time_point now) {
        desk_.tick(now);
        std::optional<pc::Registers> view = desk_.view(machine);
        if (view == view_) {
            return;
        }
        view_ = std::move(view);
        presenter_.set_view_palette(view_);
    }

    void check_quit() {
        if (quit_) {
            desk_.record_quit();
            pc::end_program();
        }
    }

    // --- events ---

    void pump(pc::Machine &machine) {
        last_look_ = Clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            handle(machine, event);
        }
    }

    void wait_for_event(pc::Machine &machine, int timeout_ms) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, timeout_ms) != 0) {
            handle(machine, event);
        }
        pump(machine);
    }

    void handle(pc::Machine &machine, const SDL_Event &event) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_ENTER) {
            // The driver's arrow stands in for the system's pointer over the editor's window
            // only; over the preview, which has no arrow of its own, the system's is shown.
            const bool editor = presenter_.is_open() &&
                                event.window.windowID == SDL_GetWindowID(presenter_.window());
            SDL_ShowCursor(editor ? SDL_DISABLE : SDL_ENABLE);
        }
        if (preview_ && preview_->handle(event)) {
            if (const std::optional<PreviewWindow::Pick> pick = preview_->take_pick()) {
                desk_.pick(pick->index, pick->marker, pointer_.held());
            }
            return; // the preview's own: closing it closes only it
        }
        switch (event.type) {
        case SDL_QUIT:
            quit_ = true; // a signal (Ctrl+C in the terminal): the person's own way out
            break;
        case SDL_DROPFILE:
            on_drop(machine, event.drop);
            break;
        case SDL_WINDOWEVENT:
            on_window_event(machine, event.window);
            break;
        case SDL_MOUSEMOTION:
            on_motion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            on_button(machine, event.button);
            break;
        case SDL_KEYDOWN:
            on_key_down(machine, event.key);
            break;
        case SDL_KEYUP:
            on_key_up(machine, event.key);
            break;
        case SDL_TEXTINPUT:
            desk_.text_input(event.text.text);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            presenter_.invalidate();
            break;
        default:
            break;
        }
    }

    void on_window_event(const pc::Machine &machine, const SDL_WindowEvent &window) {
        switch (window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            request_close(machine);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            presenter_.hold_minimum_size();
            presenter_.invalidate();
            update_status(machine);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            presenter_.invalidate();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            band_point_ = {};
            break;
        default:
            break; // losing focus lets go of no button
        }
    }

    void on_motion(const SDL_MouseMotionEvent &motion) {
        if (!presenter_.is_open()) {
            return;
        }
        if (relative_) {
            pointer_.motion(desk_.input(), presenter_.layout(), motion.xrel, motion.yrel);
            return;
        }
        band_point_ = presenter_.band_at(motion.x, motion.y);
        pointer_.moved(desk_.input(), presenter_.layout(), motion.x, motion.y);
    }

    void on_button(pc::Machine &machine, const SDL_MouseButtonEvent &button) {
        const uint8_t bit = button_bit(button.button);
        if (bit == 0) {
            return;
        }
        if (!relative_ && presenter_.is_open() && (pointer_.held() & bit) == 0) {
            // A press on the band under the picture is the host's; its release changes nothing.
            if (const host_input::BandPoint place = presenter_.band_at(button.x, button.y);
                place.in_band()) {
                if (button.state == SDL_PRESSED) {
                    on_request(machine, desk_.band_press(machine, place, presenter_.status_text()));
                }
                return;
            }
        }
        const Layout layout = presenter_.layout();
        pointer_.button(desk_.input(), bit, button.state == SDL_PRESSED,
                        relative_ ? nullptr : &layout, button.x, button.y);
    }

    // A key goes to the desk first: one it or the window takes reaches the PC in no way, neither
    // as a keystroke nor at port 60h, so an Esc that closes the typed value's field cannot also
    // close the menu opened next.
    void on_key_down(pc::Machine &machine, const SDL_KeyboardEvent &key) {
        const session::Answer answer = desk_.key_down(
            machine, session_key(key.keysym), session_mods(key.keysym), key.repeat != 0,
            scan_code_for(key.keysym.scancode), keystroke_for(key.keysym));
        if (answer.taker == session::Answer::Taker::program) {
            return;
        }
        if (answer.taker == session::Answer::Taker::request && key.repeat == 0) {
            on_request(machine, answer);
        }
        update_status(machine);
    }

    void on_key_up(pc::Machine &machine, const SDL_KeyboardEvent &key) {
        desk_.key_up(machine, session_mods(key.keysym), scan_code_for(key.keysym.scancode));
    }

    // --- the window's own devices ---

    void on_request(const pc::Machine &machine, const session::Answer &answer) {
        switch (answer.request) {
        case session::Request::fullscreen:
            if (presenter_.set_fullscreen(!fullscreen_)) {
                fullscreen_ = !fullscreen_;
            }
            break;
        case session::Request::screenshot: {
            std::filesystem::path saved;
            const files::Outcome shot = frame::save_screenshot(".", machine, saved);
            say(shot ? "saved " + saved.filename().string() : shot.why);
            break;
        }
        case session::Request::status_line:
            presenter_.set_status_line(!presenter_.status_line());
            break;
        case session::Request::close:
            request_close(machine);
            break;
        case session::Request::typed_value:
            desk_.open_field();
            break;
        case session::Request::copy:
            if (SDL_SetClipboardText(answer.text.c_str()) != 0) {
                say(std::string("cannot copy to the clipboard: ") + SDL_GetError());
            }
            break;
        case session::Request::paste: {
            char *text = SDL_GetClipboardText(); // empty when the clipboard holds no text
            desk_.paste(text != nullptr ? text : "");
            SDL_free(text);
            break;
        }
        case session::Request::open_picture:
            open_picture(machine, answer.text);
            break;
        case session::Request::none:
            break;
        }
    }

    // --- files from outside: a drop, a recent file picked (host/session/open_file.h) ---

    void on_drop(const pc::Machine &machine, const SDL_DropEvent &drop) {
        if (drop.file == nullptr) {
            return;
        }
        const std::filesystem::path file = drop.file;
        SDL_free(drop.file);
        if (const session::Answer answer = desk_.open_file(file);
            answer.taker == session::Answer::Taker::request) {
            on_request(machine, answer);
        }
    }

    // A picture shown in a preview of its own beside the editor, where the last one was: an
    // indexed one as it stands, a truecolour one once quantised on its thread
    // (host/session/quantisings.h), its colours then one undo step.
    void open_picture(const pc::Machine &machine, const std::filesystem::path &file) {
        std::string why;
        const std::optional<preview::Picture> picture = quantisings_.open(
            desk_, file, machine.dac().registers(), options_.quantise_picture, why);
        if (!picture) {
            say(why);
            return;
        }
        const std::optional<std::pair<int, int>> place =
            preview_ && preview_->open() ? std::optional(preview_->place()) : std::nullopt;
        put_preview(std::make_unique<PreviewWindow>(*picture, file.filename().string(),
                                                    options_.scale, options_.aspect),
                    place);
        options_.preview = file;
        if (!quantisings_.dropped_working()) {
            keeping_.opened(file);
        }
        update_status(machine);
    }

    // A preview window beside the editor's: at `place` (an earlier run's, or the last preview's),
    // else placed beside it.
    void put_preview(std::unique_ptr<PreviewWindow> window,
                     const std::optional<std::pair<int, int>> &place) {
        preview_ = std::move(window);
        if (preview_->open()) {
            if (place) {
                preview_->move_to(*place);
            } else {
                preview_->place_beside(presenter_.window());
            }
        }
        preview_changes_.reset();
    }

    // The window's close button or Alt+F4: over unsaved changes, only when the person says so,
    // saving first when asked to.
    void request_close(const pc::Machine &machine) {
        if (desk_.may_close(
                machine, [this](const session::Question &q) { return ask(presenter_.window(), q); },
                tell, say)) {
            quit_ = true;
        }
    }

    // --- the title and the status line ---

    void update_status(const pc::Machine &machine) {
        follow_quantisings();
        if (!presenter_.is_open()) {
            return;
        }
        presenter_.show(desk_.looks(
            machine, desk_.status(machine, pointer_in_window(), relative_, band_point_)));
    }

    // How far the pictures being quantised are, on the status line and the preview's title; a
    // dropped one's colours go to the desk once they are there.
    void follow_quantisings() {
        if (const auto file = quantisings_.follow(desk_, say)) {
            keeping_.opened(*file);
        }
        if (preview_) {
            preview_->set_note(quantisings_.title_note());
        }
    }

    // --- the real pointer and the driver's ---

    bool pointer_in_window() const {
        return presenter_.is_open() && SDL_GetMouseFocus() == presenter_.window();
    }

    // A driver set-position puts the real pointer there too, so the two stay together.
    void follow_driver(pc::Machine &machine) {
        const uint64_t sets = machine.mouse().position_set_generation();
        if (sets == position_sets_) {
            return;
        }
        position_sets_ = sets;
        if (!relative_ && pointer_in_window()) {
            warp_to_driver(machine);
        }
    }

    void warp_to_driver(const pc::Machine &machine) {
        // The moves still queued were made before the warp; the pointer reports its new place
        // next, and that report is skipped as it changes nothing.
        desk_.input().drop_trailing_moves();
        presenter_.warp_to({machine.mouse().x() >> 1, machine.mouse().y()});
    }

    // Relative mode during a drag (InputQueue::holds_pointer); when it ends, the real pointer is
    // put where the driver's is.
    void update_mouse_mode(pc::Machine &machine) {
        if (!presenter_.is_open()) {
            return;
        }
        const bool want = desk_.input().holds_pointer(machine, pointer_.held(), relative_);
        if (want == relative_) {
            return;
        }
        if (want) {
            pump(machine); // what happened before the switch is reported as it was
            if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) {
                return;
            }
            SDL_FlushEvent(SDL_MOUSEMOTION); // the switch may report a jump of its own
            relative_ = true;
            pointer_.start_drag();
            return;
        }
        leave_relative();
        warp_to_driver(machine);
    }

    void leave_relative() {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        relative_ = false;
    }

    WindowOptions options_;
    bool fullscreen_;
    Presenter presenter_;
    std::unique_ptr<PreviewWindow> preview_;
    session::Desk desk_; // everything around the picture: host/session/desk.h
    session::Quantisings quantisings_{news_wake()}; // pictures being quantised
    session::Keeping keeping_{options_.opened};     // what the run tells its settings
    host_input::Pointer pointer_;                   // the buttons held, a drag's mickeys

    host_input::BandPoint band_point_; // what of the band under the picture the pointer is over
    bool relative_ = false;
    uint64_t position_sets_ = 0;
    bool quit_ = false;
    bool failed_ = false;
    bool leaving_mode_ = false; // the program left mode 13h: the window goes at its next call
    std::optional<pc::Registers> view_; // the desk's view of the colours, as the windows show it
    std::optional<uint64_t> preview_changes_; // the session's picture as the preview shows it
    // For what the person changed (remember()): what the run started with, the scale the window
    // opened at and the preview's place as placed among it; the scale the window had when it
    // closed and the preview's place as left.
    session::Kept started_{options_.steady_screens, options_.cycling_rate, {}, {}};
    std::optional<int> last_scale_;
    std::optional<std::pair<int, int>> preview_left_;
    uint64_t polls_ = 0;
    Clock::time_point last_look_ = Clock::now();
};

} // namespace

int run_window(const WindowOptions &options, const std::function<void()> &program) {
    const SdlVideo sdl;
    if (!sdl.ok()) {
        say("no display to open a window on (" + sdl.error() +
            "); use --script FILE to run without one");
        return 1;
    }
    WindowHost host(options);
    if (const files::Outcome recording = host.start_recording(); !recording) {
        say(recording.why);
        return 1;
    }
    pc::machine().power_on();
    while (pc::run_program(host, program) && !host.failed() && !host.may_end(pc::machine())) {
        // Keep editing after File, Exit: the editor starts again on the same colours.
    }
    host.close_window();
    host.remember();
    if (const files::Outcome recorded = host.end_recording(); !recorded) {
        say(recorded.why);
        return 1;
    }
    return host.failed() ? 1 : 0;
}

} // namespace sdl_host
