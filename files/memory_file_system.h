// files/memory_file_system.h — the PC's disk as files held in memory.
//
// For a host without a file system of its own (the web page) and for tests: files are names
// mapped to their bytes; a file written is replaced when it is committed, never before.
#pragma once

#include "pc/disk.h"

#include <map>
#include <string>
#include <vector>

namespace files {

class MemoryFileSystem : public pc::FileSystem {
  public:
    using Files = std::map<std::string, std::vector<uint8_t>, std::less<>>;

    pc::ReadResult read(const std::string &name, std::size_t max_bytes) override;
    pc::NewFile create(const std::string &name) override;
    bool holds(const std::string &name) const override { return files_.contains(name); }

    Files &files() { return files_; }
    const Files &files() const { return files_; }

  private:
    Files files_;
};

} // namespace files
