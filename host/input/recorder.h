// host/input/recorder.h — writes what the person did as a script that --script replays.
//
// Each step of input the window delivers (input_queue.h) is written as its script line, so the
// script replays to the same screen and colour registers.
//
// The file is written carefully (files/careful_file.h): each line goes straight into the
// fresh file beside the target, which replaces the target when the recorder ends. A session that
// ends by a crash or a kill keeps what it did in that fresh file (`.hue13-XXXXXX` beside the
// target) and leaves any old recording as it was.
#pragma once

#include "files/careful_file.h"
#include "files/outcome.h"
#include "pc/keyboard.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace host_input {

class Recorder {
  public:
    Recorder() = default;
    ~Recorder() { (void)close(); }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;
    // An empty string on success, else the reason the file cannot be written. The first line
    // says how to replay it: `hue13 --script FILE` and `arguments`, the words the session's
    // start depends on (the picture and palette that gave the start colours).
    files::Outcome open(const std::filesystem::path &file, const std::string &arguments = {});
    bool active() const { return out_ != nullptr; }
    // Puts the recording in place; the reason when that failed, else an empty string.
    files::Outcome close();

    void move(int x, int y);
    void mickeys(int dx, int dy);
    void buttons(uint8_t before, uint8_t after);
    void key(pc::Keystroke key);
    // A line for what the host itself did to the palette: "undo", "redo" or a colour tool's.
    void palette_line(const std::string &text) { line(text); }
    void quit();

    // The script line for a keystroke, in the words a script names it with (host/script).
    static std::string key_line(pc::Keystroke key);

  private:
    void line(const std::string &text);
    std::unique_ptr<files::CarefulFile> out_;
    std::filesystem::path file_;
};

} // namespace host_input
