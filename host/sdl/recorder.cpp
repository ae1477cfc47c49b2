// host/sdl/recorder.cpp — writes what the person did as a script that --script replays.
#include "host/sdl/recorder.h"

#include <array>
#include <utility>

namespace sdl_host {
namespace {

// Turns input steps into script lines, one line of text for each step. open() starts a recording
// in a CarefulFile, the input methods format their step and pass it to line(), and close() commits
// the file and lets go of it. While no recording is active line() drops the text, so the input
// methods need no check of their own. The tables give keys and buttons their script names.
constexpr std::array<std::pair<uint8_t, const char *>, 12> kExtendedNames = {{
    {0x48, "up"},
    {0x50, "down"},
    {0x4B, "left"},
    {0x4D, "right"},
    {0x47, "home"},
    {0x4F, "end"},
    {0x49, "pgup"},
    {0x51, "pgdn"},
    {0x52, "ins"},
    {0x53, "del"},
    {0x85, "f11"},
    {0x86, "f12"},
}};

// Keys that a script names with the scan code the window gives them too.
struct NamedControl {
    pc::Keystroke key;
    const char *name;
};
constexpr std::array<NamedControl, 4> kControlNames = {{
    {{0x1C, 13}, "enter"},
    {{0x01, 27}, "esc"},
    {{0x0E, 8}, "backspace"},
    {{0x0F, 9}, "tab"},
}};

constexpr std::array<std::pair<uint8_t, const char *>, 3> kButtonNames = {{
    {1, "left"},
    {2, "right"},
    {4, "middle"},
}};

} // namespace

std::string Recorder::open(const std::filesystem::path &file, const std::string &arguments) {
    close();
    // Held in a local until it is known to be open: on failure out_ stays empty, as close() left
    // it, and nothing is recorded.
    auto out = std::make_unique<files::CarefulFile>(file);
    if (!out->is_open()) {
        return file.string() + ": " + out->error();
    }
    out_ = std::move(out);
    file_ = file;
    line("# hue13 session; replay with: hue13 --script " + file.filename().string() +
         (arguments.empty() ? "" : " " + arguments));
    return {};
}

std::string Recorder::close() {
    if (out_ == nullptr) {
        return {};
    }
    std::string error;
    if (!out_->commit()) {
        error = file_.string() + ": " + out_->error();
    }
    // Comes after the error text is read from out_, and also follows a failed commit, so a second
    // close() returns an empty string.
    out_.reset();
    return error;
}

void Recorder::line(const std::string &text) {
    if (active()) {
        const std::string with_end = text + '\n';
        // Written at once, unbuffered: a session that ends by a crash or a kill keeps what it did.
        out_->write(std::span(reinterpret_cast<const uint8_t *>(with_end.data()), with_end.size()));
    }
}

void Recorder::move(int x, int y) {
    line("move " + std::to_string(x) + ' ' + std::to_string(y));
}

void Recorder::mickeys(int dx, int dy) {
    line("mickeys " + std::to_string(dx) + ' ' + std::to_string(dy));
}

// Compares the two masks bit by bit in table order, so one call can write several lines or none:
// before 1 and after 2 gives "release left", then "press right".
void Recorder::buttons(uint8_t before, uint8_t after) {
    for (const auto &[bit, name] : kButtonNames) {
        if ((before & bit) != (after & bit)) {
            line(std::string((after & bit) ? "press " : "release ") + name);
        }
    }
}

std::string Recorder::key_line(pc::Keystroke key) {
    if (key.character == 0 && key.scan != 0) {
        for (const auto &[scan, name] : kExtendedNames) {
            if (scan == key.scan) {
                return std::string("key ") + name;
            }
        }
        // These scan codes run without a gap, 0x3B giving f1 and 0x44 giving f10; f11 and f12 lie
        // outside the run and come from the table.
        if (key.scan >= 0x3B && key.scan <= 0x44) {
            return "key f" + std::to_string(key.scan - 0x3B + 1);
        }
        return "key 0 " + std::to_string(key.scan);
    }
    // Scan code and character must both match: character 13 with a scan code other than 0x1C is
    // written as "key 13", not "key enter".
    for (const auto &[control, name] : kControlNames) {
        if (control.scan == key.scan && control.character == key.character) {
            return std::string("key ") + name;
        }
    }
    return "key " + std::to_string(key.character);
}

void Recorder::key(pc::Keystroke key) {
    line(key_line(key));
}

void Recorder::quit() {
    line("quit");
}

} // namespace sdl_host
