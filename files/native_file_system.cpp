// files/native_file_system.cpp — the disk's files in a folder of the operating system.
#include "files/native_file_system.h"

#include "files/careful_file.h"
#include "files/read_file.h"

namespace files {
namespace {

// Turns a disk's names into paths under one folder and passes the work on: reads go to read_file,
// writes to a CarefulFile owned by the writer that create returns. An empty name is turned away
// before a path is built, since joined to the folder it would name the folder itself.
class NativeWritableFile : public pc::WritableFile {
  public:
    explicit NativeWritableFile(const std::filesystem::path &target) : file_(target) {}
    bool is_open() const { return file_.is_open(); }
    const std::string &error() const { return file_.error(); }
    Outcome write(std::span<const uint8_t> bytes) override {
        return file_.write(bytes) ? Outcome() : Outcome(file_.error());
    }
    Outcome commit() override { return file_.commit() ? Outcome() : Outcome(file_.error()); }

  private:
    CarefulFile file_;
};

} // namespace

// An empty folder means the process's current one: the name stays relative, so a later change of
// the current folder changes where it leads.
std::filesystem::path NativeFileSystem::path_of(const std::string &name) const {
    return folder_.empty() ? std::filesystem::path(name) : folder_ / name;
}

pc::ReadResult NativeFileSystem::read(const std::string &name, std::size_t max_bytes) {
    pc::ReadResult result;
    if (name.empty()) {
        return result;
    }
    FileRead file = read_file(path_of(name), max_bytes, Limit::refuse);
    // Asked before the error text, which a missing file may carry too: in the other order it would
    // be reported as refused.
    if (file.missing) {
        result.status = pc::ReadStatus::missing;
        result.why = file.error;
    } else if (!file.error.empty()) {
        result.status = pc::ReadStatus::refused;
        result.why = file.error;
    } else {
        result.status = pc::ReadStatus::ok;
        result.bytes = std::move(file.bytes);
    }
    return result;
}

pc::NewFile NativeFileSystem::create(const std::string &name) {
    if (access_ == Access::read_only) {
        return {nullptr, "cannot create it: a folder hue13 only reads from"};
    }
    if (name.empty()) {
        return {nullptr, "cannot create it: No such file or directory"};
    }
    auto file = std::make_unique<NativeWritableFile>(path_of(name));
    // A writer that could not open its file is dropped here and only its reason goes back, so the
    // caller never holds one that failed to open.
    if (!file->is_open()) {
        return {nullptr, file->error()};
    }
    return {std::move(file), {}};
}

bool NativeFileSystem::holds(const std::string &name) const {
    if (name.empty()) {
        return false;
    }
    // The name itself, a link not followed: a dangling link holds its name too. An error that
    // leaves it unknown lets the name be tried, and the write says what is wrong.
    std::error_code error;
    const std::filesystem::file_type type =
        std::filesystem::symlink_status(path_of(name), error).type();
    // On an error other than absence, such as a parent folder that may not be searched,
    // symlink_status gives none, which counts as not held.
    return type != std::filesystem::file_type::not_found &&
           type != std::filesystem::file_type::none;
}

void mount_current_folder(pc::Disk &disk) {
    disk.mount(std::make_unique<NativeFileSystem>(std::filesystem::path()));
}

} // namespace files
