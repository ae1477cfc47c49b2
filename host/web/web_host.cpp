// host/web/web_host.cpp — hue13 in a web page: the PC's screen on a <canvas>.
//
// The program runs on the page's thread. When it waits for input (pc/idle.h) the host shows what
// changed and hands it the next input step; when none is queued it awaits the page's next event
// (an Asyncify suspension: the browser runs on and the page costs nothing until the person does
// something). The page's script (page/hue13-page.js) passes events in through the hue13_*
// exports below, which only queue them and wake the host; steps go to the PC as the window's do
// (host/input/input_queue.h), so a click between two polls is never lost.
//
// The picture is scaled here, as in the window (host/frame/scale.h), into a buffer the size of
// the canvas; the page copies the rows that changed to the canvas at its next animation frame.
//
// Around the picture the page keeps the editing session the window keeps (host/session/): the
// title with the file's name and unsaved mark, the status line's words, undo and redo, Ctrl+S,
// and the host keys from the same table. A preview picture (an indexed PNG the person dropped or
// opened) is coloured through the registers whenever they change, as the window's preview is.
#include "host/web/web_host.h"

#include "app/editor.h"
#include "app/host_palette.h"
#include "app/palfile.h"
#include "files/printable.h"
#include "files/read_file.h"
#include "host/frame/frame.h"
#include "host/frame/scale.h"
#include "host/frame/steady.h"
#include "host/input/input_queue.h"
#include "host/input/layout.h"
#include "host/input/recorder.h"
#include "host/preview/picture.h"
#include "host/preview/recolour.h"
#include "host/session/colour_tool_keys.h"
#include "host/session/cycling.h"
#include "host/session/host_keys.h"
#include "host/session/quantised_picture.h"
#include "host/session/session.h"
#include "host/session/status_text.h"
#include "host/web/page_disk.h"
#include "host/web/web_keys.h"
#include "palette/editor_entries.h"
#include "pc/cursor.h"
#include "pc/machine.h"
#include "png/png_file.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The page's side (page/hue13-page.js): waiting, drawing, the pointer lock and the disk.
// clang-format off
EM_ASYNC_JS(void, hue13_page_wait, (), { await Module.page.wait(); });
EM_JS(void, hue13_page_blit, (const uint32_t *pixels, int width, int first, int count),
      { Module.page.blit(pixels, width, first, count); });
EM_JS(void, hue13_page_lock, (int want), { Module.page.lock(want ? true : false); });
EM_JS(void, hue13_page_idle, (), { Module.page.idle(); });
EM_JS(void, hue13_page_cycling, (int rate), { Module.page.cycling(rate); });
EM_JS(void, hue13_page_typed_value, (), { Module.page.typedValue(); });
EM_JS(void, hue13_page_saved, (const char *name, const uint8_t *bytes, int size),
      { Module.page.saved(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, hue13_page_session, (const char *title, const char *entry, const char *file,
                                 int changed),
      { Module.page.session(UTF8ToString(title), UTF8ToString(entry), UTF8ToString(file),
                            changed !== 0); });
EM_JS(void, hue13_page_say, (const char *line), { Module.page.say(UTF8ToString(line)); });
EM_JS(void, hue13_page_following, (int on), { Module.page.following(on !== 0); });
EM_JS(void, hue13_page_preview, (const uint32_t *pixels, int width, int height),
      { Module.page.preview(pixels, width, height); });
// clang-format on

namespace web_host {
namespace {

using host_input::InputStep;

// While the program works, the timer follows the page's clock every so many polls.
constexpr uint64_t kPollsPerClock = 64;

// The DAC's colours as the canvas takes them: bytes red, green, blue, alpha in memory.
frame::Palette32 canvas_palette(std::span<const uint8_t, pc::kDacBytes> dac) {
    frame::Palette32 palette = frame::palette32(dac);
    for (uint32_t &c : palette) {
        c = (c & 0xFF00FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16;
    }
    return palette;
}

class WebHost final : public pc::HostLink {
  public:
    void on_mode_set(pc::Machine &) override { shown_ = false; }

    void on_poll(pc::Machine &machine) override {
        if (++polls_ % kPollsPerClock == 0) {
            advance_clock(machine);
        }
    }

    void on_idle(pc::Machine &machine) override {
        advance_clock(machine);
        uint8_t marker = 0;
        if (machine.waits_on_pointer_alone()) {
            selected_entries(&active_, &marker);
        }
        session_.note_wait(machine, active_, marker);
        for (;;) {
            update_pointer_lock(machine);
            show(machine);
            show_preview(machine);
            update_session(machine);
            if (take_quantised(machine)) {
                return;
            }
            if (const auto step = queue_.take_palette_step()) {
                if (step->kind == InputStep::Kind::Save) {
                    // A file saved is kept and downloaded, and the page says so (saved()).
                    if (const auto saved = session_.save(machine, save_palette_file);
                        !saved.saved && !saved.line.empty()) {
                        hue13_page_say(saved.line.c_str());
                    }
                } else if (step->kind == InputStep::Kind::Tool) {
                    if (session::apply_tool(session_, machine, step->tool, selected_entries,
                                            set_working_palette) == session::ToolOutcome::changed) {
                        return;
                    }
                } else if (session_.step(machine, step->kind == InputStep::Kind::Redo,
                                         set_working_palette)) {
                    return;
                }
                continue;
            }
            if (queue_.deliver(machine, recorder_)) {
                machine.keyboard().set_port60(port60_);
                return;
            }
            hue13_page_idle();
            hue13_page_wait();
            advance_clock(machine);
        }
    }

    void resize(int width, int height) {
        if (width < 1 || height < 1) {
            return;
        }
        map_ = frame::scale_map(width, height);
        picture_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        layout_ = host_input::Layout(width, height, width, height, true);
        shown_ = false;
    }

    // The pointer at canvas pixel (x, y).
    void pointer(int x, int y) {
        if (!locked_ && layout_.valid()) {
            const host_input::ScreenPoint p = layout_.screen_at(x, y);
            queue_.push(InputStep::move(p.x, p.y));
        }
    }

    // Motion while the pointer is locked, in canvas pixels.
    void motion(int dx, int dy) {
        if (!locked_ || !layout_.valid()) {
            return;
        }
        const auto whole = mickeys_.add(dx, dy, layout_);
        if (whole.dx != 0 || whole.dy != 0) {
            queue_.push(InputStep::mickeys(whole.dx, whole.dy));
        }
    }

    void button(uint8_t bit, bool down, int x, int y) {
        buttons_ =
            down ? static_cast<uint8_t>(buttons_ | bit) : static_cast<uint8_t>(buttons_ & ~bit);
        pointer(x, y); // the press lands where the button was pressed
        queue_.push(InputStep::held(buttons_));
    }

    // True when the key gave the program or the page's host something, so the page keeps it
    // from the browser.
    bool key_down(pc::Machine &machine, std::string_view code, std::string_view key, KeyMods mods,
                  bool repeat) {
        machine.keyboard().set_shift_flags(shift_flags_for(mods));
        const uint8_t scan = scan_code_for(code);
        port60_ = scan;
        machine.keyboard().set_port60(scan);
        if (const session::ToolButton *tool = tool_button_for(code, mods)) {
            queue_.push(InputStep::colour_tool(session::tool_call(*tool)));
            return true;
        }
        if (const session::HostKey host_key = host_key_for(code, mods);
            host_key != session::HostKey::None) {
            if (repeat && !session::host_key_repeats(host_key)) {
                return page_keeps(host_key); // held down: done once
            }
            return host_key_down(host_key);
        }
        if (auto stroke = keystroke_for(code, key, mods)) {
            queue_.push(InputStep::typed(*stroke, repeat));
            return true;
        }
        return scan != 0;
    }

    void key_up(pc::Machine &machine, std::string_view code, KeyMods mods) {
        machine.keyboard().set_shift_flags(shift_flags_for(mods));
        if (const uint8_t scan = scan_code_for(code); scan != 0) {
            port60_ = static_cast<uint8_t>(scan | 0x80);
            machine.keyboard().set_port60(port60_);
        }
    }

    void set_locked(bool locked) {
        locked_ = locked;
        mickeys_.clear();
    }

    // Whether the page does a host key: all but full screen and closing, which are the
    // browser's own, and the screenshot and the status line's switch, which are the window's.
    static bool page_keeps(session::HostKey key) {
        switch (key) {
        case session::HostKey::None:
        case session::HostKey::Fullscreen:
        case session::HostKey::Close:
        case session::HostKey::Screenshot:
        case session::HostKey::StatusLine:
            return false;
        default:
            return true;
        }
    }

    // A host key, from the keyboard or a button of the page; true when the page's host has it.
    bool host_key_down(session::HostKey key) {
        switch (key) {
        case session::HostKey::Undo:
        case session::HostKey::Redo:
            queue_.push(InputStep::palette(key == session::HostKey::Redo));
            return true;
        case session::HostKey::Save:
            queue_.push(InputStep::save());
            return true;
        case session::HostKey::SteadyScreens:
            session_.set_steady(!session_.steady());
            shown_ = false; // every pixel may look different now
            return true;
        case session::HostKey::TypedValue:
            hue13_page_typed_value();
            return true;
        case session::HostKey::Cycling:
        case session::HostKey::CycleSlower:
        case session::HostKey::CycleFaster:
            cycling_.press(key);
            hue13_page_cycling(cycling_.on() ? cycling_.rate() : 0);
            return true;
        case session::HostKey::UsedEntries:
            session_.note_entries(pc::machine());
            return true;
        case session::HostKey::Follow:
            if (session_.picture() != nullptr) {
                session_.set_following(!session_.following());
                hue13_page_following(session_.following() ? 1 : 0);
            }
            return true;
        case session::HostKey::SavePicture:
            save_picture();
            return true;
        case session::HostKey::MoveRange:
        case session::HostKey::CopyRange:
            if (const auto call =
                    session::range_to_pointer(pc::machine(), key == session::HostKey::CopyRange)) {
                queue_.push(InputStep::colour_tool(*call));
            }
            return true;
        default:
            return false; // not the page's (page_keeps)
        }
    }

    void set_hover(bool over) { hover_ = over; }

    // The picture as it now is, in a new file beside it on the page's disk, kept and downloaded
    // as a palette saved is.
    void save_picture() {
        std::filesystem::path saved;
        const std::string line = session_.save_picture_beside(pc::machine(), saved);
        if (line.empty()) {
            return;
        }
        const files::FileRead written =
            files::read_file(saved, pc::kMaxFileBytes, files::Limit::refuse);
        if (!written.error.empty() || line.rfind("saved ", 0) != 0) {
            hue13_page_say(line.c_str());
            return;
        }
        hue13_page_saved(saved.filename().string().c_str(), written.bytes.data(),
                         static_cast<int>(written.bytes.size()));
    }

    // A colour tool's line from the page's buttons and field, queued among the person's steps;
    // false when it names no tool or its argument is wrong.
    bool use_tool(std::string_view line) {
        std::string error;
        const std::optional<palconv::ToolCall> call = palconv::parse_tool(line, error);
        if (!call || call->tool == nullptr) {
            return false;
        }
        queue_.push(InputStep::colour_tool(*call));
        return true;
    }

    // The eyedropper on the preview: the entry of its pixel (x, y), and how many pixels use it;
    // with `pick`, a click on that entry's grid cell is queued as a person's click is (a move,
    // the button down, up), the right button for the marker. Nothing off the picture.
    std::optional<std::pair<uint8_t, uint32_t>> preview_entry(int x, int y, int pick) {
        const preview::Picture *shown = picture_now();
        if (shown == nullptr || x < 0 || y < 0 || x >= shown->width || y >= shown->height) {
            return std::nullopt;
        }
        const uint8_t index =
            shown->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shown->width) +
                          static_cast<std::size_t>(x)];
        if (pick != 0) {
            const uint8_t bit = pick == 2 ? pc::kRightButton : pc::kLeftButton;
            queue_.push(InputStep::move(24 + 8 * (index % 16), 24 + 8 * (index / 16)));
            queue_.push(InputStep::held(static_cast<uint8_t>(buttons_ | bit)));
            queue_.push(InputStep::held(buttons_));
        }
        return std::pair{index, session_.picture()->uses()[index]};
    }

    // One more step of cycling's view (the page's timer, at the rate it was told).
    void cycle_step() { cycling_.step(); }

    // A picture to show beside the editor, coloured through the registers; the reason when the
    // file is none (host/preview/picture.h).
    // `name` is the picture's file, after which a saved picture is named ("art-1.png").
    files::Outcome set_preview(std::span<const uint8_t> bytes, const std::string &name) {
        const std::string file = "/tmp/hue13-preview";
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char *>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        preview::Picture picture;
        files::Outcome loaded = preview::load_picture(file, picture);
        std::remove(file.c_str());
        if (!loaded) {
            // The reason without the name of the page's own copy.
            const std::string copy = file + ": ";
            return loaded.why.starts_with(copy) ? loaded.why.substr(copy.size()) : loaded.why;
        }
        preview_pixels_.assign(picture.pixels.size(), 0);
        const std::filesystem::path named = std::filesystem::path(name).filename();
        session_.show_picture(std::move(picture), named.empty() ? "picture.png" : named);
        preview_shown_ = false;
        hue13_page_following(session_.following() ? 1 : 0);
        return {};
    }

    // A truecolour picture being quantised on the page (page/hue13-quantise.mjs): how far it is,
    // for the status line, until its colours arrive (put_quantised) or it fails (`percent` < 0).
    void quantising(std::string name, int percent) {
        quantising_ =
            percent >= 0 ? std::optional<Quantising>({std::move(name), percent}) : std::nullopt;
    }

    // The quantised picture's colours and pixels, taken at the program's next wait in its main
    // loop; `note` is told on the status line then.
    void put_quantised(session::QuantisedPicture quantised, std::string note) {
        quantising_.reset();
        pending_ = std::move(quantised);
        pending_note_ = std::move(note);
    }

  private:
    struct Quantising {
        std::string name;
        int percent = 0;
    };

    // The quantised picture that arrived, shown and its colours set as one undo step; true when
    // that gives the program new colours.
    bool take_quantised(const pc::Machine &machine) {
        if (!pending_ ||
            !session::take_quantised(session_, machine, *pending_, set_working_palette)) {
            return false;
        }
        preview_pixels_.assign(pending_->picture.pixels.size(), 0);
        preview_shown_ = false;
        pending_.reset();
        session_.tell(std::move(pending_note_));
        hue13_page_following(session_.following() ? 1 : 0);
        return true;
    }

    void advance_clock(pc::Machine &machine) {
        const double now_ms = emscripten_get_now();
        if (clock_ms_ > 0 && now_ms > clock_ms_) {
            machine.timer().advance_us(static_cast<uint64_t>((now_ms - clock_ms_) * 1000.0));
        }
        clock_ms_ = now_ms;
    }

    // Display memory through the DAC with the driver's arrow on top, scaled; only what changed
    // is converted and handed to the page.
    void show(const pc::Machine &machine) {
        if (picture_.empty()) {
            return;
        }
        const auto pixels = machine.video().pixels();
        std::copy(pixels.begin(), pixels.end(), composed_.begin());
        const pc::MouseDriver &mouse = machine.mouse();
        if (machine.video().graphics() && mouse.visible()) {
            pc::compose_cursor(composed_, mouse.x() >> 1, mouse.y());
        }
        const frame::Palette32 palette = canvas_palette(view_colours(machine));
        frame::Changed changed = frame::whole_screen();
        if (session_.steady()) {
            // The editor's own screens in the VGA's defaults, the grid and the swatch live.
            static const frame::Palette32 steady = canvas_palette(pc::kVgaDefaultPalette);
            changed = frame::convert_steady(composed_, palette, steady, active_, converted_);
        } else if (!shown_) {
            frame::convert(composed_, palette, converted_);
        } else {
            changed = frame::convert_changed(composed_, previous_, palette, previous_palette_,
                                             converted_);
        }
        shown_ = true;
        previous_ = composed_;
        previous_palette_ = palette;
        // The page takes whole rows.
        for (const frame::Area &a : frame::scale_changed(converted_, map_, changed, picture_)) {
            hue13_page_blit(picture_.data(), map_.width, a.y, a.h);
        }
    }

    // The preview through the registers, when they changed since it was last shown.
    void show_preview(const pc::Machine &machine) {
        const preview::Picture *shown = picture_now();
        if (shown == nullptr) {
            return;
        }
        const auto dac = view_colours(machine);
        if (preview_shown_ && std::equal(dac.begin(), dac.end(), preview_dac_.begin()) &&
            preview_changes_ == session_.picture_changes()) {
            return;
        }
        std::copy(dac.begin(), dac.end(), preview_dac_.begin());
        preview_shown_ = true;
        preview_changes_ = session_.picture_changes();
        preview::recolour_argb(*shown, dac, preview_pixels_);
        for (uint32_t &c : preview_pixels_) { // to the canvas's bytes: red, green, blue, alpha
            c = (c & 0xFF00FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16;
        }
        hue13_page_preview(preview_pixels_.data(), shown->width, shown->height);
    }

    // The picture beside the editor as it now is, its pixels where the palette's tools moved
    // them; nullptr without one.
    const preview::Picture *picture_now() const {
        return session_.picture() != nullptr ? &session_.picture()->now() : nullptr;
    }

    // The colours shown: the registers', or while cycling their view with the marked range
    // rotated (the registers stay as they are).
    std::span<const uint8_t, pc::kDacBytes> view_colours(const pc::Machine &machine) {
        if (!cycling_.on()) {
            return machine.dac().registers();
        }
        palconv::Ends ends;
        selected_entries(&ends.active, &ends.marker);
        view_ = session::cycled_view(machine.dac().registers(), ends, cycling_.steps());
        return view_;
    }

    // The title, the status line and the unsaved mark, to the page when they changed.
    void update_session(const pc::Machine &machine) {
        const session::StatusWords words =
            session::status_words(session_.status(machine, hover_ || locked_));
        const std::string title = session_.title(machine);
        const bool changed = session_.changed(machine);
        const std::string entry =
            quantising_          ? session::quantising_note(quantising_->name, quantising_->percent)
            : words.note.empty() ? words.entry
                                 : words.note;
        const std::string file =
            words.file + (words.picture.empty() ? std::string() : "  " + words.picture);
        if (title == title_ && entry == entry_ && file == file_ && changed == changed_) {
            return;
        }
        title_ = title;
        entry_ = entry;
        file_ = file;
        changed_ = changed;
        hue13_page_session(title_.c_str(), entry_.c_str(), file_.c_str(), changed_ ? 1 : 0);
    }

    static std::string save_palette_file(const std::filesystem::path &file,
                                         std::span<const uint8_t, 768> colours) {
        return savepalette(file.c_str(), colours.data()) == palsaved
                   ? std::string()
                   : "cannot write the palette to " + file.string();
    }

    // The pointer is locked to the canvas during a drag (InputQueue::holds_pointer).
    void update_pointer_lock(const pc::Machine &machine) {
        const bool want = queue_.holds_pointer(machine, buttons_, want_lock_);
        if (want == want_lock_) {
            return;
        }
        want_lock_ = want;
        hue13_page_lock(want ? 1 : 0);
    }

    host_input::InputQueue queue_;
    host_input::Recorder recorder_; // never opened: the page records nothing
    host_input::MickeyAccumulator mickeys_;
    host_input::Layout layout_;
    frame::ScaleMap map_;
    std::vector<uint32_t> picture_;
    std::array<uint8_t, pc::kDisplayBytes> composed_{};
    std::array<uint8_t, pc::kDisplayBytes> previous_{};
    std::array<uint32_t, pc::kDisplayBytes> converted_{};
    frame::Palette32 previous_palette_{};
    bool shown_ = false;
    uint8_t buttons_ = 0;
    uint8_t port60_ = 0;
    bool locked_ = false;
    bool want_lock_ = false;
    bool hover_ = false; // the pointer over the canvas
    session::Session session_;
    uint8_t active_ = 0; // the editor's active colour when it last waited in its main loop
    std::string title_, entry_, file_; // as the page shows them
    bool changed_ = false;
    std::vector<uint32_t> preview_pixels_;
    uint64_t preview_changes_ = 0; // the session's picture as the page shows it
    pc::Registers preview_dac_{};
    bool preview_shown_ = false;
    std::optional<Quantising> quantising_;
    std::optional<session::QuantisedPicture> pending_;
    std::string pending_note_;
    session::Cycling cycling_;
    pc::Registers view_{};
    double clock_ms_ = 0;
    uint64_t polls_ = 0;
};

WebHost &host() {
    static WebHost the_host;
    return the_host;
}

// The page's disk, mounted on the PC's the first time the page asks for it.
PageFileSystem &page_disk() {
    static PageFileSystem &disk = mount_page_disk(
        pc::machine().disk(), "/hue13",
        [](const std::string &name, std::span<const uint8_t> bytes) {
            hue13_page_saved(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
        },
        [](const std::string &why) { hue13_page_say(files::printable(why).c_str()); });
    return disk;
}

// Why the last picture hue13_preview was given is not shown; empty when it is.
std::string preview_refusal;

KeyMods mods_from(int bits) {
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
}

} // namespace

void start_process() {
    umask(022);
}

} // namespace web_host

extern "C" {

// Runs the editor on the page until it ends (the page awaits it); 1 when it ended by itself.
EMSCRIPTEN_KEEPALIVE int hue13_start() {
    web_host::start_process();
    web_host::page_disk();
    pc::machine().power_on();
    return pc::run_program(web_host::host(), program_main) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void hue13_resize(int width, int height) {
    web_host::host().resize(width, height);
}

EMSCRIPTEN_KEEPALIVE void hue13_pointer(int x, int y) {
    web_host::host().pointer(x, y);
}

EMSCRIPTEN_KEEPALIVE void hue13_motion(int dx, int dy) {
    web_host::host().motion(dx, dy);
}

// `bit`: 1 left, 2 right, 4 middle, as the driver numbers them.
EMSCRIPTEN_KEEPALIVE void hue13_button(int bit, int down, int x, int y) {
    web_host::host().button(static_cast<uint8_t>(bit & 7), down != 0, x, y);
}

// `mods`: 1 Shift, 2 Ctrl, 4 Alt, 8 Num Lock, 16 Caps Lock.
EMSCRIPTEN_KEEPALIVE int hue13_key_down(const char *code, const char *key, int mods, int repeat) {
    return web_host::host().key_down(pc::machine(), code, key, web_host::mods_from(mods),
                                     repeat != 0)
               ? 1
               : 0;
}

EMSCRIPTEN_KEEPALIVE void hue13_key_up(const char *code, int mods) {
    web_host::host().key_up(pc::machine(), code, web_host::mods_from(mods));
}

// A file for the page's disk (kept from an earlier visit, dropped or chosen by the person).
EMSCRIPTEN_KEEPALIVE void hue13_put_file(const char *name, const uint8_t *bytes, int size) {
    web_host::page_disk().put(name, {bytes, static_cast<std::size_t>(size)});
}

// The most the page's disk takes of one file, and what a longer one is told after its name: the
// bound and the words of every palette reader (files/read_file.h).
EMSCRIPTEN_KEEPALIVE int hue13_max_file_bytes() {
    return static_cast<int>(pc::kMaxFileBytes);
}

EMSCRIPTEN_KEEPALIVE const char *hue13_too_large() {
    static const std::string text = files::too_large();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void hue13_set_locked(int locked) {
    web_host::host().set_locked(locked != 0);
}

// A host key by its name ("undo", "redo", "save"), from the page's buttons; 1 when the page's
// host has it.
EMSCRIPTEN_KEEPALIVE int hue13_host_key(const char *name) {
    return web_host::host().host_key_down(session::host_key_named(name)) ? 1 : 0;
}

// A colour tool's line ("swap", "set #FF8000"), from the page's buttons and field; 1 when it
// names a tool with a good argument and is queued.
EMSCRIPTEN_KEEPALIVE int hue13_tool(const char *line) {
    return web_host::host().use_tool(line) ? 1 : 0;
}

// The tools' buttons, a line each: "LINE\tLABEL\tKEY\tSUMMARY".
EMSCRIPTEN_KEEPALIVE const char *hue13_tools() {
    static const std::string list = session::tool_list();
    return list.c_str();
}

// The preview's pixel (x, y): its entry times 2^32 plus how many pixels use it, or -1 off the
// picture; `pick` 1 (left) or 2 (right) also clicks that entry's grid cell.
EMSCRIPTEN_KEEPALIVE double hue13_preview_entry(int x, int y, int pick) {
    const auto entry = web_host::host().preview_entry(x, y, pick);
    return entry ? static_cast<double>(entry->first) * 4294967296.0 + entry->second : -1.0;
}

EMSCRIPTEN_KEEPALIVE void hue13_cycle_step() {
    web_host::host().cycle_step();
}

EMSCRIPTEN_KEEPALIVE void hue13_hover(int over) {
    web_host::host().set_hover(over != 0);
}

// A picture for the preview beside the editor; 1 when it is one (an indexed PNG) and is shown,
// else 0 and the preview stays as it was.
EMSCRIPTEN_KEEPALIVE int hue13_preview(const uint8_t *bytes, int size, const char *name) {
    const files::Outcome shown = web_host::host().set_preview(
        {bytes, static_cast<std::size_t>(std::max(0, size))}, name != nullptr ? name : "");
    web_host::preview_refusal = files::printable(shown.why);
    return shown ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char *hue13_preview_refusal() {
    return web_host::preview_refusal.c_str();
}

// --- quantising on the page (page/hue13-quantise.mjs) ---

// The registers as they are: the colours a dropped picture is quantised onto.
EMSCRIPTEN_KEEPALIVE const uint8_t *hue13_registers() {
    return pc::machine().dac().registers().data();
}

// The entries the editor's own screen is drawn in, which a quantised picture leaves as they are:
// "0,1,7,...".
EMSCRIPTEN_KEEPALIVE const char *hue13_editor_entries() {
    static const std::string list = [] {
        std::string text;
        for (const int entry : palconv::kEditorEntries) {
            text += (text.empty() ? "" : ",") + std::to_string(entry);
        }
        return text;
    }();
    return list.c_str();
}

// The largest side of a picture hue13 reads.
EMSCRIPTEN_KEEPALIVE int hue13_max_picture_side() {
    return png::kMaxSide;
}

// How far the page's quantising of `name` is, 0..100, for the status line; -1 when it stopped.
EMSCRIPTEN_KEEPALIVE void hue13_quantising(const char *name, int percent) {
    web_host::host().quantising(name, percent);
}

// The page's quantised picture: `width` x `height` entries at `pixels`, its colours in the 768
// bytes at `colours` for the entries whose byte at `took` is not 0, the picture's file `name`
// and the status line's `note`. Taken at the program's next wait in its main loop.
EMSCRIPTEN_KEEPALIVE void hue13_quantised(const uint8_t *colours, const uint8_t *took,
                                          const uint8_t *pixels, int width, int height,
                                          const char *name, const char *note) {
    session::QuantisedPicture quantised;
    std::copy_n(colours, pc::kDacBytes, quantised.colours.begin());
    for (std::size_t entry = 0; entry < quantised.took.size(); ++entry) {
        quantised.took[entry] = took[entry] != 0;
    }
    quantised.picture.width = std::max(0, width);
    quantised.picture.height = std::max(0, height);
    quantised.picture.pixels.assign(
        pixels, pixels + static_cast<std::size_t>(quantised.picture.width) *
                             static_cast<std::size_t>(quantised.picture.height));
    quantised.file = std::filesystem::path(name).filename();
    web_host::host().put_quantised(std::move(quantised), note);
}

} // extern "C"
