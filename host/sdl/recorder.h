// host/sdl/recorder.h — writes what the person did as a script that --script replays.
//
// The window delivers input in the same steps as the script host (pointer moves in screen
// pixels, mickeys, button changes, keys), so writing each delivered step as its script line
// gives a script that replays to the same screen and colour registers.
#pragma once

#include "pc/keyboard.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace sdl_host {

class Recorder {
  public:
    Recorder() = default;
    // An empty string on success, else the reason the file cannot be written.
    std::string open(const std::filesystem::path &file);
    bool active() const { return out_.is_open(); }

    void move(int x, int y);
    void mickeys(int dx, int dy);
    void buttons(uint8_t before, uint8_t after);
    void key(pc::Keystroke key);
    void quit();

    // The script line for a keystroke as the window delivers it.
    static std::string key_line(pc::Keystroke key);

  private:
    void line(const std::string &text);
    std::ofstream out_;
};

} // namespace sdl_host
