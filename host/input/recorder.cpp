// host/input/recorder.cpp — writes what the person did as a script that --script replays.
#include "host/input/recorder.h"

#include "host/input/key_names.h"
#include "pc/mouse.h"
#include "text/shell_word.h"

#include <array>
#include <utility>

namespace host_input {

// Turns each step of input into one line of script text and sends it to a file that takes the
// target's place only when close commits it. open ends any earlier recording first and keeps the
// new file only once it has opened, so after a failed open the recorder is inactive. The step
// methods all write through line, which drops its text while no recording is active.
files::Outcome Recorder::open(const std::filesystem::path &file, const std::string &arguments) {
    (void)close();
    auto out = std::make_unique<files::CarefulFile>(file);
    if (!out->is_open()) {
        return file.string() + ": " + out->error();
    }
    out_ = std::move(out);
    file_ = file;
    line("# hue13 session; replay with: hue13 --script " +
         text::shell_word(file.filename().string()) + (arguments.empty() ? "" : " " + arguments));
    return {};
}

files::Outcome Recorder::close() {
    if (out_ == nullptr) {
        return {};
    }
    std::string error;
    if (!out_->commit()) {
        error = file_.string() + ": " + out_->error();
    }
    // Let go even when the commit failed, so a failure is reported once and the close in the
    // destructor finds nothing left to do.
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

void Recorder::buttons(uint8_t before, uint8_t after) {
    constexpr std::array<std::pair<uint8_t, const char *>, 3> kButtons = {
        {{pc::kLeftButton, "left"}, {pc::kRightButton, "right"}, {pc::kMiddleButton, "middle"}}};
    for (const auto &[bit, name] : kButtons) {
        // Tests one button at a time: an unchanged one writes nothing, and two that change
        // together give two lines, left before right before middle.
        if ((before & bit) != (after & bit)) {
            line(std::string((after & bit) ? "press " : "release ") + name);
        }
    }
}

std::string Recorder::key_line(pc::Keystroke key) {
    return "key " + key_words(key);
}

void Recorder::key(pc::Keystroke key) {
    line(key_line(key));
}

void Recorder::quit() {
    line("quit");
}

} // namespace host_input
