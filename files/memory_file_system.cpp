// files/memory_file_system.cpp — files held in memory.
#include "files/memory_file_system.h"

#include "files/read_file.h"

#include <algorithm>

namespace files {
namespace {

// Keeps files as a map from names to bytes: a read copies a whole file out, and a write gathers in
// the writer's own buffer until commit stores it under the name. The writer holds a reference to
// the map, so it must not outlive the file system that created it. Of two writers on one name, the
// last to commit wins.
class MemoryWritableFile : public pc::WritableFile {
  public:
    MemoryWritableFile(MemoryFileSystem::Files &files, std::string name)
        : files_(files), name_(std::move(name)) {}
    Outcome write(std::span<const uint8_t> bytes) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return {};
    }
    Outcome commit() override {
        // A copy, so the buffer stays: a write after this commit adds to it, and a second commit
        // stores the longer content whole.
        files_[name_] = bytes_;
        return {};
    }

  private:
    MemoryFileSystem::Files &files_;
    std::string name_;
    std::vector<uint8_t> bytes_;
};

} // namespace

pc::ReadResult MemoryFileSystem::read(const std::string &name, std::size_t max_bytes) {
    pc::ReadResult result;
    const auto found = files_.find(name);
    if (found == files_.end()) {
        result.why = "cannot open it: No such file or directory";
        return result;
    }
    if (found->second.size() > max_bytes) {
        result.status = pc::ReadStatus::refused; // as a file on a disk: never read in part
        result.why = too_large();
        return result;
    }
    result.status = pc::ReadStatus::ok;
    result.bytes = found->second;
    return result;
}

pc::NewFile MemoryFileSystem::create(const std::string &name) {
    if (name.empty()) {
        return {nullptr, "cannot create it: No such file or directory"};
    }
    return {std::make_unique<MemoryWritableFile>(files_, name), {}};
}

} // namespace files
