// tests/session/waiting_loop.h — what the session's tests run the PC with: a main loop that
// waits as the editor's does, and a disk of files held in memory.
#pragma once

#include "files/memory_file_system.h"
#include "pc/machine.h"
#include "pc/services.h"

#include <memory>

namespace session_test {

// A main loop that waits as the editor's does: mode 13h, the cursor shown, the pointer and its
// buttons polled alone.
inline void main_loop() {
    REGS r;
    r.ax = 0x0013;
    int86(0x10, r);
    r = {};
    r.ax = 1;
    int86(0x33, r);
    for (;;) {
        r = {};
        r.ax = 3;
        int86(0x33, r);
    }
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
