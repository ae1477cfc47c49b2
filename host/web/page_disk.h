// host/web/page_disk.h — the page's disk: the PC's files held in memory, shown to the page.
//
// The editor on the page mounts one on the PC's disk (pc/disk.h). The page puts files in (those
// kept in the browser's storage, those dropped on it or chosen with "Open…"), and hears of every
// file the program commits, which it keeps and downloads. The start-up files are read from the
// copies the program carries, when the page's disk has none of its own.
#pragma once

#include "files/memory_file_system.h"
#include "pc/disk.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace web_host {

class PageFileSystem final : public pc::FileSystem {
  public:
    // Called with a file's name and bytes once the program committed it.
    using Committed = std::function<void(const std::string &, std::span<const uint8_t>)>;
    explicit PageFileSystem(Committed committed) : committed_(std::move(committed)) {}

    pc::ReadResult read(const std::string &name, std::size_t max_bytes) override;
    pc::NewFile create(const std::string &name) override;
    bool holds(const std::string &name) const override { return memory_.holds(name); }

    void put(const std::string &name, std::span<const uint8_t> bytes);

  private:
    files::MemoryFileSystem memory_;
    Committed committed_;
};

// Mounts a page disk on `disk`, with the carried start-up files (in `startup_folder`) behind it
// and the palette formats translated by name; returns it for the page to fill. A start-up file's
// name is never written: the page starts from the files it carries whatever its storage holds,
// so a file saved under such a name would be lost at the next visit (the disk's reason says so,
// and the session desk tells it on the page's status line).
PageFileSystem &mount_page_disk(pc::Disk &disk, const std::string &startup_folder,
                                PageFileSystem::Committed committed);

} // namespace web_host
