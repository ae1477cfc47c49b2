// host/session/recent_pick.cpp — picking one of the recent files by its digit.
#include "host/session/recent_pick.h"

#include "files/printable.h"

namespace session {

bool RecentPick::open(std::vector<std::filesystem::path> files) {
    if (files.size() > kOffered) {
        // The list is newest first, so the cut drops the oldest: 12 files become 9, one for each
        // digit.
        files.resize(kOffered);
    }
    files_ = std::move(files);
    return is_open();
}

std::optional<std::filesystem::path> RecentPick::key(Key key) {
    // Digit3 gives 3. For a key outside the digits the number means nothing, and the range check
    // below keeps it from being used.
    const int digit = static_cast<int>(key) - static_cast<int>(Key::Digit1) + 1;
    std::optional<std::filesystem::path> picked;
    if (key >= Key::Digit1 && key <= Key::Digit9 &&
        static_cast<std::size_t>(digit) <= files_.size()) {
        picked = files_[static_cast<std::size_t>(digit - 1)];
    }
    // The picked path is a copy, so emptying the list does not touch it.
    close();
    return picked;
}

std::string RecentPick::words() const {
    std::string text = "recent:";
    for (std::size_t n = 0; n < files_.size(); ++n) {
        text +=
            "  " + std::to_string(n + 1) + " " + files::printable(files_[n].filename().string());
    }
    return text;
}

} // namespace session
