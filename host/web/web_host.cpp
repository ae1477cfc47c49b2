// host/web/web_host.cpp — hue13 in a web page: the PC's screen on a <canvas>.
//
// The program runs on the page's thread. When it waits for input (pc/idle.h) the host shows what
// changed and the session desk hands it the next input step; when none is queued the host awaits
// the page's next event (an Asyncify suspension: the browser runs on and the page costs nothing
// until the person does something). The page's script (page/hue13-page.js) passes events in
// through the hue13_* exports below, which only hand them to the desk and wake the host; they
// answer at once, so the page calls them directly, never through a ccall that a suspended editor
// would answer with a Promise.
//
// The picture is scaled here, as in the window (host/frame/scale.h), into a buffer the size of
// the canvas; the page copies the rows that changed to the canvas at its next animation frame.
//
// The session features the page offers are listed in web_host.h.
#include "host/web/web_host.h"

#include "app/editor.h"
#include "files/printable.h"
#include "files/read_file.h"
#include "host/frame/shown.h"
#include "host/input/layout.h"
#include "host/input/pointer.h"
#include "host/preview/eyedropper.h"
#include "host/preview/picture.h"
#include "host/preview/shown_picture.h"
#include "host/program_bridge.h"
#include "host/session/desk.h"
#include "host/web/page_disk.h"
#include "host/web/web_keys.h"
#include "palette/editor_entries.h"
#include "pc/machine.h"
#include "png/png_file.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The page's side (page/hue13-page.js): waiting, drawing, the pointer lock, the disk, the
// question.
// clang-format off
EM_ASYNC_JS(void, hue13_page_wait, (), { await Module.page.wait(); });
EM_ASYNC_JS(int, hue13_page_ask, (const char *title, const char *text, const char *choices,
                                  int unanswered),
            { return await Module.page.ask(UTF8ToString(title), UTF8ToString(text),
                                           UTF8ToString(choices), unanswered); });
EM_JS(void, hue13_page_blit, (const uint32_t *pixels, int width, int first, int count),
      { Module.page.blit(pixels, width, first, count); });
EM_JS(void, hue13_page_lock, (int want), { Module.page.lock(want ? true : false); });
EM_JS(void, hue13_page_idle, (), { Module.page.idle(); });
EM_JS(void, hue13_page_cycling, (int rate), { Module.page.cycling(rate); });
EM_JS(void, hue13_page_typed_value, (), { Module.page.typedValue(); });
EM_JS(void, hue13_page_copy, (const char *text), { Module.page.copy(UTF8ToString(text)); });
EM_JS(void, hue13_page_paste, (), { Module.page.paste(); });
EM_JS(void, hue13_page_saved, (const char *name, const uint8_t *bytes, int size),
      { Module.page.saved(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, hue13_page_session, (const char *title, const char *entry, const char *file,
                                 const char *more, int changed, int steady, int cycling),
      { Module.page.session(UTF8ToString(title), UTF8ToString(entry), UTF8ToString(file),
                            UTF8ToString(more), changed !== 0, steady !== 0, cycling !== 0); });
EM_JS(void, hue13_page_say, (const char *line), { Module.page.say(UTF8ToString(line)); });
EM_JS(void, hue13_page_following, (int on), { Module.page.following(on !== 0); });
EM_JS(void, hue13_page_preview, (const uint32_t *pixels, int width, int height),
      { Module.page.preview(pixels, width, height); });
// clang-format on

namespace web_host {
namespace {

// While the program works, the timer follows the page's clock every so many polls.
constexpr uint64_t kPollsPerClock = 64;

// The question as the page's dialog takes it: a line "ANSWER\tLABEL\tENTER\tESCAPE" a choice.
std::string choices_text(const session::Question &question) {
    std::string text;
    for (const session::Choice &c : question.choices) {
        text += std::to_string(c.answer) + '\t' + c.label + '\t' + (c.enter ? "1" : "0") + '\t' +
                (c.escape ? "1" : "0") + '\n';
    }
    return text;
}

class WebHost final : public pc::HostLink {
  public:
    // A picture saved (Alt+P) goes through the page's disk, which keeps and downloads it as a
    // palette saved (page_disk.h).
    WebHost() : desk_(host::program_bridge()) {}

    void on_mode_set(pc::Machine &) override { shown_ = false; }

    void on_poll(pc::Machine &machine) override {
        if (++polls_ % kPollsPerClock == 0) {
            desk_.follow_clock(machine, session::Clock::now());
        }
    }

    void on_idle(pc::Machine &machine) override {
        desk_.follow_clock(machine, session::Clock::now());
        desk_.note_wait(machine);
        desk_.serve(
            machine, [&] { refresh(machine); },
            [&] {
                hue13_page_idle();
                hue13_page_wait();
                desk_.follow_clock(machine, session::Clock::now());
                return true;
            });
    }

    // After the program ended by itself (File, Exit): true to end; false to keep editing.
    bool may_end(pc::Machine &machine) {
        const bool end = desk_.may_end(
            machine,
            [](const session::Question &q) {
                return hue13_page_ask(q.title.c_str(), q.text.c_str(), choices_text(q).c_str(),
                                      q.unanswered);
            },
            [](const session::Notice &n) { hue13_page_say(n.text.c_str()); },
            [](const std::string &line) { hue13_page_say(line.c_str()); });
        shown_ = false;
        return end;
    }

    void resize(int width, int height) {
        if (width < 1 || height < 1) {
            return;
        }
        width_ = width;
        height_ = height;
        layout_ = host_input::Layout(width, height, width, height, true);
        shown_ = false;
    }

    // The pointer at canvas pixel (x, y).
    void pointer(int x, int y) {
        if (!locked_) {
            pointer_.moved(desk_.input(), layout_, x, y);
        }
    }

    // Motion while the pointer is locked, in canvas pixels.
    void motion(int dx, int dy) {
        if (locked_) {
            pointer_.motion(desk_.input(), layout_, dx, dy);
        }
    }

    void button(uint8_t bit, bool down, int x, int y) {
        pointer_.button(desk_.input(), bit, down, locked_ ? nullptr : &layout_, x, y);
    }

    // True when the desk or the program took the key, so the page keeps it from the browser; a
    // key the desk takes reaches the PC in no way, not even port 60h.
    bool key_down(pc::Machine &machine, std::string_view code, std::string_view key, KeyMods mods,
                  bool repeat) {
        const uint8_t scan = scan_code_for(code);
        const std::optional<pc::Keystroke> stroke = keystroke_for(code, key, mods);
        const session::Answer answer =
            desk_.key_down(machine, session_key(code), session_mods(mods), repeat, scan, stroke);
        if (answer.taker == session::Answer::Taker::program) {
            return stroke.has_value() || scan != 0;
        }
        if (answer.taker == session::Answer::Taker::request && !page_has(answer.request)) {
            return false; // a device of the window's: the browser's key
        }
        if (!repeat) {
            page_request(answer);
        }
        return true;
    }

    void key_up(pc::Machine &machine, std::string_view code, KeyMods mods) {
        desk_.key_up(machine, session_mods(mods), scan_code_for(code));
    }

    void set_locked(bool locked) {
        locked_ = locked;
        pointer_.start_drag();
    }

    // A button of the page by its name: a host key's ("undo", "cycling") or a tool's line
    // ("swap"); true when the desk has it.
    bool press(std::string_view name) {
        const session::Answer answer = desk_.press(pc::machine(), name);
        page_request(answer);
        return answer.taken() || page_has(answer.request);
    }

    // The devices of the page's own a desk's answer asks for: the typed value's field and the
    // browser's clipboard (the Clipboard API, page/hue13-page.js).
    static bool page_has(session::Request request) {
        return request == session::Request::typed_value || request == session::Request::copy ||
               request == session::Request::paste;
    }
    static void page_request(const session::Answer &answer) {
        switch (answer.request) {
        case session::Request::typed_value:
            hue13_page_typed_value();
            break;
        case session::Request::copy:
            hue13_page_copy(answer.text.c_str());
            break;
        case session::Request::paste:
            hue13_page_paste();
            break;
        default:
            break;
        }
    }

    // The clipboard's text the page read for a paste (Ctrl+V).
    void paste(std::string_view text) { desk_.paste(text); }

    // The page's typed value set as the active colour; the words to show when it is no colour.
    const std::string &typed(std::string_view value) {
        static std::string words;
        words = desk_.set_typed(value).why;
        return words;
    }

    void set_hover(bool over) { hover_ = over; }

    // The eyedropper on the preview: the entry of its pixel (x, y), and how many pixels use it;
    // with `pick`, a click on that entry's grid cell (the right button for the marker).
    // Nothing off the picture.
    std::optional<std::pair<uint8_t, uint32_t>> preview_entry(int x, int y, int pick) {
        const preview::Picture *shown = picture_now();
        const std::optional<uint8_t> index =
            shown != nullptr ? preview::entry_at(*shown, x, y, shown->width, shown->height)
                             : std::nullopt;
        if (!index) {
            return std::nullopt;
        }
        if (pick != 0) {
            desk_.pick(*index, pick == 2, pointer_.held());
        }
        return std::pair{*index, desk_.session().picture()->uses()[*index]};
    }

    // A picture to show beside the editor, coloured through the registers; the reason when the
    // file is none (host/preview/picture.h).
    // `name` is the picture's file, after which a saved picture is named ("art-1.png").
    files::Outcome set_preview(std::span<const uint8_t> bytes, const std::string &name) {
        // Decoded where the page handed it over: no copy in the page's file system to collide
        // with another or to outlive a refusal.
        const std::string label = name.empty() ? std::string("picture") : name;
        preview::Picture picture;
        if (files::Outcome loaded = preview::decode_picture(bytes, label, picture); !loaded) {
            // The reason without the name: the page says whose it is.
            const std::string prefix = label + ": ";
            return loaded.why.starts_with(prefix) ? loaded.why.substr(prefix.size()) : loaded.why;
        }
        const std::filesystem::path named = std::filesystem::path(name).filename();
        desk_.session().show_picture(std::move(picture), named.empty() ? "picture.png" : named);
        preview_.forget();
        return {};
    }

    // A truecolour picture being quantised on the page (page/hue13-quantise.mjs): how far it is,
    // for the status line (`percent` < 0: it stopped), until its colours and pixels arrive.
    void quantising(const std::string &name, int percent) {
        if (percent < 0) {
            desk_.quantised();
        } else {
            desk_.quantising(name, percent);
        }
    }
    void put_quantised(session::QuantisedPicture quantised, std::string note) {
        desk_.put_quantised(std::move(quantised), std::move(note));
    }

  private:
    // Everything the page shows, as it is now.
    void refresh(const pc::Machine &machine) {
        say_desk_lines();
        update_pointer_lock(machine);
        desk_.tick(session::Clock::now());
        update_view(machine);
        show(machine);
        show_preview();
        update_session(machine);
    }

    void say_desk_lines() {
        for (const std::string &line : desk_.take_lines()) {
            hue13_page_say(line.c_str());
        }
    }

    // The desk's view of the colours (cycling, the preview's entries alone); the page's timer
    // wakes the host at cycling's pace.
    void update_view(const pc::Machine &machine) {
        view_ = desk_.view(machine);
        const int rate = desk_.cycling().on() ? desk_.cycling().rate() : 0;
        if (rate != told_rate_) {
            told_rate_ = rate;
            hue13_page_cycling(rate);
        }
    }

    std::span<const uint8_t, pc::kDacBytes> colours(const pc::Machine &machine) const {
        if (view_) {
            return *view_;
        }
        return machine.dac().registers();
    }

    // Display memory through the DAC with the driver's arrow on top, scaled; only what changed
    // is converted and handed to the page.
    void show(const pc::Machine &machine) {
        if (width_ <= 0) {
            return;
        }
        if (desk_.steady() != shown_steady_) {
            shown_steady_ = desk_.steady();
            shown_ = false; // every pixel may look different now
        }
        frame_.take(machine, colours(machine));
        // A new canvas (a resize, a mode set) is drawn whole; the page takes whole rows.
        for (const frame::Area &a :
             frame_.convert(width_, height_, !shown_, desk_.steady(), desk_.active())) {
            hue13_page_blit(frame_.scaled().data(), width_, a.y, a.h);
        }
        shown_ = true;
    }

    // The preview in the colours shown, when they or its pixels changed since it was shown.
    void show_preview() {
        const preview::Picture *shown = picture_now();
        if (shown == nullptr) {
            return;
        }
        if (preview_.update(*shown, desk_.session().picture_changes(), colours(pc::machine()))) {
            hue13_page_preview(preview_.pixels().data(), shown->width, shown->height);
        }
    }

    // The picture beside the editor as it now is, its pixels where the palette's tools moved
    // them; nullptr without one.
    const preview::Picture *picture_now() const {
        const preview::FollowingPicture *picture = desk_.session().picture();
        return picture != nullptr ? &picture->now() : nullptr;
    }

    // The title, the status line, the unsaved mark and the buttons' pressed states, to the page
    // when they changed.
    void update_session(const pc::Machine &machine) {
        const session::Looks now = desk_.looks(machine, desk_.status(machine, hover_ || locked_));
        if (now == shown_session_) {
            return;
        }
        if (!shown_session_ || shown_session_->following != now.following) {
            hue13_page_following(now.following ? 1 : 0);
        }
        shown_session_ = now;
        const session::StatusWords words = session::status_words(now.status);
        std::string more = words.picture;
        if (!words.cycling.empty()) {
            more += (more.empty() ? "" : "  ") + words.cycling;
        }
        hue13_page_session(now.title.c_str(),
                           (words.note.empty() ? words.entry : words.note).c_str(),
                           words.file.c_str(), more.c_str(), now.changed ? 1 : 0,
                           now.steady ? 1 : 0, now.cycling ? 1 : 0);
    }

    // The pointer is locked to the canvas during a drag (InputQueue::holds_pointer).
    void update_pointer_lock(const pc::Machine &machine) {
        const bool want = desk_.input().holds_pointer(machine, pointer_.held(), want_lock_);
        if (want == want_lock_) {
            return;
        }
        want_lock_ = want;
        hue13_page_lock(want ? 1 : 0);
    }

    session::Desk desk_;
    host_input::Pointer pointer_; // the buttons held, a drag's mickeys
    host_input::Layout layout_;
    frame::Shown frame_{frame::Order::canvas}; // the canvas's picture (host/frame/shown.h)
    int width_ = 0, height_ = 0;               // the canvas's size
    bool shown_ = false;
    bool shown_steady_ = false; // whether what is shown is in steady screen colours
    bool locked_ = false;
    bool want_lock_ = false;
    bool hover_ = false;                          // the pointer over the canvas
    std::optional<session::Looks> shown_session_; // what the page shows, as told last
    std::optional<pc::Registers> view_;
    int told_rate_ = 0;
    preview::ShownPicture preview_{preview::ShownPicture::Order::canvas}; // as the page shows it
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
        });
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
// Over unsaved changes File, Exit asks the one question first; Keep editing starts it again.
EMSCRIPTEN_KEEPALIVE int hue13_start() {
    web_host::start_process();
    web_host::page_disk();
    pc::machine().power_on();
    bool ended = false;
    while ((ended = pc::run_program(web_host::host(), program_main)) &&
           !web_host::host().may_end(pc::machine())) {
        // Keep editing: the editor starts again on the same colours.
    }
    return ended ? 1 : 0;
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

// `mods`: 1 Shift, 2 Ctrl, 4 Alt, 8 Num Lock, 16 Caps Lock. 1 when the editor took the key.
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

// A button of the page by name: a host key's ("undo", "redo", "save", "cycling") or a colour
// tool's line ("swap", "sort hue"); 1 when the editor has it.
EMSCRIPTEN_KEEPALIVE int hue13_press(const char *name) {
    return web_host::host().press(name) ? 1 : 0;
}

// The page's typed value ("#FF8000", "63 32 0") for the active colour: "" when it is queued, else
// the words saying why it is no colour.
EMSCRIPTEN_KEEPALIVE const char *hue13_typed_value(const char *value) {
    return web_host::host().typed(value).c_str();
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

// The clipboard's text the page read for Ctrl+V (the Clipboard API): one colour or hex lines.
EMSCRIPTEN_KEEPALIVE void hue13_paste(const char *text) {
    web_host::host().paste(text);
}

} // extern "C"
