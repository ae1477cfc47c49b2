// tests/session/waiting_loop.h — what the session's tests run the PC with: a main loop that
// waits as the editor's does, the working palette set in the registers alone, and a disk of
// files held in memory.
#pragma once

#include "files/memory_file_system.h"
#include "pc/machine.h"
#include "pc/services.h"

#include <cstdint>
#include <memory>
#include <span>

namespace session_test {

// A main loop that waits as the editor's does: mode 13h, `draw` given its screen, then the cursor
// shown and the pointer and its buttons polled alone.
inline void main_loop_drawing(void (*draw)(uint8_t *screen)) {
    REGS r;
    r.ax = 0x0013;
    int86(0x10, r);
    draw(pc::machine().video().memory());
    r = {};
    r.ax = 1;
    int86(0x33, r);
    for (;;) {
        r = {};
        r.ax = 3;
        int86(0x33, r);
    }
}

// The same on the screen as the mode left it.
inline void main_loop() {
    main_loop_drawing([](uint8_t *) {});
}

// Sets the working palette as app/host_palette.h does, here the registers alone: the session's
// SetPalette for a test.
inline void load_registers(const uint8_t *colours) {
    pc::machine().dac().load(std::span<const uint8_t, pc::kDacBytes>(colours, pc::kDacBytes));
}

// The machine's disk on files in memory while it lives; the file system before it is put back.
class MemoryDisk {
  public:
    MemoryDisk() {
        auto memory = std::make_unique<files::MemoryFileSystem>();
        files_ = &memory->files();
        before_ = pc::machine().disk().mount(std::move(memory));
    }
    ~MemoryDisk() { pc::machine().disk().mount(std::move(before_)); }
    MemoryDisk(const MemoryDisk &) = delete;
    MemoryDisk &operator=(const MemoryDisk &) = delete;

    files::MemoryFileSystem::Files &files() { return *files_; }

  private:
    files::MemoryFileSystem::Files *files_ = nullptr;
    std::unique_ptr<pc::FileSystem> before_;
};

} // namespace session_test
