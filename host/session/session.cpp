// host/session/session.cpp — one editing session, the same for every host.
#include "host/session/session.h"

#include "pc/machine.h"

#include <algorithm>

namespace session {

void Session::note_wait(const pc::Machine &machine) {
    if (!machine.waits_on_pointer_alone()) {
        return;
    }
    const auto registers = machine.dac().registers();
    const pc::FileRecord &last = machine.disk().last_file();
    if (!work_.started()) {
        // The start-up files were read before: only files read or written from now on
        // (Load, Save as) are palette files.
        work_.start(registers, start_file_);
        files_seen_ = last.serial;
    } else if (last.serial != files_seen_) {
        files_seen_ = last.serial;
        work_.file(last.name, registers);
    }
    history_.keep(registers);
    std::copy(registers.begin(), registers.end(), last_waiting_.begin());
}

bool Session::step(const pc::Machine &machine, bool redo, const SetPalette &set) {
    if (!set || !machine.waits_on_pointer_alone()) {
        return false;
    }
    const std::optional<PaletteState> state = redo ? history_.redo() : history_.undo();
    if (!state) {
        return false;
    }
    set(state->data());
    last_waiting_ = *state;
    return true;
}

bool Session::apply(const pc::Machine &machine, Colours colours, const SetPalette &set) {
    if (!set || !machine.waits_on_pointer_alone()) {
        return false;
    }
    set(colours.data());
    if (!history_.keep(colours)) {
        return false;
    }
    std::copy(colours.begin(), colours.end(), last_waiting_.begin());
    return true;
}

std::string Session::title(const pc::Machine &machine) const {
    return work_.title(machine.dac().registers());
}

bool Session::changed(const pc::Machine &machine) const {
    return work_.changed(machine.dac().registers());
}

StatusInfo Session::status(const pc::Machine &machine, bool pointer_over) const {
    const auto registers = machine.dac().registers();
    StatusInfo info;
    info.file = work_.file_name().empty() ? std::string() : work_.display_name();
    info.changed = work_.changed(registers);
    if (pointer_over) {
        const int x = std::clamp(machine.mouse().x() >> 1, 0, pc::kScreenWidth - 1);
        const int y = std::clamp(static_cast<int>(machine.mouse().y()), 0, pc::kScreenHeight - 1);
        const uint8_t index =
            machine.video().pixels()[static_cast<std::size_t>(y * pc::kScreenWidth + x)];
        const std::size_t at = 3u * index;
        info.entry = StatusEntry{index, registers[at], registers[at + 1], registers[at + 2]};
    }
    return info;
}

bool Session::may_close(const pc::Machine &machine, const Ask &ask) const {
    return session::may_close(work_, machine.dac().registers(), ask);
}

void Session::settle_before_exit(const Ask &ask, const SavePalette &save, const Tell &tell,
                                 const std::function<void(const std::string &)> &say) const {
    session::settle_before_exit(work_, last_waiting_, ask, save, tell, say);
}

} // namespace session
