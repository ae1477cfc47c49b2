// pc/call_log.h — the program's conversation with the machine, recorded in order for tests.
//
// Off until a test turns it on. While on, every service the program calls is one entry: the video
// mode set and got, each mouse driver function with its arguments and results, the keyboard status
// and character input, each write to the DAC's ports, and the disk's opens and closes. The screen
// itself is not a service: when display memory changed between two calls, an entry "screen
// written" stands between them, so the order of drawing and cursor calls can be read from the list.
// The cursor never shows in display memory, so this list is where hiding it around drawing shows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pc {

enum class Service {
    kVideo,         // INT 10h, function in AH (AX for 1010h)
    kMouse,         // INT 33h, function in AX
    kKeyboard,      // INT 21h, 16h or 09h: the interrupt in the high byte of function, AH low
    kPort,          // a write to an I/O port (the DAC's 3C7h, 3C8h, 3C9h, the timer's); function is
                    // the port
    kDisk,          // function kDiskOpen or kDiskClose
    kScreenWritten, // display memory changed since the previous entry
};

inline constexpr uint16_t kDiskOpen = 0;
inline constexpr uint16_t kDiskClose = 1;

struct Call {
    Service service;
    uint16_t function = 0;
    std::vector<int> arguments;
    std::vector<int> results;
    std::string name; // the file of a disk call
};

// The entry as one line, e.g. "mouse hide", "mouse status -> 330 25 1", "out 3C8h 0",
// "set mode 19", "open BUTTON.PIC rb -> 1", "screen written".
std::string describe(const Call &call);

class CallLog {
  public:
    // Starts a fresh list; `screen` is the display memory to watch for writes.
    void start(std::span<const uint8_t> screen);
    void stop();
    bool on() const { return on_; }

    // Called by the services as the program calls them (the disk's by the program's fopen and
    // fclose, pc/dos_file.h); nothing happens while the log is off.
    void record(Call call);
    void disk_open(const std::string &name, const std::string &mode, bool opened);
    void disk_close(const std::string &name, bool closed);
    // After a service wrote display memory itself (a mode set clears it): not the program's write.
    void screen_set_by_machine();

    // What was recorded so far, a screen written since the last call included.
    const std::vector<Call> &calls();
    std::vector<std::string> lines();

  private:
    void note_screen();
    bool on_ = false;
    std::span<const uint8_t> screen_;
    std::vector<uint8_t> last_screen_;
    std::vector<Call> calls_;
};

} // namespace pc
