// host/session/keeping.cpp — what a run keeps for the next.
#include "host/session/keeping.h"

#include "host/session/cycling.h"
#include "pc/machine.h"

namespace session {
namespace {

// The rate cycling runs at when it starts at `rate` (0: its own).
int cycling_at(int rate) {
    // The rate is read back from a Cycling instead of returning `rate` as it came, so 0 turns into
    // the number cycling runs at by itself.
    Cycling cycling;
    if (rate > 0) {
        cycling.set_rate(rate);
    }
    return cycling.rate();
}

} // namespace

Changes changes_between(const Kept &started, const Kept &ended) {
    Changes changes;
    if (ended.steady_screens != started.steady_screens) {
        changes.steady_screens = ended.steady_screens;
    }
    // A scale missing at either end is no change, so a window that never showed leaves the kept
    // scale alone.
    if (ended.scale && started.scale && *ended.scale != *started.scale) {
        changes.scale = ended.scale;
    }
    // Both rates are resolved first: a start at 0 and an end at the same rate given outright count
    // as equal.
    if (cycling_at(ended.cycling_rate) != cycling_at(started.cycling_rate)) {
        changes.cycling_rate = cycling_at(ended.cycling_rate);
    }
    if (ended.preview_place && ended.preview_place != started.preview_place) {
        changes.preview_place = ended.preview_place;
    }
    return changes;
}

void Keeping::opened(const std::filesystem::path &file) const {
    if (opened_ && !file.empty()) {
        opened_(file.string());
    }
}

void Keeping::waited(const pc::Machine &machine) {
    const pc::FileRecord &last = machine.disk().last_file();
    // The serial tells a new record from one already told, even when the same name comes again. Of
    // several files between two waits, only the last is told.
    if (last.serial != told_) {
        told_ = last.serial;
        opened(last.name);
    }
}

} // namespace session
