// host/sdl/work_state.cpp — which file the palette belongs to, and whether it has changed since.
#include "host/sdl/work_state.h"

#include <algorithm>

namespace sdl_host {

// Unsaved changes are found by comparing the registers with one kept baseline. start sets it only
// while there is none, so a repeated call cannot hide changes; file replaces it, and the name,
// each time.
void WorkState::start(Colours registers, const std::filesystem::path &name) {
    if (baseline_) {
        return;
    }
    file_ = name;
    baseline_.emplace();
    std::copy(registers.begin(), registers.end(), baseline_->begin());
}

void WorkState::file(const std::filesystem::path &name, Colours registers) {
    file_ = name;
    baseline_.emplace();
    std::copy(registers.begin(), registers.end(), baseline_->begin());
}

std::string WorkState::display_name() const {
    return file_.empty() ? std::string("untitled") : file_.filename().string();
}

// Compares all the bytes, so colours changed and then put back count as unchanged. Before start or
// file there is no baseline and the answer is false.
bool WorkState::changed(Colours registers) const {
    return baseline_ && !std::equal(registers.begin(), registers.end(), baseline_->begin());
}

std::string WorkState::title(Colours registers) const {
    return "hue13 — " + display_name() + (changed(registers) ? " •" : "");
}

} // namespace sdl_host
