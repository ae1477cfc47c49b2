// host/sdl/window_host.cpp — hue13 on a desktop: the PC's screen in an SDL2 window.
//
// The program runs on this thread and calls back into the host on every poll of an input
// service. While it works, the host looks at the window's events now and then (so the window
// stays alive and Ctrl+C is seen) and shows what changed. When the program waits, the host
// hands it the next step of input, waiting for one if there is none: that wait is the only
// place the host blocks, and it wakes only to show a picture that was held back to keep to one
// presentation a refresh.
#include "host/sdl/window_host.h"
#include "files/printable.h"

#include "host/input/input_queue.h"
#include "host/input/layout.h"
#include "host/input/recorder.h"
#include "host/preview/quantising.h"
#include "host/sdl/close_question.h"
#include "host/sdl/keymap.h"
#include "host/sdl/presenter.h"
#include "host/sdl/preview_window.h"
#include "host/sdl/screenshot.h"
#include "host/sdl/video_defaults.h"
#include "host/session/colour_tool_keys.h"
#include "host/session/cycling.h"
#include "host/session/session.h"
#include "pc/machine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace sdl_host {
namespace {

using host_input::InputQueue;
using host_input::InputStep;
using host_input::Layout;
using host_input::MickeyAccumulator;
using host_input::Recorder;
using host_input::ScreenPoint;

// While the program works, events are looked at every so many polls, and at most this often.
constexpr uint64_t kPollsPerLook = 64;
constexpr auto kBusyLookInterval = std::chrono::milliseconds(8);
// A blocked wait wakes this often even without events (it costs nothing and keeps the host
// robust against a wake-up that never comes).
constexpr int kIdleWakeMs = 1000;
// Colour cycling's pace, steps a second.
// The longest value the field takes ("63 63 63" with blanks to spare).
constexpr std::size_t kFieldLength = 16;

void say(const std::string &line) {
    std::fprintf(stderr, "hue13: %s\n", files::printable(line).c_str());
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
          session_(options.palette) {
        session_.set_steady(options.steady_screens);
        if (options.cycling_rate > 0) {
            cycling_.set_rate(options.cycling_rate);
        }
        if (quantising_ != nullptr) {
            // The quantising thread wakes the wait for events when it has news.
            const Uint32 news = SDL_RegisterEvents(1);
            if (news != static_cast<Uint32>(-1)) {
                quantising_->set_wake([news] {
                    SDL_Event event{};
                    event.type = news;
                    SDL_PushEvent(&event);
                });
            }
        }
    }
    ~WindowHost() override {
        if (quantising_ != nullptr) {
            quantising_->set_wake({});
        }
    }
    WindowHost(const WindowHost &) = delete;
    WindowHost &operator=(const WindowHost &) = delete;

    files::Outcome start_recording() {
        if (options_.record.empty()) {
            return {};
        }
        // The start colours come from these; a replay needs them too.
        std::string arguments;
        if (!options_.preview.empty()) {
            arguments = "--preview " + options_.preview.string();
            if (!options_.quantise_arguments.empty()) {
                arguments += " " + options_.quantise_arguments;
            }
        }
        if (!options_.palette.empty()) {
            arguments += (arguments.empty() ? "" : " ") + options_.palette.string();
        }
        return recorder_.open(options_.record, arguments);
    }
    files::Outcome end_recording() { return recorder_.close(); }

    // Tells options_.remember what the person changed since the window opened.
    void remember() const {
        if (!options_.remember) {
            return;
        }
        WindowOptions::Changes changes;
        if (session_.steady() != options_.steady_screens) {
            changes.steady_screens = session_.steady();
        }
        if (last_scale_ > 0 && opened_scale_ && last_scale_ != *opened_scale_) {
            changes.scale = last_scale_;
        }
        session::Cycling opened;
        if (options_.cycling_rate > 0) {
            opened.set_rate(options_.cycling_rate);
        }
        if (cycling_.rate() != opened.rate()) {
            changes.cycling_rate = cycling_.rate();
        }
        if (preview_left_ && preview_left_ != preview_placed_) {
            changes.preview_place = preview_left_;
        }
        options_.remember(changes);
    }
    bool failed() const { return failed_; }

    void on_mode_set(pc::Machine &machine) override {
        if (!machine.video().graphics()) {
            // Over unsaved changes the window goes only at the program's next input call: a
            // program that ends here (File, Exit) leaves its last screen shown for the question.
            if (presenter_.is_open() && session_.unsaved_at_last_wait()) {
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
        if (!opened_scale_) {
            opened_scale_ = presenter_.layout().scale();
            // The files the run started with are opened now that the person sees them.
            if (options_.opened) {
                for (const std::filesystem::path &file : {options_.palette, options_.preview}) {
                    if (!file.empty()) {
                        options_.opened(file.string());
                    }
                }
            }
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
        advance_clock(machine, now);
        pump(machine);
        follow_driver(machine);
        update_status(machine);
        update_cycling(machine, now);
        show(machine, now);
        check_quit();
    }

    void on_idle(pc::Machine &machine) override {
        close_if_left_mode();
        advance_clock(machine, Clock::now());
        wait_for_colours(machine);
        uint8_t marker = 0;
        if (machine.waits_on_pointer_alone() && options_.selected_entries) {
            options_.selected_entries(&active_, &marker);
        }
        session_.note_wait(machine, active_, marker);
        tell_opened(machine);
        pump(machine);
        follow_driver(machine);
        for (;;) {
            check_quit();
            update_mouse_mode(machine);
            update_status(machine);
            update_cycling(machine, Clock::now());
            const bool held_back = show(machine, Clock::now());
            if (const auto step = queue_.take_palette_step()) {
                if (step->kind == InputStep::Kind::Save) {
                    if (const auto saved = session_.save(machine, options_.save_palette);
                        !saved.line.empty()) {
                        say(saved.line);
                    }
                    continue;
                }
                if (apply_palette_step(machine, *step)) {
                    return;
                }
                continue;
            }
            if (queue_.deliver(machine, recorder_)) {
                machine.keyboard().set_port60(port60_);
                return;
            }
            if (!queue_.empty()) {
                continue; // a step of the host's own is next
            }
            if (!options_.idle_blocking) {
                return;
            }
            int timeout_ms = kIdleWakeMs;
            if (held_back || cycling_.on()) {
                const Clock::time_point next = held_back && cycling_.on()
                                                   ? std::min(presenter_.due(), cycling_.next())
                                               : held_back ? presenter_.due()
                                                           : cycling_.next();
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
                timeout_ms = static_cast<int>(std::clamp<int64_t>(wait.count(), 0, kIdleWakeMs));
            }
            wait_for_event(machine, timeout_ms);
        }
    }

    // After the program ended by itself (File, Exit), its last screen still shown: over unsaved
    // changes, asks whether to save them first, and saves them. True to end; false to keep
    // editing, for which the program's state and the registers are made ready to start again.
    bool may_end(pc::Machine &machine) {
        const bool end = session_.may_stop(
            machine, true,
            [this](const session::Question &q) { return ask(presenter_.window(), q); },
            options_.save_palette, tell, say);
        if (end || !options_.start_afresh) {
            return true;
        }
        options_.start_afresh();
        session_.restarting();
        // The program copies the registers into its palette at its start: the mode set puts
        // these colours there, as a PALETTE given on the command line.
        machine.resident_palette().set(session_.restart_colours());
        return false;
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
            last_scale_ = presenter_.layout().scale();
        }
        preview_.reset();
        presenter_.close();
    }

  private:
    // A file the program read or wrote since the last one told, to options_.opened.
    void tell_opened(const pc::Machine &machine) {
        const pc::FileRecord &last = machine.disk().last_file();
        if (last.serial != opened_serial_) {
            opened_serial_ = last.serial;
            if (options_.opened && !last.name.empty()) {
                options_.opened(last.name);
            }
        }
    }

    // The picture preview, beside the editor's window while that is open.
    void open_preview() {
        if (options_.preview.empty() || preview_) {
            return;
        }
        preview_ = options_.preview_picture != nullptr
                       ? std::make_unique<PreviewWindow>(*options_.preview_picture,
                                                         options_.preview.filename().string(),
                                                         options_.scale, options_.aspect)
                       : std::make_unique<PreviewWindow>(options_.preview, options_.scale,
                                                         options_.aspect);
        if (preview_->open()) {
            if (options_.preview_place) {
                preview_->move_to(*options_.preview_place);
            } else {
                preview_->place_beside(presenter_.window());
            }
            preview_placed_ = preview_->place();
        }
        // The session keeps the picture, and where its pixels went, while windows come and go;
        // a picture still being quantised is its own only once it is there (wait_for_colours).
        if (session_.picture() == nullptr && !preview_->picture().pixels.empty() &&
            quantising_ == nullptr) {
            session_.show_picture(preview_->picture(), options_.preview);
        }
        preview_changes_.reset();
        presenter_.set_following(session_.picture() != nullptr && session_.following());
    }

    // A truecolour preview still being quantised: the windows show how far it is (the status line,
    // the preview's title) and the person's steps wait in the queue, so none acts on colours about
    // to change. Once the colours are there they become the editor's at its first wait in its
    // main loop, before the session notes that wait, so they are its start as a PALETTE's would
    // be: no undo step and nothing unsaved.
    void wait_for_colours(pc::Machine &machine) {
        while (quantising_ != nullptr && !quantising_->finished()) {
            check_quit();
            update_status(machine);
            show(machine, Clock::now());
            wait_for_event(machine, kIdleWakeMs);
        }
        if (quantising_ == nullptr || !machine.waits_on_pointer_alone()) {
            return;
        }
        const preview::Quantising &done = *quantising_;
        quantising_ = nullptr;
        if (!done.failure().empty()) {
            // Editing goes on in the colours it started in; the preview stays blank and says so.
            say(done.failure());
            session_.tell(done.failure());
        } else {
            for (const std::string &note : done.notes()) {
                say(note);
            }
            if (options_.set_working_palette) {
                options_.set_working_palette(done.registers().data());
            }
            // The session keeps the picture from now on, and the preview shows it (show()).
            options_.preview_picture = &done.picture();
            session_.show_picture(done.picture(), options_.preview);
            presenter_.set_following(session_.following());
        }
        if (preview_) {
            preview_->set_note(done.failure().empty() ? std::string() : "not quantised");
        }
        update_status(machine);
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
            if (session_.picture() != nullptr && preview_changes_ != session_.picture_changes()) {
                preview_->show_pixels(session_.picture()->now());
                preview_changes_ = session_.picture_changes();
            }
            if (view_) {
                preview_->present_colours(*view_);
            } else {
                preview_->present_if_changed(machine.dac());
            }
        }
        return false;
    }

    // --- the colour tools, undo and redo, and colour cycling ---

    // Applies a step of the host's own at a wait; true when the palette changed.
    bool apply_palette_step(pc::Machine &machine, const InputStep &step) {
        if (!machine.waits_on_pointer_alone()) {
            return false; // in a dialog or a drag: as the keys were pressed there, nothing
        }
        // What changed the palette is recorded as its script line, so a replay does the same.
        if (step.kind == InputStep::Kind::Tool) {
            const bool changed =
                session::apply_tool(session_, machine, step.tool, options_.selected_entries,
                                    options_.set_working_palette) == session::ToolOutcome::changed;
            if (changed) {
                recorder_.palette_line(palconv::tool_line(step.tool));
            }
            return changed;
        }
        const bool redo = step.kind == InputStep::Kind::Redo;
        const bool changed = session_.step(machine, redo, options_.set_working_palette);
        if (changed) {
            recorder_.palette_line(redo ? "redo" : "undo");
        }
        return changed;
    }

    void use_tool(const session::ToolButton &button) {
        if (options_.selected_entries != nullptr && options_.set_working_palette) {
            queue_.push(InputStep::colour_tool(session::tool_call(button)));
        }
    }

    // The colours the windows show: the registers', or their view. While cycling, one more
    // step each 1/rate seconds, the marked range rotated by the steps taken so far; while the
    // picture's entries are asked for (Alt+E), the others black in the editor's window.
    void update_cycling(const pc::Machine &machine, Clock::time_point now) {
        cycling_.advance(now);
        const bool used = showing_used_ && preview_ != nullptr;
        if (!cycling_.on() && !used) {
            if (view_) {
                view_.reset();
                presenter_.set_view_palette(std::nullopt);
            }
            return;
        }
        palconv::Ends ends;
        if (cycling_.on()) {
            options_.selected_entries(&ends.active, &ends.marker);
        }
        pc::Registers view =
            session::cycled_view(machine.dac().registers(), ends, cycling_.steps());
        view_ = view;
        if (used) {
            for (std::size_t i = 0; i < 256; ++i) {
                if (preview_->uses()[i] == 0) {
                    std::fill_n(std::next(view.begin(), static_cast<std::ptrdiff_t>(3 * i)), 3, 0);
                }
            }
        }
        presenter_.set_view_palette(view);
    }

    // The eyedropper: a press on the preview's picture is a click on its entry's grid cell,
    // queued as a person's click is (a move, the button down, up), so the program sees one.
    void click_cell(const PreviewWindow::Pick &pick) {
        const uint8_t bit = pick.marker ? pc::kRightButton : pc::kLeftButton;
        queue_.push(InputStep::move(24 + 8 * (pick.index % 16), 24 + 8 * (pick.index / 16)));
        queue_.push(InputStep::held(static_cast<uint8_t>(buttons_ | bit)));
        queue_.push(InputStep::held(buttons_));
    }

    // --- the typed value ---

    void open_field() {
        if (options_.selected_entries != nullptr && options_.set_working_palette) {
            field_ = std::string();
            presenter_.set_field(field_);
        }
    }

    void close_field() {
        field_.reset();
        presenter_.set_field(field_);
    }

    // A key while the field is open; Enter queues the value as the tool `set` when it reads as
    // a colour, and otherwise leaves the field open to be mended.
    void on_field_key(const SDL_Keysym &key) {
        switch (session_key(key)) {
        case session::Key::Escape:
            close_field();
            break;
        case session::Key::Enter:
        case session::Key::KeypadEnter: {
            std::string error;
            const std::optional<palconv::ToolCall> call =
                palconv::parse_tool("set " + *field_, error);
            if (call && call->tool != nullptr) {
                queue_.push(InputStep::colour_tool(*call));
                close_field();
            }
            break;
        }
        case session::Key::Backspace:
            if (!field_->empty()) {
                field_->pop_back();
                presenter_.set_field(field_);
            }
            break;
        default:
            break;
        }
    }

    void on_field_text(const char *text) {
        for (const char *c = text; *c != '\0'; ++c) {
            if (*c >= ' ' && *c <= '~' && field_->size() < kFieldLength) {
                field_->push_back(*c);
            }
        }
        presenter_.set_field(field_);
    }

    // A press on the band under the picture: a strip button, or the status line's #RRGGBB.
    void on_band_press(const Presenter::BandPlace &place) {
        if (place.button != nullptr) {
            switch (place.button->does) {
            case StripButton::Does::tool:
                use_tool(*place.button->tool);
                break;
            case StripButton::Does::typed_value:
                open_field();
                break;
            case StripButton::Does::cycling:
                cycling_.press(HostKey::Cycling, options_.selected_entries != nullptr);
                presenter_.set_cycling(cycling_.on());
                break;
            case StripButton::Does::following:
                toggle_following();
                break;
            }
            return;
        }
        const std::string &line = presenter_.status_text();
        const std::size_t hash = line.find('#');
        if (!field_ && hash != std::string::npos && place.status_column >= 0 &&
            static_cast<std::size_t>(place.status_column) >= hash &&
            static_cast<std::size_t>(place.status_column) < hash + 7) {
            open_field();
        }
    }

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
                click_cell(*pick);
            }
            return; // the preview's own: closing it closes only it
        }
        switch (event.type) {
        case SDL_QUIT:
            quit_ = true; // a signal (Ctrl+C in the terminal): the person's own way out
            break;
        case SDL_WINDOWEVENT:
            on_window_event(machine, event.window);
            break;
        case SDL_MOUSEMOTION:
            on_motion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            on_button(event.button);
            break;
        case SDL_KEYDOWN:
            on_key_down(machine, event.key);
            break;
        case SDL_KEYUP:
            on_key_up(machine, event.key);
            break;
        case SDL_TEXTINPUT:
            on_text(event.text);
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
        default:
            break; // leaving the window or losing focus lets go of no button
        }
    }

    void on_motion(const SDL_MouseMotionEvent &motion) {
        if (!presenter_.is_open()) {
            return;
        }
        const Layout layout = presenter_.layout();
        if (relative_) {
            // 2 mickeys per screen pixel, the fractions kept for the next motion.
            const auto whole = mickeys_.add(motion.xrel, motion.yrel, layout);
            if (whole.dx != 0 || whole.dy != 0) {
                queue_.push(InputStep::mickeys(whole.dx, whole.dy));
            }
            return;
        }
        const ScreenPoint p = layout.screen_at(motion.x, motion.y);
        queue_.push(InputStep::move(p.x, p.y));
    }

    void on_button(const SDL_MouseButtonEvent &button) {
        const uint8_t bit = button_bit(button.button);
        if (bit == 0) {
            return;
        }
        if (!relative_ && presenter_.is_open() && (buttons_ & bit) == 0) {
            // A press on the band under the picture is the host's; its release changes nothing.
            if (const Presenter::BandPlace place = presenter_.band_at(button.x, button.y);
                place.in_band) {
                if (button.state == SDL_PRESSED) {
                    on_band_press(place);
                }
                return;
            }
        }
        buttons_ = button.state == SDL_PRESSED ? static_cast<uint8_t>(buttons_ | bit)
                                               : static_cast<uint8_t>(buttons_ & ~bit);
        if (!relative_ && presenter_.is_open()) {
            // The press lands where the button was pressed, even if no motion reported it.
            const ScreenPoint p = presenter_.layout().screen_at(button.x, button.y);
            queue_.push(InputStep::move(p.x, p.y));
        }
        queue_.push(InputStep::held(buttons_));
    }

    // The shift flags as the key leaves them; the key's scan code.
    static uint8_t key_event(pc::Machine &machine, const SDL_KeyboardEvent &key) {
        machine.keyboard().set_shift_flags(
            shift_flags_for(static_cast<SDL_Keymod>(key.keysym.mod)));
        return scan_code_for(key.keysym.scancode);
    }

    void on_key_down(pc::Machine &machine, const SDL_KeyboardEvent &key) {
        const uint8_t scan = key_event(machine, key);
        last_scan_ = scan;
        port60_ = scan;
        machine.keyboard().set_port60(scan);
        swallow_text_ = suppresses_text(key.keysym);
        if (field_) {
            on_field_key(key.keysym);
            return; // its text comes as text input
        }
        if (const session::ToolButton *tool = tool_button_for(key.keysym)) {
            use_tool(*tool);
            swallow_text_ = true;
            return;
        }
        if (const HostKey host_key = host_key_for(key.keysym); host_key != HostKey::None) {
            if (!key.repeat || session::host_key_repeats(host_key)) {
                on_host_key(machine, host_key);
            }
            swallow_text_ = true;
            return;
        }
        if (auto stroke = keystroke_for(key.keysym)) {
            queue_.push(InputStep::typed(*stroke, key.repeat != 0));
        }
    }

    void on_key_up(pc::Machine &machine, const SDL_KeyboardEvent &key) {
        if (const uint8_t scan = key_event(machine, key); scan != 0) {
            port60_ = static_cast<uint8_t>(scan | 0x80);
            machine.keyboard().set_port60(port60_);
        }
    }

    void on_text(const SDL_TextInputEvent &text) {
        if (swallow_text_) {
            swallow_text_ = false;
            return;
        }
        if (field_) {
            on_field_text(text.text);
            return;
        }
        for (uint8_t c : cp437_text(text.text)) {
            queue_.push(InputStep::typed(pc::Keystroke{last_scan_, c}));
        }
    }

    // --- host keys ---

    void on_host_key(pc::Machine &machine, HostKey key) {
        switch (key) {
        case HostKey::Fullscreen:
            if (presenter_.set_fullscreen(!fullscreen_)) {
                fullscreen_ = !fullscreen_;
            }
            break;
        case HostKey::Screenshot: {
            std::filesystem::path saved;
            const files::Outcome shot = save_screenshot(".", machine, saved);
            say(shot ? "saved " + saved.filename().string() : shot.why);
            break;
        }
        case HostKey::Undo:
        case HostKey::Redo:
            queue_.push(InputStep::palette(key == HostKey::Redo));
            break;
        case HostKey::StatusLine:
            presenter_.set_status_line(!presenter_.status_line());
            update_status(machine);
            break;
        case HostKey::SteadyScreens:
            session_.set_steady(!session_.steady());
            update_status(machine);
            break;
        case HostKey::TypedValue:
            open_field();
            break;
        case HostKey::Cycling:
        case HostKey::CycleSlower:
        case HostKey::CycleFaster:
            cycling_.press(key, options_.selected_entries != nullptr);
            presenter_.set_cycling(cycling_.on());
            break;
        case HostKey::UsedEntries:
            showing_used_ = !showing_used_ && preview_ != nullptr;
            if (showing_used_) {
                session_.note_entries(machine);
                update_status(machine);
            }
            break;
        case HostKey::Save:
            queue_.push(InputStep::save());
            break;
        case HostKey::Follow:
            toggle_following();
            break;
        case HostKey::SavePicture: {
            std::filesystem::path saved;
            if (const std::string line = session_.save_picture_beside(machine, saved);
                !line.empty()) {
                say(line);
                recorder_.palette_line("save-picture " + saved.string());
            }
            update_status(machine);
            break;
        }
        case HostKey::MoveRange:
        case HostKey::CopyRange:
            if (const auto call = session::range_to_pointer(machine, key == HostKey::CopyRange)) {
                queue_.push(InputStep::colour_tool(*call));
            }
            break;
        case HostKey::Close:
            request_close(machine);
            break;
        case HostKey::None:
            break;
        }
    }

    // Whether the picture's pixels follow the palette's entries: switched, and recorded.
    void toggle_following() {
        if (session_.picture() == nullptr) {
            return;
        }
        session_.set_following(!session_.following());
        presenter_.set_following(session_.following());
        recorder_.palette_line(session_.following() ? "follow on" : "follow off");
    }

    // The window's close button or Alt+F4: over unsaved changes, only when the person says so,
    // saving first when asked to.
    void request_close(const pc::Machine &machine) {
        if (session_.may_stop(
                machine, false,
                [this](const session::Question &q) { return ask(presenter_.window(), q); },
                options_.save_palette, tell, say)) {
            quit_ = true;
        }
    }

    // --- the title and the status line ---

    void update_status(const pc::Machine &machine) {
        if (!presenter_.is_open()) {
            return;
        }
        presenter_.set_title(session_.title(machine));
        presenter_.set_steady(session_.steady(), active_);
        session::StatusInfo status = session_.status(machine, relative_ || pointer_in_window());
        if (quantising_ != nullptr && !quantising_->finished()) {
            status.note = session::quantising_note(quantising_->name(), quantising_->percent());
            if (preview_) {
                preview_->set_note(session::quantising_title(quantising_->percent()));
            }
        }
        presenter_.set_status(status);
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
        queue_.drop_trailing_moves();
        presenter_.warp_to({machine.mouse().x() >> 1, machine.mouse().y()});
    }

    // Relative mode during a drag (InputQueue::holds_pointer); when it ends, the real pointer is
    // put where the driver's is.
    void update_mouse_mode(pc::Machine &machine) {
        if (!presenter_.is_open()) {
            return;
        }
        const bool want = queue_.holds_pointer(machine, buttons_, relative_);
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
            mickeys_.clear();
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
    preview::Quantising *quantising_ = options_.quantising; // null once its colours were taken
    bool fullscreen_;
    Presenter presenter_;
    std::unique_ptr<PreviewWindow> preview_;
    Recorder recorder_;
    InputQueue queue_;
    MickeyAccumulator mickeys_;

    uint8_t buttons_ = 0; // as the device holds them now
    uint8_t last_scan_ = 0;
    uint8_t port60_ = 0; // as the keyboard controller holds it now
    bool swallow_text_ = false;
    bool relative_ = false;
    uint64_t position_sets_ = 0;
    bool quit_ = false;
    bool failed_ = false;
    bool leaving_mode_ = false; // the program left mode 13h: the window goes at its next call
    uint8_t active_ = 0;        // the editor's active colour when it last waited
    session::Session session_;  // the file, the unsaved mark, undo and redo
    std::optional<std::string> field_; // the typed value while the field is open
    session::Cycling cycling_;
    std::optional<pc::Registers> view_;       // the preview's colours while cycling
    bool showing_used_ = false;               // Alt+E: the picture's entries alone
    std::optional<uint64_t> preview_changes_; // the session's picture as the preview shows it
    // For what the person changed (remember()): the scale the window opened at and had when it
    // closed, and the preview's place as placed and as left.
    std::optional<int> opened_scale_;
    int last_scale_ = 0;
    std::optional<std::pair<int, int>> preview_placed_, preview_left_;
    uint64_t opened_serial_ = 0; // the disk's file last told to options_.opened
    uint64_t polls_ = 0;
    Clock::time_point last_look_ = Clock::now();
    Clock::time_point clock_ = Clock::now();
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
