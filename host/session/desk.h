// host/session/desk.h — the one session desk: everything a host does between a person's steps.
//
// A host only maps its devices, draws, and answers device requests (full screen, a screenshot,
// the status line's band, the close question's box). Everything else that happens around the
// program is decided here, once, for the window, the page and the script runner alike:
//
//   - the person's input steps, queued until the program waits (host/input/input_queue.h), and
//     the recorder that writes each delivered step and each command as its script line;
//   - the commands of the one table (commands.h: the colour tools, undo, redo, save), applied
//     where they stand among the person's steps while the program waits in its main loop, one
//     undo step each, each recorded once, here;
//   - what every host key and tool key means (host_keys.h, colour_tool_keys.h), and which keys
//     the desk takes so that they never reach the PC;
//   - colour cycling's state and rate, and the colours a host shows for it;
//   - the eyedropper's click on a grid cell (editor_screen.h's places);
//   - the typed value's field, its parsing and its words;
//   - the title's and the status line's words (session.h, status_text.h), and the close question
//     (close_question.h).
//
// The desk is built once with the program's bridge (app/host_palette.h and the program's save).
//
// How to add to it:
//   - A command (a step that changes the palette or its file): its name and kind in commands.cpp
//     and what it does in Desk::run; scripts, the recorder and press() reach it by name at once.
//     Give it a key in host_keys.cpp (its HostKey and its case in Desk::key) or a button.
//   - A host key that is no command (a switch, a view): its HostKey and line in host_keys.cpp and
//     its case in Desk::key; a key that needs the host's own device is a Request the host answers.
//   - Something a host shows (a mark, a word on the status line): a reader here, which each host
//     draws in its own way; list it in the host's header.
#pragma once

#include "files/outcome.h"
#include "host/input/band.h"
#include "host/input/input_queue.h"
#include "host/input/recorder.h"
#include "host/session/colour_tool_keys.h"
#include "host/session/commands.h"
#include "host/session/cycling.h"
#include "host/session/dos_keys.h"
#include "host/session/host_keys.h"
#include "host/session/keeping.h"
#include "host/session/open_file.h"
#include "host/session/quantised_picture.h"
#include "host/session/recent_pick.h"
#include "host/session/session.h"

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {
class Machine;
}

namespace session {

// What the desk asks of the program: the functions app/host_palette.h offers, and its save. A
// part left empty takes what needs it away (no undo and no tools without set_palette and
// selection; no Ctrl+S and no saving question without save; Exit ends whatever the answer
// without start_afresh).
struct Bridge {
    // Sets the working palette and the colour registers together, and redraws the readout.
    std::function<void(const uint8_t *)> set_palette;
    // Reads the active colour and the range marker.
    std::function<void(uint8_t *active, uint8_t *marker)> selection;
    // Writes the 768 bytes to a palette file as Save as... does; why not, when it failed.
    std::function<files::Outcome(const std::filesystem::path &, std::span<const uint8_t, 768>)>
        save;
    // Puts the program's state back as at its first start (Keep editing after File, Exit).
    std::function<void()> start_afresh;
    // Where to click for the menu item `item` (app/host_menu.h); false when no menu holds it.
    std::function<bool(const char *item, MenuPoints &points)> menu_item{};

    bool reaches_palette() const { return set_palette && selection; }
};

// A device of the host's own that a key asks for; the host does it when it has one. The typed
// value's field is one: the window opens the desk's own (open_field), the page focuses its input.
// The clipboard is another: `copy` puts the answer's text on it, `paste` reads it and hands it to
// paste(). `open_picture` shows the picture the answer's text names beside the editor.
enum class Request {
    none,
    fullscreen,
    screenshot,
    status_line,
    close,
    typed_value,
    copy,
    paste,
    open_picture
};

// What a key or a button came to.
struct Answer {
    enum class Taker {
        program, // none of the desk's: the host maps it for the program
        desk,    // the desk took it; it never reaches the PC
        request, // the host's own device (`request`); a host without it gives the key back
    };
    Taker taker = Taker::program;
    Request request = Request::none;
    std::string text{}; // copy: the clipboard's new text; open_picture: the picture's file

    bool taken() const { return taker == Taker::desk; }
};

// What running a command came to.
enum class Ran {
    changed,     // the palette (or its file) changed: one undo step, recorded
    unchanged,   // nothing to do (a swap of an entry with itself, undo with nothing to undo)
    not_waiting, // the program is not waiting in its main loop (a dialog, a drag): nothing done
    refused,     // the bridge cannot do it (no palette to reach, no save)
};

using Clock = std::chrono::steady_clock;

// What a host shows around the picture, as it is now; each host draws it in its own way.
struct Looks {
    std::string title;
    StatusInfo status;    // the status line's facts (Desk::status)
    bool changed = false; // the unsaved mark
    bool steady = false;  // steady screens, `active` the colour of the editor's swatch
    uint8_t active = 0;
    bool cycling = false;             // colour cycling runs
    bool following = false;           // a picture beside the editor follows the palette's entries
    std::optional<std::string> field; // the typed value, while its field is open
    bool operator==(const Looks &) const = default;

    // The status line `columns` characters wide: the typed value's field while it is open, else
    // the status line's words, a long note's first row in the strip's place (status_text.h).
    StatusLines status_lines(int columns) const;
};

class Desk {
  public:
    // The longest typed value ("63 63 63" with blanks to spare).
    static constexpr std::size_t kFieldLength = 16;

    // `start_file`: the palette file the colours started in (a PALETTE on the command line).
    explicit Desk(Bridge bridge, std::filesystem::path start_file = {});
    Desk(const Desk &) = delete;
    Desk &operator=(const Desk &) = delete;

    // --- the person's steps, as a host maps them ---

    // Moves, motions, buttons and keys for the program, in order.
    host_input::InputQueue &input() { return queue_; }
    const host_input::InputQueue &input() const { return queue_; }
    // Writes what the person did as a script (host_input::Recorder::open).
    files::Outcome record_to(const std::filesystem::path &file, const std::string &arguments);
    // The person ended the session (the window closed): the recording's last line.
    void record_quit();
    // Puts the recording in place.
    files::Outcome end_recording();

    // A key pressed, named as the keyboard's layout names it, before the host maps it for the
    // program: the desk's own keys (host_keys.h, the colour tools' keys, the typed value's field
    // while it is open) are taken here and never reach the PC. `repeat`: a typematic repeat.
    Answer key(const pc::Machine &machine, Key key, Mods mods, bool repeat);
    // The same for a host that maps a key's press onto the PC (the window, the page): the BIOS's
    // shift flags follow `mods`; a key the desk takes (or a host's device's) reaches the PC in no
    // way, not even port 60h, nor does its release; any other is the program's: its scan code
    // `scan` at port 60h and `stroke` (what it types as DOS delivers it, none for a key whose
    // text comes as text input) queued. Port 60h is as the last key the program got left it
    // each time a step is delivered.
    Answer key_down(pc::Machine &machine, Key key, Mods mods, bool repeat, uint8_t scan,
                    std::optional<pc::Keystroke> stroke);
    void key_up(pc::Machine &machine, Mods mods, uint8_t scan);
    // Text input after key_down, for a host whose keys type their text apart (the window): the
    // text of a key the desk took, or of one held with Ctrl or the left Alt, is no one's (so
    // Ctrl+1 or Alt+A types no "1" or "a"); text while the field is open is the field's (text());
    // any other is the program's, each character in the PC's code page (host/text/cp437.h, others
    // dropped) with the scan code of the key last pressed.
    void text_input(std::string_view utf8);
    // Text typed while the field is open goes to the field (true); else it is the program's.
    bool text(std::string_view utf8);
    // A button or menu item of a host, by the name a host key or a tool has ("undo", "cycling",
    // "typed-value", "sort hue", "save").
    Answer press(const pc::Machine &machine, std::string_view name);
    // A press on a host's band under the picture (host/input/band.h): a strip button's press()
    // (tool_strip.h), or, on the status line's #RRGGBB (`line` the text the line shows), the
    // typed value's field; nothing else there does anything, and none of it reaches the PC.
    Answer band_press(const pc::Machine &machine, const host_input::BandPoint &point,
                      std::string_view line);
    // The eyedropper: a click on the grid cell of `entry` (the right button for the range
    // marker), queued as a person's click is, `held` being the buttons held now.
    void pick(uint8_t entry, bool marker, uint8_t held);

    // --- files and colours from outside the editor ---

    // A file dropped on the host or picked from the recent files (open_file.h): a palette is
    // loaded through the editor's own Load at the program's next wait in its main loop (the desk
    // takes it); a picture is the host's to open (Request::open_picture).
    Answer open_file(const std::filesystem::path &file);
    // The recent files, newest first, for Ctrl+O (the window's settings); without them the key
    // is not the desk's.
    void set_recent_files(std::function<std::vector<std::filesystem::path>()> recent) {
        recent_files_ = std::move(recent);
    }
    // The clipboard's text a host read for Request::paste (clipboard_text.h): one colour becomes
    // the active colour as a typed value does, hex lines the colours from the active entry on;
    // one undo step, queued. Why not goes on the status line.
    void paste(std::string_view text);

    // --- the program's side ---

    // The program waits for input (pc::HostLink::on_idle): notes the palette's state, the file
    // read or written and the reason of a Load or Save that failed since the last wait; tells the
    // disk the picture shown (session.h).
    void note_wait(pc::Machine &machine);
    // Hands the program what is next: runs the desk's commands at the front of the queue, then
    // delivers the next input step.
    enum class Delivered {
        step,    // the program has something new: a step, or a palette it did not make
        ran,     // commands ran that left the program nothing new (a save): show, then go on
        nothing, // nothing is queued: wait for the person
    };
    Delivered deliver(pc::Machine &machine);
    // The program waits (pc::HostLink::on_idle): hands it what is next, each time after `show`
    // (what the desk's steps did is shown, a save's mark among it), and while nothing is queued
    // waits for the person through `wait`, which false ends the wait for now.
    void serve(pc::Machine &machine, const std::function<void()> &show,
               const std::function<bool()> &wait);
    // The PC's timer follows the host's clock: it runs on by the time since the last call (since
    // the desk was made, the first time); never back.
    void follow_clock(pc::Machine &machine, Clock::time_point now);
    // How long a host's wait for the person may block, at most `at_most` milliseconds from
    // `now`: until `due` (a picture held back) or cycling's next step.
    int wait_ms(std::optional<Clock::time_point> due, Clock::time_point now, int at_most) const;
    // Runs `command` now, as a queued one runs at its turn; recorded when it changed something.
    Ran run(pc::Machine &machine, const Command &command);
    // A command queued in its place among the person's steps.
    void queue(Command command);

    // --- what a host shows ---

    std::string title(const pc::Machine &machine) const;
    bool changed(const pc::Machine &machine) const;
    // What a host shows now, the status line's facts `status` (status()) among it.
    Looks looks(const pc::Machine &machine, StatusInfo status) const;
    // The status line's facts; `pointer_over`: the pointer is over the picture.
    StatusInfo status(const pc::Machine &machine, bool pointer_over);
    // The same for a host with a band of its own under the picture (the window's tool strip and
    // status line): over the band the line keeps the entry last pointed at in the picture (whose
    // #RRGGBB a click opens the typed value on), and over a strip button, `button` (its name), it
    // names that button (describe()).
    enum class Pointer { outside, picture, band };
    StatusInfo status(const pc::Machine &machine, Pointer where, std::string_view button = {});
    // The same, told where the pointer is: in the host's window, over the picture unless `point`
    // is in the band (host/input/band.h); in a drag, over the picture wherever it is; else
    // outside.
    StatusInfo status(const pc::Machine &machine, bool in_window, bool drag,
                      const host_input::BandPoint &point);
    // A truecolour preview being quantised (host/preview/quantising.h): until quantised(), the
    // status line says how far it is ("quantising art.png 42%") in the note's place.
    void quantising(const std::string &file, int percent) {
        quantising_ = quantising_note(file, percent);
    }
    void quantised() { quantising_.clear(); }
    // A picture quantised while the editor runs (quantised_picture.h): shown and its colours set
    // as one undo step at the program's next wait in its main loop, ahead of the steps queued,
    // the status line then telling `note`. It ends quantising().
    void put_quantised(QuantisedPicture quantised, std::string note);
    // A host's button for `name` (a tool's line or a host key's name) in the status line's words
    // while the pointer is over it: its name, its key and what it acts on now ("sort lightness
    // (Alt+L) on entries 16..31"), or what it does.
    std::string describe(std::string_view name) const;
    bool steady() const { return session_.steady(); }
    // The editor's active colour when it last waited in its main loop (the swatch's).
    uint8_t active() const { return active_; }

    // The colours to show in place of the registers (cycling's view, the picture's entries or
    // the active colour's light ramp alone with the others black), or nothing: the registers as
    // they are.
    std::optional<pc::Registers> view(const pc::Machine &machine) const;
    // What a run starts with, kept from an earlier one (keeping.h): steady screens, and cycling's
    // pace (0: its own).
    void start_with(const Kept &kept);
    // Colour cycling: on or off, its pace (a host may start it at a pace kept from before).
    Cycling &cycling() { return cycling_; }
    const Cycling &cycling() const { return cycling_; }
    // Cycling's view steps on to `now`; true when it moved.
    bool tick(Clock::time_point now) { return cycling_.advance(now); }
    // When cycling's next step is due; nothing while it is off.
    std::optional<Clock::time_point> next_tick() const;
    bool showing_used() const { return showing_used_; }
    bool showing_ramp() const { return showing_ramp_; }

    // The typed value's field in the status line, for a host that draws it there; while it is
    // open every key is its (Enter sets the value, Esc leaves), and text() fills it.
    void open_field();
    // The typed value while its field is open, and what the desk has to say about it.
    const std::optional<std::string> &field() const { return field_; }
    const std::string &field_message() const { return field_message_; }
    // A typed value set as the active colour ("#FF8000", "63 32 0"), queued; why not when it
    // reads as no colour (the field then stays open).
    files::Outcome set_typed(std::string_view value);

    // --- closing ---

    // The close button, Alt+F4: whether to stop now, asking first over unsaved changes.
    bool may_close(const pc::Machine &machine, const Ask &ask, const Tell &tell,
                   const std::function<void(const std::string &)> &say);
    // The program ended by itself (File, Exit): true to end; false to keep editing, for which
    // the program's state and the colours are made ready to start again.
    bool may_end(pc::Machine &machine, const Ask &ask, const Tell &tell,
                 const std::function<void(const std::string &)> &say);
    // Whether a File, Exit now would ask (the colours of the last wait are in no file).
    bool unsaved_at_last_wait() const { return session_.unsaved_at_last_wait(); }

    // What the desk has to say on standard error since it was last asked (a Save's or Load's
    // failure, a save done), for a host with no status line of its own; one line each.
    std::vector<std::string> take_lines();

    Session &session() { return session_; }
    const Session &session() const { return session_; }
    const Bridge &bridge() const { return bridge_; }

  private:
    Delivered deliver_next(pc::Machine &machine);
    Answer host_key(const pc::Machine &machine, HostKey key, bool repeat);
    Answer clipboard_key(const pc::Machine &machine, HostKey key);
    Ran put_pasted(const pc::Machine &machine, const Command &command);
    Ran load_through_menu(const pc::Machine &machine, const Command &command);
    Answer field_key(Key key);
    void say(std::string line);
    palconv::Ends ends() const;

    Bridge bridge_;
    Session session_;
    host_input::InputQueue queue_;
    host_input::Recorder recorder_;
    std::map<uint64_t, Command> queued_; // the commands in the queue, by token
    uint64_t next_token_ = 1;
    uint8_t active_ = 0;
    uint64_t failures_seen_ = 0; // the disk's serial of the failure last told
    std::vector<std::string> lines_;
    Clock::time_point clock_ = Clock::now(); // as the PC's timer last followed it
    std::optional<uint8_t> port60_;          // as the keys a host mapped left it (key_down, key_up)
    std::bitset<256> taken_;                 // the keys held down that the desk or the host took
    uint8_t last_scan_ = 0;                  // the program's key pressed last
    bool drop_text_ = false;                 // the text of the key just pressed is no one's

    std::optional<StatusEntry> last_entry_; // the entry last pointed at in the picture
    std::optional<std::string> field_;
    RecentPick recent_;
    std::function<std::vector<std::filesystem::path>()> recent_files_;
    std::string field_message_;

    Cycling cycling_;
    bool showing_used_ = false;
    bool showing_ramp_ = false; // Ctrl+F8: the active colour's light ramp alone
    std::string quantising_;    // the status line's words while a preview is quantised
    std::optional<QuantisedPicture> quantised_; // a quantised picture waiting for the main loop
    std::string quantised_note_;
};

} // namespace session
