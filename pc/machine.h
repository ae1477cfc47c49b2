// pc/machine.h — the emulated PC as a host sees it.
//
// One machine per process (the program's globals point into it), reached through machine().
// A host drives it: it delivers input through the devices' host-side calls, reads the screen
// through video() and dac(), and runs the program with run_program(). The device classes live
// in their own headers; this file ties them together.
#pragma once

#include "pc/call_log.h"
#include "pc/dac.h"
#include "pc/disk.h"
#include "pc/heap.h"
#include "pc/host_link.h"
#include "pc/idle.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/resident_palette.h"
#include "pc/timer.h"
#include "pc/video.h"

#include <functional>
#include <string>

namespace pc {

class Machine {
  public:
    Video &video() { return video_; }
    Dac &dac() { return dac_; }
    MouseDriver &mouse() { return mouse_; }
    Keyboard &keyboard() { return keyboard_; }
    Timer &timer() { return timer_; }
    Heap &heap() { return heap_; }
    IdleDetector &idle() { return idle_; }
    CallLog &call_log() { return call_log_; }
    Disk &disk() { return disk_; }
    // Loaded after each switch to mode 13h; set by the host, kept across power_on.
    ResidentPalette &resident_palette() { return resident_palette_; }
    const Video &video() const { return video_; }
    const Dac &dac() const { return dac_; }
    const MouseDriver &mouse() const { return mouse_; }
    const Keyboard &keyboard() const { return keyboard_; }
    const Disk &disk() const { return disk_; }

    // Power-on state: text mode 3, default registers, driver reset, empty queues, fresh heap
    // counters, the call log off and empty, no file open. Display memory keeps its address;
    // the disk keeps what the host mounted.
    void power_on();

    // Called by every input service: tells the host, and hands it control when the program waits.
    void poll(PollKind kind);
    // The program waits as the editor's main loop does: it polled the pointer and its buttons
    // alone, no button is held, the cursor is shown, in mode 13h. Only then may a host set the
    // program's working palette (undo and redo; app/host_palette.h).
    bool waits_on_pointer_alone() const;

    // What DOS character output (INT 21h 02h) has written so far.
    std::string &console() { return console_; }

    HostLink *host() const { return host_; }
    void attach(HostLink *host) { host_ = host; }

  private:
    Video video_;
    Dac dac_;
    MouseDriver mouse_;
    Keyboard keyboard_;
    Timer timer_;
    Heap heap_;
    IdleDetector idle_;
    CallLog call_log_;
    Disk disk_;
    ResidentPalette resident_palette_;
    HostLink *host_ = nullptr;
    std::string console_;
};

// The one machine of this process.
Machine &machine();

// Runs `entry` (the program's main) on `machine()` with `host` attached. When the host ends the
// program early (ProgramEnd), every heap block the program still holds is released and the video
// mode in force before the start is set again, as the program's own end would. Returns true when
// the program ended by itself, false when the host ended it.
bool run_program(HostLink &host, const std::function<void()> &entry);

} // namespace pc
