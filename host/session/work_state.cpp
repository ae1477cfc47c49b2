// host/session/work_state.cpp — the palette's file, whether it changed since, and its undo states.
#include "host/session/work_state.h"

#include <algorithm>

namespace session {

void WorkState::start(Colours registers, const std::filesystem::path &name,
                      const std::string &part) {
    // Once there is a baseline, from an earlier start() or from file(), a later call changes
    // nothing, not even the name.
    if (!baseline_) {
        file(name, registers, part);
    }
}

void WorkState::file(const std::filesystem::path &name, Colours registers,
                     const std::string &part) {
    file_ = name;
    part_ = part;
    baseline_.emplace();
    std::copy(registers.begin(), registers.end(), baseline_->begin());
}

std::string WorkState::display_name() const {
    if (file_.empty()) {
        return "untitled";
    }
    return file_.filename().string() + (part_.empty() ? "" : ", " + part_);
}

bool WorkState::changed(Colours registers) const {
    // The values are compared, so editing the colours back to the baseline clears the mark; before
    // any baseline nothing counts as changed.
    return baseline_ && !std::equal(registers.begin(), registers.end(), baseline_->begin());
}

std::string WorkState::title(Colours registers) const {
    return "hue13 — " + display_name() + (changed(registers) ? " •" : "");
}

PictureMap picture_unmoved() {
    PictureMap map{};
    for (std::size_t i = 0; i < map.size(); ++i) {
        map[i] = static_cast<uint8_t>(i);
    }
    return map;
}

bool UndoHistory::keep(Colours registers, const PictureMap &picture) {
    if (!states_.empty()) {
        // Compared with the current state, not the newest: returning here after an undo leaves the
        // states ahead in place for redo().
        if (std::equal(registers.begin(), registers.end(), states_[current_].begin()) &&
            picture == pictures_[current_]) {
            return false;
        }
        // With five states and `current_` at 2, three stay and the new one becomes index 3.
        states_.resize(current_ + 1); // what was ahead of the current state is gone
        pictures_.resize(current_ + 1);
    }
    pc::Registers &state = states_.emplace_back();
    std::copy(registers.begin(), registers.end(), state.begin());
    pictures_.push_back(picture);
    // One more than kUndoSteps, since the current state is not itself a step back. Both deques
    // drop their front together, so an index means the same state in each.
    if (states_.size() > kUndoSteps + 1) {
        states_.pop_front();
        pictures_.pop_front();
    }
    current_ = states_.size() - 1;
    return true;
}

const PictureMap &UndoHistory::picture() const {
    static const PictureMap unmoved = picture_unmoved();
    return pictures_.empty() ? unmoved : pictures_[current_];
}

void UndoHistory::forget_pictures() {
    std::fill(pictures_.begin(), pictures_.end(), picture_unmoved());
}

std::optional<pc::Registers> UndoHistory::undo() {
    if (current_ == 0) {
        return std::nullopt;
    }
    return states_[--current_];
}

std::optional<pc::Registers> UndoHistory::redo() {
    // Adding to `current_` rather than subtracting from the size keeps an empty history from
    // wrapping below zero.
    if (current_ + 1 >= states_.size()) {
        return std::nullopt;
    }
    return states_[++current_];
}

} // namespace session
