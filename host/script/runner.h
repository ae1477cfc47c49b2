// host/script/runner.h — the headless host: runs the program against a script.
//
// Before each command the program runs until it waits (pc/idle.h); the machine then calls
// on_idle, where the runner takes the next command. An input command is split into steps (click
// is move, press, release; key and type one step per key) and only one step is delivered per
// wait, so each meets the program waiting. Observation commands run at once and the runner goes
// on to the next line. quit ends the program. When the script runs out while the program waits,
// the runner ends the program; when the program ends by itself, the remaining observation lines
// still run against the final state. The runner never sleeps.
//
// Lines can come from a file (script_host.h), be added one by one (tests, a fuzz target, a
// recorder replaying what it wrote), or be pulled from a line source while the program runs.
//
// The runner keeps the one session desk (host/session/desk.h) every host keeps: a command of its
// table (a colour tool's line, `undo`, `redo`, `save`) runs through it when it meets the program
// waiting in its main loop, as the window's keys do, with the same undo history (a state each
// time the program waits there with changed registers, one for each command). Met in a dialog or
// a drag, such a line changes nothing and is reported (status 1). What the desk has to say (a
// Load or a Save that failed, and why) goes to the messages, one line each.
//
// The session features the script runner offers: every command of the desk's table (the colour
// tools, undo, redo, save) with its undo history; the picture beside the editor following the
// palette (`follow on|off`, `save-picture`, `preview`); the desk's notes on standard error. It
// has no title, status line, cycling, typed value, clipboard or close question: a script says
// what it does in its lines.
#pragma once

#include "host/preview/picture.h"
#include "host/script/commands.h"
#include "host/session/desk.h"
#include "pc/host_link.h"
#include "pc/machine.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace script {

// The process's exit statuses.
inline constexpr int kExitOk = 0;          // the program ended and every line ran
inline constexpr int kExitFailed = 1;      // an observation could not be written, or a tool
                                           // met the program outside its main loop
inline constexpr int kExitBadUsage = 2;    // a bad command line or script line
inline constexpr int kExitInputLeft = 3;   // the program ended with input lines left over
inline constexpr int kExitScriptEnded = 4; // the script ended while the program still waited

class Runner : public pc::HostLink {
  public:
    // `name` names the script in messages; `state` lines go to `out`, messages to `err`.
    // `bridge`: how the desk's commands reach the program (app/host_palette.h and its save);
    // without it their lines are refused as bad lines when they are added. `start_file`: the
    // palette file the colours started in (a PALETTE on the command line), the file a `save`
    // writes before any Load or Save as, as Ctrl+S does in the window.
    explicit Runner(std::string name, std::ostream &out, std::ostream &err,
                    session::Bridge bridge = {}, std::filesystem::path start_file = {});

    void add(Command command);
    // Parses one more line (numbered after the lines added so far) and queues it. Empty on
    // success, else "NAME:LINE: what is wrong" and nothing is queued.
    std::string add_line(std::string_view text);
    // Parses a whole text and queues all of it, or nothing when a line is bad (the message).
    std::string add_script(std::string_view text);

    // Asked for another line whenever the queue is empty; nothing means the script has ended.
    using LineSource = std::function<std::optional<std::string>()>;
    void set_line_source(LineSource source) { source_ = std::move(source); }
    // The picture that `preview` and `save-picture` lines write, and that follows the palette.
    // Without one, such a line is refused as a bad line when it is added; set it before adding
    // lines.
    void set_picture(preview::Picture picture, const std::filesystem::path &file = {}) {
        desk_.session().show_picture(std::move(picture), file);
    }
    const session::Session &session() const { return desk_.session(); }
    const session::Desk &desk() const { return desk_; }

    // Runs `entry` (the program's main) on pc::machine() as the caller left it, feeding it the
    // queued lines, and returns the exit status.
    int run(const std::function<void()> &entry);

    void on_idle(pc::Machine &machine) override;

    // After run: whether the program ended by itself, and how often it waited.
    bool program_ended_itself() const { return ended_itself_; }
    uint64_t idles() const { return idles_; }
    std::size_t lines_left() const { return queue_.size(); }

  private:
    using Step = std::function<void(pc::Machine &)>;

    std::optional<Command> next_command();
    void observe(const Command &command, const pc::Machine &machine, bool running);
    void queue_steps(const Command &command);
    void finish_after_end(const pc::Machine &machine);
    void report(const Command &command, const std::string &message);
    void run_command(const Command &command, pc::Machine &machine);
    // What the desk has to say, to the messages.
    void tell_lines();
    // What is wrong with a command that parsed; empty when it can run.
    std::string refusal(const Command &command) const;

    std::string name_;
    std::ostream &out_;
    std::ostream &err_;
    std::deque<Command> queue_;
    std::deque<Step> steps_; // the rest of the input command being delivered
    LineSource source_;
    session::Desk desk_;
    int lines_read_ = 0;
    uint8_t held_ = 0;                // the buttons the script holds down
    bool observation_failed_ = false; // or a palette line met no main loop
    bool bad_line_ = false;
    bool input_left_ = false;
    bool script_ended_ = false;
    bool ended_itself_ = false;
    uint64_t idles_ = 0;
};

} // namespace script
