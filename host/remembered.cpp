// host/remembered.cpp — a window run's settings and recent files (see remembered.h).
#include "host/remembered.h"

#include "files/printable.h"
#include "host/startup_files.h"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace host {

namespace {

// Decides whether a run remembers anything at all, and puts that choice in front of each read or
// write of the settings folder. The constructor makes the choice once and loads the values;
// apply() then fills in what the command line left open, opened() records files as the run goes
// on, and keep() writes changes back. The listing function at the end works without the class.
// Start-up files, matched by file name with case ignored, are kept out of the recent list.
bool is_startup_file(const std::filesystem::path &file) {
    const std::string name = file.filename().string();
    return std::any_of(kStartupFiles.begin(), kStartupFiles.end(), [&](std::string_view startup) {
        return std::equal(name.begin(), name.end(), startup.begin(), startup.end(),
                          [](char a, char b) {
                              return std::toupper(static_cast<unsigned char>(a)) ==
                                     std::toupper(static_cast<unsigned char>(b));
                          });
    });
}

} // namespace

// active_ is set before folder_ takes the path over, so the emptiness test sees the folder as it
// was passed in. An empty folder leaves the run inactive, with values_ at its defaults.
Remembered::Remembered(const Options &options, std::filesystem::path folder, std::ostream &err)
    : active_(!options.no_settings && !options.script && !options.recent && !folder.empty()),
      folder_(std::move(folder)), err_(err) {
    if (!active_) {
        return;
    }
    const settings::Read read = settings::read_settings(folder_);
    for (const std::string &problem : read.problems) {
        say(problem + (read.readable ? " (ignored)" : " (starting without the settings)"));
    }
    // When the read failed, writable_ turns false and keep() does nothing for the rest of the run,
    // so an unreadable settings file is not overwritten.
    values_ = read.values;
    writable_ = read.readable;
}

void Remembered::apply(Options &options) const {
    if (!active_) {
        return;
    }
    if (options.scale == 0 && values_.scale) {
        options.scale = *values_.scale;
    }
    // Only a true aspect gives way to the stored value; one that is already false stands.
    if (options.aspect && values_.aspect) {
        options.aspect = *values_.aspect;
    }
    if (!options.steady_screens && values_.steady_screens) {
        options.steady_screens = *values_.steady_screens;
    }
}

std::vector<std::filesystem::path> Remembered::recent_files() const {
    return active_ ? settings::read_recent(folder_) : std::vector<std::filesystem::path>{};
}

void Remembered::opened(const std::filesystem::path &file) {
    if (!active_ || is_startup_file(file)) {
        return;
    }
    // After a failure later files are still tried, but told_recent_ keeps the message from coming
    // again.
    if (const files::Outcome added = settings::add_recent(folder_, file); !added && !told_recent_) {
        say(added.why);
        told_recent_ = true;
    }
}

void Remembered::keep(const settings::Values &changed) {
    if (!active_ || !writable_) {
        return;
    }
    if (const files::Outcome written = settings::write_settings(folder_, changed); !written) {
        say(written.why);
    }
}

void Remembered::say(const std::string &problem) {
    err_ << "hue13: " << files::printable(problem) << '\n';
}

int print_recent(const Options &options, const std::filesystem::path &folder, std::ostream &out,
                 std::ostream &err) {
    if (options.no_settings || folder.empty()) {
        return 0;
    }
    std::string problem;
    // Whatever the read returned is printed before the problem is looked at.
    for (const std::filesystem::path &file : settings::read_recent(folder, &problem)) {
        out << file.string() << '\n';
    }
    if (!problem.empty()) {
        err << "hue13: " << files::printable(problem) << '\n';
        return 1;
    }
    return 0;
}

} // namespace host
