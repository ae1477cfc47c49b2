// host/web/page_disk.cpp — the page's disk: the PC's files held in memory, shown to the page.
#include "host/web/page_disk.h"

#include "files/native_file_system.h"
#include "host/startup_files.h"
#include "palette/disk_translator.h"
#include "pc/machine.h"

#include <algorithm>
#include <vector>

namespace web_host {
namespace {

// Commits to the memory, then tells the page.
class PageWritableFile final : public pc::WritableFile {
  public:
    // Keeps references to the file system's memory and callback, so an open file must not outlive
    // the PageFileSystem that made it.
    PageWritableFile(std::unique_ptr<pc::WritableFile> inner, files::MemoryFileSystem &memory,
                     std::string name, const PageFileSystem::Committed &committed)
        : inner_(std::move(inner)), memory_(memory), name_(std::move(name)), committed_(committed) {
    }
    files::Outcome write(std::span<const uint8_t> bytes) override { return inner_->write(bytes); }
    files::Outcome commit() override {
        // A failed commit returns here, before the page is told of a file that was not stored.
        if (files::Outcome done = inner_->commit(); !done) {
            return done;
        }
        if (committed_) {
            // The bytes are read back from the memory under the file's name; at() throws if the
            // commit left nothing there. The span views the stored vector, so a callback that
            // keeps the bytes must copy them.
            committed_(name_, memory_.files().at(name_));
        }
        return {};
    }

  private:
    std::unique_ptr<pc::WritableFile> inner_;
    files::MemoryFileSystem &memory_;
    std::string name_;
    const PageFileSystem::Committed &committed_;
};

} // namespace

pc::ReadResult PageFileSystem::read(const std::string &name, std::size_t max_bytes) {
    return memory_.read(name, max_bytes);
}

pc::NewFile PageFileSystem::create(const std::string &name) {
    if (std::find(host::kStartupFiles.begin(), host::kStartupFiles.end(), name) !=
        host::kStartupFiles.end()) {
        return {nullptr, "not saved: it is the name of a start-up file, which the page always "
                         "takes from those it carries; choose another name"};
    }
    pc::NewFile inner = memory_.create(name);
    if (!inner.file) {
        return inner;
    }
    return {std::make_unique<PageWritableFile>(std::move(inner.file), memory_, name, committed_),
            {}};
}

// Writes straight to the memory, past create(): the page is not told of a file it handed in
// itself, and start-up names are not refused. A file already under that name is replaced.
void PageFileSystem::put(const std::string &name, std::span<const uint8_t> bytes) {
    memory_.files()[name] = std::vector<uint8_t>(bytes.begin(), bytes.end());
}

PageFileSystem &mount_page_disk(pc::Disk &disk, const std::string &startup_folder,
                                PageFileSystem::Committed committed) {
    auto page = std::make_unique<PageFileSystem>(std::move(committed));
    // Taken before the move empties `page`: the object keeps its address, but the disk now owns
    // it, so the returned reference lasts only as long as the mount.
    PageFileSystem &files = *page;
    disk.mount(std::move(page));
    disk.set_fallback(std::make_unique<files::NativeFileSystem>(
                          startup_folder, files::NativeFileSystem::Access::read_only),
                      {host::kStartupFiles.begin(), host::kStartupFiles.end()});
    disk.set_translator(std::make_unique<palconv::DiskTranslator>(&pc::machine().dac()));
    return files;
}

} // namespace web_host
