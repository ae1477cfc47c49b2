// host/session/desk.cpp — the one session desk.
#include "host/session/desk.h"

#include "host/session/editor_screen.h"
#include "host/session/light_ramp.h"
#include "host/session/tool_strip.h"
#include "host/text/cp437.h"
#include "pc/machine.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace session {
namespace {

// The words of a typed value that reads as no colour.
constexpr const char *kNotAColour =
    "Not a colour: type #RRGGBB, or red, green and blue 0..63 with blanks between";

// The host keys' words for a host's buttons (describe()); the tools have their summaries. A
// strip button's words, with its name and key before them, fit the window's status line in one
// row at its narrowest (52 columns), so that the strip they describe stays in view
// (status_text.h).
struct KeyWords {
    HostKey key;
    std::string_view does;
};
// describe() searches these by key. The typed value and the cycling keys are not here, because
// their words carry the entries or the pace of the moment.
constexpr KeyWords kKeyWords[] = {
    {HostKey::Undo, "undo the last palette change"},
    {HostKey::Redo, "redo the change undone last"},
    {HostKey::Save, "save the palette to its file again"},
    {HostKey::SteadyScreens, "the editor's screens in steady colours, on and off"},
    {HostKey::UsedEntries, "the entries the picture uses alone in colour, and back"},
    {HostKey::LightRamp, "the active colour's light ramp alone in colour, and back"},
    {HostKey::Follow, "pixels follow their entries, or stay"},
    {HostKey::SavePicture, "save the picture as it now is, beside its file"},
    {HostKey::MoveRange, "move the range to start at the entry under the pointer"},
    {HostKey::CopyRange, "copy the range to start at the entry under the pointer"},
};

std::string entries_words(palconv::Ends ends) {
    if (ends.low() == ends.high()) {
        return "entry " + std::to_string(ends.low());
    }
    return "entries " + std::to_string(ends.low()) + ".." + std::to_string(ends.high());
}

} // namespace

Desk::Desk(Bridge bridge, std::filesystem::path start_file)
    : bridge_(std::move(bridge)), session_(std::move(start_file)) {}

files::Outcome Desk::record_to(const std::filesystem::path &file, const std::string &arguments) {
    return recorder_.open(file, arguments);
}

void Desk::record_quit() {
    recorder_.quit();
}

files::Outcome Desk::end_recording() {
    return recorder_.close();
}

// --- keys and buttons ---

Answer Desk::key(const pc::Machine &machine, Key key, Mods mods, bool repeat) {
    // The order of these tests is the order of claims: an open field gets every key, then an open
    // list of recent files, then the tools, then the host keys. What none of them takes is left
    // for the program.
    if (field_) {
        return field_key(key);
    }
    if (recent_.is_open()) {
        // The list gives a file only when a key picks one; its other keys are still the desk's and
        // go no further.
        if (const std::optional<std::filesystem::path> file = recent_.key(key)) {
            return open_file(*file);
        }
        return {Answer::Taker::desk};
    }
    if (const ToolButton *tool = tool_button_for(key, mods)) {
        // A tool's key is taken even when the palette cannot be reached, so the program does not
        // see it as a key of its own.
        if (bridge_.reaches_palette()) {
            queue(button_command(*tool));
        }
        return {Answer::Taker::desk};
    }
    if (const HostKey host = host_key_for(key, mods); host != HostKey::None) {
        return host_key(machine, host, repeat);
    }
    return {};
}

Answer Desk::key_down(pc::Machine &machine, Key key, Mods mods, bool repeat, uint8_t scan,
                      std::optional<pc::Keystroke> stroke) {
    // Set before the key is judged, so the program's shift state is right for keys the desk takes
    // as well.
    machine.keyboard().set_shift_flags(shift_flags(mods));
    // Noted before key() runs, since that call may open or close the field.
    const bool field_open = field_.has_value();
    const Answer answer = this->key(machine, key, mods, repeat);
    if (answer.taker != Answer::Taker::program) {
        // Remembered by scan code, so that key_up holds back the release of a key whose press the
        // program never saw.
        taken_.set(scan);
        // The field's text comes as text input; every other key the desk takes types none.
        drop_text_ = !field_open || !field_;
        return answer;
    }
    // The same key may have been taken at an earlier press; now its release must reach the
    // program.
    taken_.reset(scan);
    // Text arrives without a scan code, so text_input pairs its characters with this one.
    last_scan_ = scan;
    drop_text_ = !types_text(mods);
    // Kept as well as set, because deliver() puts it on the port again after each step.
    port60_ = scan;
    machine.keyboard().set_port60(scan);
    if (stroke) {
        // Queued and not handed over at once, so that it keeps its place among the clicks and
        // commands already waiting.
        queue_.push(host_input::InputStep::typed(*stroke, repeat));
    }
    return answer;
}

void Desk::key_up(pc::Machine &machine, Mods mods, uint8_t scan) {
    machine.keyboard().set_shift_flags(shift_flags(mods));
    if (scan != 0 && !taken_.test(scan)) {
        // A release is the scan code with its top bit set: 1E pressed is 9E released, both in hex.
        port60_ = static_cast<uint8_t>(scan | 0x80);
        machine.keyboard().set_port60(*port60_);
    }
    taken_.reset(scan);
}

void Desk::text_input(std::string_view utf8) {
    // The flag covers one text event and is cleared by it. When it was set, the text reaches
    // neither the field nor the program.
    if (std::exchange(drop_text_, false) || text(utf8)) {
        return;
    }
    for (const uint8_t c : text::cp437_text(utf8)) {
        queue_.push(host_input::InputStep::typed(pc::Keystroke{last_scan_, c}));
    }
}

Answer Desk::host_key(const pc::Machine &machine, HostKey key, bool repeat) {
    // A few keys act again while held; the rest act at the first press, or holding an on and off
    // key would flicker.
    if (repeat && !host_key_repeats(key)) {
        // Held down: done once; the key is still the desk's, or the host's device's.
        switch (key) {
        case HostKey::Fullscreen:
        case HostKey::Screenshot:
        case HostKey::StatusLine:
        case HostKey::Close:
        case HostKey::TypedValue:
            // The taker is the same as at the first press, but nothing is asked for a second time.
            return {Answer::Taker::request, Request::none};
        default:
            return {Answer::Taker::desk};
        }
    }
    // A case that breaks out falls to the end, where the desk takes the key, whether or not the
    // host's bridge let it do anything.
    switch (key) {
    case HostKey::None:
        return {};
    case HostKey::Fullscreen:
        return {Answer::Taker::request, Request::fullscreen};
    case HostKey::Screenshot:
        return {Answer::Taker::request, Request::screenshot};
    case HostKey::StatusLine:
        return {Answer::Taker::request, Request::status_line};
    case HostKey::Close:
        return {Answer::Taker::request, Request::close};
    case HostKey::Undo:
        if (bridge_.set_palette) {
            queue(command_of("undo"));
        }
        break;
    case HostKey::Redo:
        if (bridge_.set_palette) {
            queue(command_of("redo"));
        }
        break;
    case HostKey::Save:
        if (bridge_.save) {
            queue(command_of("save"));
        }
        break;
    case HostKey::SteadyScreens:
        // Done at once and not queued: this changes how the screens are shown, not the palette, so
        // it need not wait for the main loop.
        session_.set_steady(!session_.steady());
        break;
    case HostKey::TypedValue:
        if (!bridge_.reaches_palette()) {
            break;
        }
        return {Answer::Taker::request, Request::typed_value};
    case HostKey::Cycling:
    case HostKey::CycleSlower:
    case HostKey::CycleFaster:
        // Without a way to read the selection, cycling cannot be turned on, though its pace still
        // changes.
        cycling_.press(key, static_cast<bool>(bridge_.selection));
        break;
    case HostKey::LightRamp:
        showing_ramp_ = !showing_ramp_;
        if (showing_ramp_) {
            // The note is made only on turning the ramp on; note_wait renews it as the active
            // colour changes.
            session_.note_light_ramp(machine, active_);
        }
        break;
    case HostKey::UsedEntries:
        // Without a picture this stays off, as there are no used entries to show.
        showing_used_ = !showing_used_ && session_.picture() != nullptr;
        if (showing_used_) {
            session_.tell(session_.note_entries(machine));
        }
        break;
    case HostKey::Follow:
        if (session_.picture() != nullptr) {
            queue(command_of("follow"));
        }
        break;
    case HostKey::SavePicture:
        if (session_.picture() != nullptr) {
            queue(command_of("save-picture"));
        }
        break;
    case HostKey::MoveRange:
    case HostKey::CopyRange:
        if (bridge_.reaches_palette()) {
            queue(command_of(key == HostKey::CopyRange ? "copy-range-here" : "move-range-here"));
        }
        break;
    case HostKey::Copy:
    case HostKey::CopyLines:
    case HostKey::Paste:
        return clipboard_key(machine, key);
    case HostKey::Recent:
        if (!recent_files_) {
            // A host that keeps no recent files does not claim the key.
            return {};
        }
        if (!recent_.open(recent_files_())) {
            session_.tell("no recent files yet");
        }
        break;
    }
    return {Answer::Taker::desk};
}

Answer Desk::press(const pc::Machine &machine, std::string_view name) {
    // Host key names are tried first, so a name such as undo that both tables may hold goes by the
    // key's own checks.
    if (const HostKey key = host_key_named(name); key != HostKey::None) {
        return host_key(machine, key, false);
    }
    std::string error;
    if (std::optional<Command> command = parse_command(name, error)) {
        // Save needs no reach into the palette, so it is queued regardless, and run() refuses it
        // where the host cannot save. The other commands are dropped, yet the press still counts
        // as taken.
        if (bridge_.reaches_palette() || command->kind == CommandKind::save) {
            queue(std::move(*command));
        }
        return {Answer::Taker::desk};
    }
    return {};
}

Answer Desk::band_press(const pc::Machine &machine, const host_input::BandPoint &point,
                        std::string_view line) {
    // A strip button wins over anything else at the point.
    if (const std::string_view button = strip_name_at(point); !button.empty()) {
        return press(machine, button);
    }
    // A click on the colour code in the status line opens the typed value. With a field already
    // open it does nothing, so what has been typed is kept.
    if (point.row == host_input::BandPoint::Row::status && !field_ &&
        colour_code_at(line, point.column)) {
        open_field();
    }
    return {Answer::Taker::desk};
}

void Desk::pick(uint8_t entry, bool marker, uint8_t held) {
    using namespace editor_screen;
    const uint8_t bit = marker ? pc::kRightButton : pc::kLeftButton;
    const int column = entry % kCells;
    const int row = entry / kCells;
    // The pointer goes to the middle of the entry's cell first, since the press that follows acts
    // wherever the pointer is.
    queue_.push(host_input::InputStep::move(kGridLeft + kCell * column + kCell / 2,
                                            kGridTop + kCell * row + kCell / 2));
    // The button goes down and then up again, with the buttons in `held` kept down through both
    // steps.
    queue_.push(host_input::InputStep::held(static_cast<uint8_t>(held | bit)));
    queue_.push(host_input::InputStep::held(held));
}

// --- the typed value ---

void Desk::open_field() {
    if (bridge_.reaches_palette()) {
        // An empty string is an open field, and no value is a closed one.
        field_ = std::string();
        field_message_.clear();
    }
}

Answer Desk::field_key(Key key) {
    // Only called with the field open: the cases below read it without a test.
    switch (key) {
    case Key::Escape:
        field_.reset();
        field_message_.clear();
        break;
    case Key::Enter:
    case Key::KeypadEnter:
        // A value that reads as no colour leaves the field open with its text, so it can be
        // corrected, and set_typed has left the message to show.
        if (set_typed(*field_)) {
            field_.reset();
        }
        break;
    case Key::Backspace:
        if (!field_->empty()) {
            // One byte is one character here, because text() lets in nothing but plain ASCII.
            field_->pop_back();
        }
        field_message_.clear();
        break;
    default:
        break; // its text comes as text
    }
    return {Answer::Taker::desk}; // while the field is open, every key is the field's
}

bool Desk::text(std::string_view utf8) {
    if (!field_) {
        // False tells text_input that the text is still the program's.
        return false;
    }
    for (const char c : utf8) {
        // Printable ASCII only: the bytes of any other UTF-8 character fall outside these bounds,
        // and what goes past kFieldLength is dropped.
        if (c >= ' ' && c <= '~' && field_->size() < kFieldLength) {
            field_->push_back(c);
        }
    }
    field_message_.clear();
    return true;
}

files::Outcome Desk::set_typed(std::string_view value) {
    std::string error;
    // The value is read as the argument of the `set` tool, so "63 0 0" typed here is the same step
    // as the script line "set 63 0 0".
    std::optional<Command> command = parse_command("set " + std::string(value), error);
    if (!command || command->tool.tool == nullptr || !bridge_.reaches_palette()) {
        field_message_ = kNotAColour;
        return field_message_;
    }
    field_message_.clear();
    // Success means the value was understood and queued. The colour changes when run() gets to it.
    queue(std::move(*command));
    return {};
}

// --- commands ---

void Desk::queue(Command command) {
    // The queue carries only this number; the command waits in queued_ under it until deliver_next
    // picks it up. That keeps a command in its place between the clicks and keys around it.
    const uint64_t token = next_token_++;
    queued_.emplace(token, std::move(command));
    queue_.push(host_input::InputStep::host(token));
}

palconv::Ends Desk::ends() const {
    palconv::Ends ends;
    // A host that cannot read the selection leaves both ends at their starting value.
    if (bridge_.selection) {
        bridge_.selection(&ends.active, &ends.marker);
    }
    if (!session_.marked()) {
        ends.marker = ends.active; // nothing marked yet: the active colour alone
    }
    return ends;
}

Ran Desk::run(pc::Machine &machine, const Command &command) {
    // In a dialog or a drag nothing is done, and the command is not kept for later.
    if (!machine.waits_on_pointer_alone()) {
        return Ran::not_waiting;
    }
    bool changed = false;
    // The line to record starts as the command's own. Steps whose effect hangs on the moment
    // replace it below with what they came to, so that a replay needs no pointer or earlier state.
    std::string recorded = command.line;
    switch (command.kind) {
    case CommandKind::tool:
    case CommandKind::range_here: {
        if (!bridge_.reaches_palette()) {
            return Ran::refused;
        }
        palconv::ToolCall call = command.tool;
        if (command.kind == CommandKind::range_here) {
            // The pointer is read now, when the step runs, and not when the key was pressed;
            // clicks and moves queued before it have had their effect.
            const std::optional<palconv::ToolCall> here = range_to_pointer(machine, command.copy);
            if (!here) {
                return Ran::unchanged; // the pointer is on no cell
            }
            call = *here;
            recorded = palconv::tool_line(call);
        }
        // This is what a command_of line that names nothing ends up as.
        if (call.tool == nullptr) {
            return Ran::refused;
        }
        // `set` types the active colour whatever is marked: a range is no concern of it.
        if (!session_.marked() && call.tool->needs != palconv::Needs::colour) {
            // Only a hint: the tool still runs, on the active entry alone, since ends() puts both
            // ends there while nothing is marked.
            session_.tell(std::string(call.tool->name) + ": entry " +
                          std::to_string(ends().active) +
                          " alone (a right click on another entry marks a range)");
        }
        changed = apply_tool(session_, machine, call, ends(), bridge_.set_palette) ==
                  ToolOutcome::changed;
        break;
    }
    case CommandKind::follow: {
        if (session_.picture() == nullptr) {
            return Ran::refused;
        }
        // A command that says on or off is obeyed; one that says neither turns the current state
        // round.
        const bool on = command.on.value_or(!session_.following());
        session_.set_following(on);
        // Recorded as the state reached, so a replay that starts from another state still ends in
        // this one.
        recorded = on ? "follow on" : "follow off";
        changed = true;
        break;
    }
    case CommandKind::save_picture: {
        std::filesystem::path saved;
        const std::string line = session_.save_picture_beside(machine, saved);
        if (line.empty()) {
            return Ran::refused;
        }
        say(line);
        // Both signs are needed, a file name and a line starting with "saved ". Any other line is
        // said but counts as no change.
        changed = !saved.empty() && line.rfind("saved ", 0) == 0;
        if (changed) {
            recorded = "save-picture " + saved.string();
        }
        break;
    }
    case CommandKind::paste:
        // Returns directly and so passes by the recorder call at the end of this method.
        return put_pasted(machine, command);
    case CommandKind::load:
        return load_through_menu(machine, command);
    case CommandKind::undo:
    case CommandKind::redo:
        if (!bridge_.set_palette) {
            return Ran::refused;
        }
        changed = session_.step(machine, command.kind == CommandKind::redo, bridge_.set_palette);
        break;
    case CommandKind::save: {
        if (!bridge_.save) {
            return Ran::refused;
        }
        const Session::Saved saved = session_.save(machine, [this](const auto &file, auto colours) {
            return bridge_.save(file, colours);
        });
        // A save that failed also leaves its mark on the disk. Taking its number here keeps
        // note_wait from reporting the same failure again.
        failures_seen_ = machine.disk().last_failure().serial; // told here, not again
        say(saved.line);
        changed = saved.saved;
        break;
    }
    }
    if (changed) {
        // Steps that changed nothing are left out of the recording.
        recorder_.palette_line(recorded);
    }
    return changed ? Ran::changed : Ran::unchanged;
}

void Desk::note_wait(pc::Machine &machine) {
    const bool in_loop = machine.waits_on_pointer_alone();
    const uint8_t was_active = active_;
    std::optional<uint8_t> marker;
    // The selection is read only in the main loop. At any other wait active_ keeps its last value
    // and the session gets no marker.
    if (in_loop && bridge_.selection) {
        uint8_t active = 0, mark = 0;
        bridge_.selection(&active, &mark);
        active_ = active;
        marker = mark;
    }
    // Read before the session's note_wait, so that the call during which the work starts can be
    // told from later ones.
    const bool started = session_.work().started();
    session_.note_wait(machine, active_, marker);
    // Renewed when another colour becomes active, and also when the note has gone while the ramp
    // is still shown.
    if (showing_ramp_ && (active_ != was_active || session_.note().empty())) {
        session_.note_light_ramp(machine, active_); // the ramp of the colour now active
    }
    const pc::FileFailure &failure = machine.disk().last_failure();
    if (!started && session_.work().started()) {
        // Failures up to this wait are marked as seen without a word.
        failures_seen_ = failure.serial; // the start-up's are not the person's
    } else if (failure.serial != failures_seen_) {
        failures_seen_ = failure.serial;
        // Told twice on purpose: on the status line, and in the lines the host takes with
        // take_lines().
        session_.tell(failure.why);
        lines_.push_back(failure.why);
    }
}

void Desk::put_quantised(QuantisedPicture quantised, std::string note) {
    // Only stored here. deliver_next puts it in place, and tries again at each call until the
    // session takes it.
    quantised_ = std::move(quantised);
    quantised_note_ = std::move(note);
    quantising_.clear();
}

Desk::Delivered Desk::deliver(pc::Machine &machine) {
    const Delivered delivered = deliver_next(machine);
    // The port shows the last key pressed or released after each step, whatever the delivery left
    // on it.
    if (delivered == Delivered::step && port60_) {
        machine.keyboard().set_port60(*port60_);
    }
    return delivered;
}

void Desk::serve(pc::Machine &machine, const std::function<void()> &show,
                 const std::function<bool()> &wait) {
    for (;;) {
        // Shown at the start of each round, so the result of a command that gave the program
        // nothing is on screen before the host waits.
        show();
        const Delivered delivered = deliver(machine);
        if (delivered == Delivered::step) {
            return;
        }
        // The host waits only when nothing was done and nothing is queued. After a command that
        // ran, the loop goes round at once; a false from wait() returns to the program without a
        // step.
        if (delivered == Delivered::nothing && queue_.empty() && !wait()) {
            return;
        }
    }
}

StatusLines Looks::status_lines(int columns) const {
    // An open field takes the status line's place, so the status is not laid out at all.
    return field ? StatusLines{{}, field_text(*field, columns)}
                 : session::status_lines(status, columns);
}

Looks Desk::looks(const pc::Machine &machine, StatusInfo status) const {
    return {title(machine),
            std::move(status),
            changed(machine),
            steady(),
            active_,
            cycling_.on(),
            session_.picture() != nullptr && session_.following(),
            field_};
}

void Desk::start_with(const Kept &kept) {
    session_.set_steady(kept.steady_screens);
    // No pace kept leaves cycling at its starting one; set_rate brings any other within bounds.
    if (kept.cycling_rate > 0) {
        cycling_.set_rate(kept.cycling_rate);
    }
}

void Desk::follow_clock(pc::Machine &machine, Clock::time_point now) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - clock_);
    // A `now` less than a microsecond on, or earlier than the last one, changes nothing: the
    // program's timer does not run backwards, and the time since clock_ still counts at the next
    // call.
    if (us.count() > 0) {
        machine.timer().advance_us(static_cast<uint64_t>(us.count()));
        clock_ = now;
    }
}

int Desk::wait_ms(std::optional<Clock::time_point> due, Clock::time_point now, int at_most) const {
    // The sooner of the next cycling step and the host's own `due` sets the wait.
    std::optional<Clock::time_point> next = next_tick();
    if (due) {
        next = next ? std::min(*next, *due) : *due;
    }
    if (!next) {
        return at_most;
    }
    // Rounded up, so that the host does not wake just before the moment: 0.3 ms left gives 1, not
    // 0. A moment already past gives 0, and `at_most` caps the rest.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - now);
    return static_cast<int>(std::clamp<int64_t>(wait.count(), 0, at_most));
}

Desk::Delivered Desk::deliver_next(pc::Machine &machine) {
    // A finished quantised picture goes ahead of everything queued. If it cannot be taken now it
    // stays for the next call, and the queue goes on meanwhile.
    if (quantised_ && take_quantised(session_, machine, *quantised_, bridge_.set_palette)) {
        quantised_.reset();
        session_.tell(std::move(quantised_note_));
        return Delivered::step; // colours the program did not make
    }
    bool ran = false;
    while (const std::optional<uint64_t> token = queue_.take_host_step()) {
        const auto found = queued_.find(*token);
        // A number without a command behind it is passed over.
        if (found == queued_.end()) {
            continue;
        }
        // Moved out and erased before it runs, so it runs once even if running it queues more.
        const Command command = std::move(found->second);
        queued_.erase(found);
        ran = true;
        // In a dialog or a drag the keys were pressed there: nothing is done. Only a palette
        // the program did not make is news to it.
        const bool palette = command.kind == CommandKind::tool ||
                             command.kind == CommandKind::range_here ||
                             command.kind == CommandKind::paste ||
                             command.kind == CommandKind::undo || command.kind == CommandKind::redo;
        // The program gets its turn after each changed palette; commands queued behind this one
        // wait for the next call.
        if (run(machine, command) == Ran::changed && palette) {
            return Delivered::step;
        }
    }
    // Reached once no host step is at the front of the queue: now the person's own input goes to
    // the program.
    if (queue_.deliver(machine, recorder_)) {
        return Delivered::step;
    }
    // Commands that ran without giving the program a step are told apart from nothing at all,
    // because serve() then goes round again without waiting.
    return ran ? Delivered::ran : Delivered::nothing;
}

// --- words ---

std::string Desk::title(const pc::Machine &machine) const {
    return session_.title(machine);
}

bool Desk::changed(const pc::Machine &machine) const {
    return session_.changed(machine);
}

StatusInfo Desk::status(const pc::Machine &machine, bool pointer_over) {
    StatusInfo info = session_.status(machine, pointer_over);
    // The notes are set in rising order of weight: the session's own, then quantising, then the
    // field's message, then the recent list. Each replaces the one before.
    if (!quantising_.empty()) {
        info.note = quantising_;
    }
    if (field_) {
        // Replaces the note even when empty, so an older note does not stand beside the open
        // field.
        info.note = field_message_;
    }
    if (recent_.is_open()) {
        info.entry.reset(); // the list takes the whole line
        info.note = recent_.words();
    }
    if (cycling_.on()) {
        info.cycling = "cycling " + std::to_string(cycling_.rate()) + "/s";
    }
    return info;
}

StatusInfo Desk::status(const pc::Machine &machine, Pointer where, std::string_view button) {
    StatusInfo info = status(machine, where == Pointer::picture);
    // The entry under the pointer is remembered over the picture and shown again while the pointer
    // is on the band, so it stays readable there. A note takes precedence over it.
    if (where == Pointer::picture) {
        last_entry_ = info.entry;
    } else if (where == Pointer::band && info.note.empty()) {
        info.entry = last_entry_;
    }
    // A strip button's words replace entry and note alike, but not while a value is being typed.
    if (!button.empty() && !field_) {
        info.entry.reset();
        info.note = describe(button);
    }
    return info;
}

StatusInfo Desk::status(const pc::Machine &machine, bool in_window, bool drag,
                        const host_input::BandPoint &point) {
    // A drag counts as on the picture wherever the pointer has got to, even over the band or
    // outside the window.
    const Pointer where = drag || (in_window && !point.in_band()) ? Pointer::picture
                          : point.in_band()                       ? Pointer::band
                                                                  : Pointer::outside;
    return status(machine, where, strip_name_at(point));
}

std::string Desk::describe(std::string_view name) const {
    const palconv::Ends now = ends();
    for (const ToolButton &button : tool_buttons()) {
        if (button.line == name) {
            const palconv::Tool *tool = button_command(button).tool.tool;
            const bool alone = tool != nullptr && tool->name == "set";
            // With entries 3 to 7 marked, this reads "swap (Alt+S) on entries 3..7".
            return std::string(button.line) + " (" + std::string(button.key_name) + ") on " +
                   entries_words(alone ? palconv::Ends{now.active, now.active} : now);
        }
    }
    const HostKey key = host_key_named(name);
    const std::string named = std::string(name) + " (" + host_key_words(key) + ")";
    switch (key) {
    case HostKey::TypedValue:
        return named + " on " + entries_words({now.active, now.active});
    case HostKey::Cycling:
    case HostKey::CycleSlower:
    case HostKey::CycleFaster:
        return named + " on " + entries_words(now) + " at " + std::to_string(cycling_.rate()) +
               "/s";
    default:
        break;
    }
    for (const KeyWords &words : kKeyWords) {
        if (words.key == key) {
            return named + ": " + std::string(words.does);
        }
    }
    // A name without words gives an empty note.
    return {};
}

// --- cycling and the colours shown ---

std::optional<Clock::time_point> Desk::next_tick() const {
    if (!cycling_.on()) {
        return std::nullopt;
    }
    return cycling_.next();
}

std::optional<pc::Registers> Desk::view(const pc::Machine &machine) const {
    const preview::FollowingPicture *picture = session_.picture();
    const bool used = showing_used_ && picture != nullptr;
    // Nothing to alter: the host shows the registers themselves.
    if (!cycling_.on() && !used && !showing_ramp_) {
        return std::nullopt;
    }
    palconv::Ends range;
    if (cycling_.on() && bridge_.selection) {
        bridge_.selection(&range.active, &range.marker);
    }
    // With cycling off the steps are 0, and this is a plain copy of the registers to black entries
    // out in.
    pc::Registers view =
        cycled_view(machine.dac().registers(), range, cycling_.on() ? cycling_.steps() : 0);
    // The picture's entries alone (Alt+E), or the active colour's light ramp alone (Ctrl+F8):
    // every other entry black.
    const std::array<bool, 256> ramp =
        showing_ramp_ ? ramp_entries(light_ramp(machine.dac().registers(), active_))
                      : std::array<bool, 256>{};
    for (std::size_t i = 0; i < 256; ++i) {
        // Tested by entry number after the rotation. With both views on, an entry keeps its colour
        // only if the picture uses it and it is on the ramp.
        if ((used && picture->uses()[i] == 0) || (showing_ramp_ && !ramp[i])) {
            std::fill_n(std::next(view.begin(), static_cast<std::ptrdiff_t>(3 * i)), 3, 0);
        }
    }
    return view;
}

// --- closing ---

bool Desk::may_close(const pc::Machine &machine, const Ask &ask, const Tell &tell,
                     const std::function<void(const std::string &)> &say) {
    // Left empty when the host cannot save, which takes the save out of the question asked.
    SavePalette save;
    if (bridge_.save) {
        save = bridge_.save;
    }
    return session_.may_stop(machine, false, ask, save, tell, say);
}

bool Desk::may_end(pc::Machine &machine, const Ask &ask, const Tell &tell,
                   const std::function<void(const std::string &)> &say) {
    SavePalette save;
    if (bridge_.save) {
        save = bridge_.save;
    }
    // A host without start_afresh has no way to begin the editor again, so the end stands whatever
    // was answered.
    if (session_.may_stop(machine, true, ask, save, tell, say) || !bridge_.start_afresh) {
        return true;
    }
    bridge_.start_afresh();
    session_.restarting();
    // The program copies the registers into its palette at its start: the mode set puts these
    // colours there, as a PALETTE given on the command line.
    machine.resident_palette().set(session_.restart_colours());
    return false;
}

void Desk::say(std::string line) {
    // Callers may pass an empty line for nothing to say.
    if (!line.empty()) {
        lines_.push_back(std::move(line));
    }
}

std::vector<std::string> Desk::take_lines() {
    // Hands the lines over and leaves none behind, so each is printed once.
    return std::exchange(lines_, {});
}

} // namespace session
