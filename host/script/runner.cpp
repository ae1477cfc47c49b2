// host/script/runner.cpp — delivering a script to the program, one step per wait.
#include "host/script/runner.h"
#include "files/printable.h"

#include "host/script/observe.h"

#include <algorithm>
#include <ostream>

namespace script {

// Feeds a script to the program through its waits for input. Commands come from a queue filled
// beforehand or, once that is empty, line by line from a source. At a wait, commands that need no
// input run at once, while input commands are broken into steps, one of which is delivered before
// the program goes on. When the program has ended, what is left of the script is worked through
// for its observations, and the exit code is chosen from the flags set on the way.
Runner::Runner(std::string name, std::ostream &out, std::ostream &err, session::Bridge bridge,
               std::filesystem::path start_file)
    : name_(std::move(name)), out_(out), err_(err),
      desk_(std::move(bridge), std::move(start_file)) {}

// Takes the command's line number as given and never moves lines_read_ back, so lines added later
// are numbered after it.
void Runner::add(Command command) {
    lines_read_ = std::max(lines_read_, command.line);
    queue_.push_back(std::move(command));
}

// Finds commands that parse well but cannot work in this run, so they are reported as bad lines
// before they are queued. Saving needs the bridge's save function; other desk commands need its
// reach into the palette. An empty string means the command is accepted.
std::string Runner::refusal(const Command &command) const {
    if ((command.verb == Verb::Preview || command.verb == Verb::SavePicture) &&
        desk_.session().picture() == nullptr) {
        return (command.verb == Verb::Preview ? "preview" : "save-picture") +
               std::string(" needs a picture: run with --preview PICTURE");
    }
    if (command.verb != Verb::Command) {
        return {};
    }
    if (command.step.kind == session::CommandKind::save) {
        if (!desk_.bridge().save) {
            return "this host cannot save the editor's palette";
        }
    } else if (!desk_.bridge().reaches_palette()) {
        return "this host cannot reach the editor's palette";
    }
    return {};
}

std::string Runner::add_line(std::string_view text) {
    // Counted before parsing, so blank, comment and bad lines keep the numbering in step with the
    // text.
    ++lines_read_;
    ParsedLine parsed = parse_line(text, lines_read_);
    if (parsed.error.empty() && parsed.command) {
        parsed.error = refusal(*parsed.command);
    }
    if (!parsed.error.empty()) {
        return name_ + ":" + std::to_string(lines_read_) + ": " + parsed.error;
    }
    if (parsed.command) {
        queue_.push_back(std::move(*parsed.command));
    }
    return {};
}

std::string Runner::add_script(std::string_view text) {
    ParsedScript script = parse_script(text, name_);
    if (!script.ok()) {
        return script.error;
    }
    const int first = lines_read_;
    for (const Command &command : script.commands) {
        if (std::string error = refusal(command); !error.empty()) {
            return name_ + ":" + std::to_string(first + command.line) + ": " + error;
        }
    }
    for (Command &command : script.commands) {
        command.line += first;
        add(std::move(command));
    }
    // Lines after the last command (blank or comments) still count for the numbering.
    int lines = 0;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    // A last line without a line end has not been counted yet: "a\nb" holds one line end but two
    // lines.
    if (!text.empty() && text.back() != '\n') {
        ++lines;
    }
    lines_read_ = first + lines;
    return {};
}

std::optional<Command> Runner::next_command() {
    // The source is asked only when the queue is empty, and again after a blank or comment line,
    // which queues nothing. Once it returns no line it is dropped and not called again.
    while (queue_.empty() && source_ && !bad_line_) {
        std::optional<std::string> line = source_();
        if (!line) {
            source_ = nullptr;
            break;
        }
        if (std::string error = add_line(*line); !error.empty()) {
            err_ << files::printable(error) << '\n';
            bad_line_ = true;
        }
    }
    // After a bad line nothing more is handed out.
    if (queue_.empty() || bad_line_) {
        return std::nullopt;
    }
    Command command = std::move(queue_.front());
    queue_.pop_front();
    return command;
}

void Runner::report(const Command &command, const std::string &message) {
    err_ << files::printable(name_ + ':' + std::to_string(command.line) + ": " + message) << '\n';
}

void Runner::observe(const Command &command, const pc::Machine &machine, bool running) {
    std::string error;
    switch (command.verb) {
    case Verb::State:
        // std::endl flushes, so a process reading the output gets the state while the program is
        // still running.
        out_ << state_json(machine, running) << std::endl;
        return;
    case Verb::Dump:
        error = write_dump(command.file, machine).why;
        break;
    case Verb::Shot:
        error = write_shot(command.file, machine).why;
        break;
    case Verb::Preview:
    case Verb::SavePicture:
        error = desk_.session().save_picture(machine, command.file).why;
        break;
    default:
        return;
    }
    if (!error.empty()) {
        report(command, error);
        observation_failed_ = true;
    }
}

void Runner::run_command(const Command &command, pc::Machine &machine) {
    if (desk_.run(machine, command.step) == session::Ran::not_waiting) {
        report(command, command.step.line +
                            ": the editor is not waiting in its main loop (a dialog is open or a "
                            "button held); nothing changed");
        observation_failed_ = true;
    }
    tell_lines();
}

void Runner::tell_lines() {
    for (const std::string &line : desk_.take_lines()) {
        err_ << "hue13: " << files::printable(line) << '\n';
    }
}

void Runner::queue_steps(const Command &command) {
    const int x = command.x;
    const int y = command.y;
    const uint8_t bit = command.button;
    // Screen x is doubled for the mouse driver: 160 becomes 320. The parser's limits on x keep the
    // product within 16 bits.
    auto move = [x, y](pc::Machine &m) {
        m.mouse().move_to(static_cast<int16_t>(2 * x), static_cast<int16_t>(y));
    };
    // held_ changes when the step runs, not when it is queued, and holds all the buttons that are
    // down. Pressing right while left is held thus reports both, and a release clears its own bit
    // alone.
    auto press = [this, bit](pc::Machine &m) {
        held_ = static_cast<uint8_t>(held_ | bit);
        m.mouse().set_buttons(held_);
    };
    auto release = [this, bit](pc::Machine &m) {
        held_ = static_cast<uint8_t>(held_ & ~bit);
        m.mouse().set_buttons(held_);
    };
    switch (command.verb) {
    case Verb::Move:
        steps_.emplace_back(move);
        break;
    case Verb::Mickeys:
        steps_.emplace_back([x, y](pc::Machine &m) { m.mouse().move_mickeys(x, y); });
        break;
    case Verb::Press:
        steps_.emplace_back(press);
        break;
    case Verb::Release:
        steps_.emplace_back(release);
        break;
    case Verb::Click:
        // Three steps take three waits, so the program can see the button down before it comes up
        // again.
        steps_.emplace_back(move);
        steps_.emplace_back(press);
        steps_.emplace_back(release);
        break;
    case Verb::Key:
    case Verb::Type:
        for (pc::Keystroke key : command.keys) {
            // A full buffer drops the key, as the BIOS does.
            steps_.emplace_back([key](pc::Machine &m) { m.keyboard().push(key); });
        }
        break;
    default:
        break;
    }
}

void Runner::on_idle(pc::Machine &machine) {
    ++idles_;
    desk_.note_wait(machine);
    tell_lines();
    // Goes on through commands until one leaves a step to deliver. Observations, follow and desk
    // commands queue none, so several of them can run within a single wait, after the steps of the
    // commands before them.
    while (steps_.empty()) {
        std::optional<Command> command = next_command();
        if (!command) {
            // A bad line also yields no command, but must not count as the script's normal end.
            // The code below uses command without another test, so it relies on end_program() not
            // returning.
            script_ended_ = !bad_line_;
            pc::end_program();
        }
        if (is_observation(command->verb)) {
            observe(*command, machine, true);
        } else if (command->verb == Verb::Quit) {
            pc::end_program();
        } else if (command->verb == Verb::Follow) {
            desk_.session().set_following(command->on);
        } else if (command->verb == Verb::Command) {
            run_command(*command, machine);
        } else {
            queue_steps(*command);
        }
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(machine); // the machine starts a new run of polls after this
}

void Runner::finish_after_end(const pc::Machine &machine) {
    // Steps not yet delivered are input the program never took, such as the release of a click
    // when it ended on the press.
    input_left_ = !steps_.empty();
    steps_.clear();
    while (std::optional<Command> command = next_command()) {
        if (is_observation(command->verb)) {
            observe(*command, machine, false);
        } else if (is_input(command->verb)) {
            input_left_ = true;
        }
    }
}

int Runner::run(const std::function<void()> &entry) {
    observation_failed_ = bad_line_ = input_left_ = script_ended_ = false;
    idles_ = 0;
    // Starts from the buttons the mouse already reports, so the first press or release does not
    // let go of one held before the run.
    held_ = static_cast<uint8_t>(pc::machine().mouse().buttons());
    ended_itself_ = pc::run_program(*this, entry);
    finish_after_end(pc::machine());
    // Tested after the rest of the script is read, since that can still meet a bad line or a
    // failed observation. The order sets which result wins: bad line, failed observation, script
    // ended first, input left over.
    if (bad_line_) {
        return kExitBadUsage;
    }
    if (observation_failed_) {
        return kExitFailed;
    }
    if (script_ended_) {
        return kExitScriptEnded;
    }
    return input_left_ ? kExitInputLeft : kExitOk;
}

} // namespace script
