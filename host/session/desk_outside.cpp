// host/session/desk_outside.cpp — the desk's steps with what comes from outside the editor: a
// file dropped or picked from the recent files (open_file.h) and the clipboard
// (clipboard_text.h).
#include "files/printable.h"
#include "host/session/clipboard_text.h"
#include "host/session/desk.h"
#include "host/session/open_file.h"
#include "pc/machine.h"

namespace session {

// Takes files and clipboard text from outside the editor and turns them into queued commands, or
// into requests handed back to the caller. A picture goes back as a request, while another file
// becomes a load command, which load_through_menu() carries out as pointer and key steps on the
// editor's own Load menu. Copying reads the live colour registers and returns the text for the
// caller to put on the clipboard. Pasted text is parsed, then queued either as a "set" line or as
// a list of colours that put_pasted() writes from the active entry on.
Answer Desk::open_file(const std::filesystem::path &file) {
    recent_.close();
    if (is_picture_file(file)) {
        return {Answer::Taker::request, Request::open_picture, file.string()};
    }
    if (!bridge_.menu_item) {
        session_.tell(files::printable(file.string()) + ": not loaded, no menus to load it with");
        return {Answer::Taker::desk};
    }
    Command command{CommandKind::load, {}, false, std::nullopt, {}};
    command.file = file;
    queue(std::move(command));
    return {Answer::Taker::desk};
}

Ran Desk::load_through_menu(const pc::Machine &machine, const Command &command) {
    MenuPoints load;
    if (!bridge_.menu_item || !bridge_.menu_item("Load", load)) {
        session_.tell(files::printable(command.file.string()) +
                      ": not loaded, the menus have no Load");
        return Ran::refused;
    }
    std::vector<host_input::InputStep> steps;
    // The mouse's x is halved to get a screen pixel while y is taken as it is, so a mouse at (300,
    // 90) gives the pointer (150, 90).
    const std::pair<int, int> pointer{machine.mouse().x() >> 1, machine.mouse().y()};
    if (files::Outcome typed = load_steps(command.file, load, pointer, steps); !typed) {
        session_.tell(typed.why);
        return Ran::refused;
    }
    // The steps go in front of those already waiting, so the load is played before them.
    queue_.push_front(steps);
    return Ran::unchanged; // the clicks and keys are the person's steps, recorded as they go
}

Answer Desk::clipboard_key(const pc::Machine &machine, HostKey key) {
    if (!bridge_.reaches_palette()) {
        return {};
    }
    if (key == HostKey::Paste) {
        return {Answer::Taker::request, Request::paste};
    }
    const auto registers = machine.dac().registers();
    palconv::Ends ends = this->ends(); // the active colour alone until a range is marked
    // With both ends on the active entry the range is one colour, whatever range is marked.
    if (key == HostKey::Copy) {
        ends.marker = ends.active;
    }
    const std::string text = range_text(registers, ends);
    session_.tell(key == HostKey::Copy || ends.low() == ends.high()
                      ? "copied entry " + std::to_string(ends.active) + " as " +
                            text.substr(0, text.size() - 1)
                      : "copied entries " + std::to_string(ends.low()) + ".." +
                            std::to_string(ends.high()) + " as hex lines");
    return {Answer::Taker::request, Request::copy,
            key == HostKey::Copy ? text.substr(0, text.size() - 1) : text};
}

void Desk::paste(std::string_view text) {
    std::string why;
    std::optional<Pasted> pasted = parse_pasted(text, why);
    if (!pasted || !bridge_.reaches_palette()) {
        session_.tell(why);
        return;
    }
    // A lone colour becomes a typed command: {63, 0, 32} is queued as "set 63 0 32".
    if (!pasted->lines) {
        const palconv::Rgb6 &c = pasted->colours.front();
        queue(command_of("set " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " +
                         std::to_string(c[2])));
        return;
    }
    queue(paste_command(std::move(pasted->colours)));
}

Ran Desk::put_pasted(const pc::Machine &machine, const Command &command) {
    if (!bridge_.reaches_palette() || command.colours.empty()) {
        return Ran::refused;
    }
    // Starts from the registers as they are, so entries outside the pasted run keep their colours.
    pc::Registers colours{};
    const auto now = machine.dac().registers();
    std::copy(now.begin(), now.end(), colours.begin());
    const int first = ends().active;
    // The run stops at entry 255 and doesn't wrap: 16 colours pasted at entry 250 fill 250..255,
    // and the other 10 are counted in the message.
    const int fit = std::min<int>(static_cast<int>(command.colours.size()), 256 - first);
    for (int n = 0; n < fit; ++n) {
        palconv::set_entry(colours, first + n, command.colours[static_cast<std::size_t>(n)]);
    }
    const int left = static_cast<int>(command.colours.size()) - fit;
    session_.tell("pasted " + std::to_string(fit) + (fit == 1 ? " colour" : " colours") +
                  " into entries " + std::to_string(first) + ".." +
                  std::to_string(first + fit - 1) +
                  (left > 0 ? ", " + std::to_string(left) + " more past entry 255 left out" : ""));
    // Only a paste that apply() accepts is recorded.
    if (!session_.apply(machine, colours, bridge_.set_palette)) {
        return Ran::unchanged;
    }
    recorder_.palette_line(command.line);
    return Ran::changed;
}

} // namespace session
