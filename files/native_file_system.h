// files/native_file_system.h — the PC's disk as a folder of the operating system.
//
// The native hosts mount one on the current folder; the start-up files fall back to a second,
// read-only one on the folder where hue13 is installed. Reading goes through read_file (no pipe
// ever waited on), writing through CarefulFile (nothing lost, split or handed to another owner).
#pragma once

#include "pc/disk.h"

#include <filesystem>

namespace files {

class NativeFileSystem : public pc::FileSystem {
  public:
    enum class Access { read_write, read_only };

    explicit NativeFileSystem(std::filesystem::path folder, Access access = Access::read_write)
        : folder_(std::move(folder)), access_(access) {}

    pc::ReadResult read(const std::string &name, std::size_t max_bytes) override;
    pc::NewFile create(const std::string &name) override;
    bool holds(const std::string &name) const override;

  private:
    std::filesystem::path path_of(const std::string &name) const;

    std::filesystem::path folder_;
    Access access_;
};

// Mounts the process's current folder on `disk`, as a tool or a test that runs program code does.
void mount_current_folder(pc::Disk &disk);

} // namespace files
