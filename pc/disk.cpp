// pc/disk.cpp — the PC's disk: handles over the host's file system.
#include "pc/disk.h"

#include <algorithm>
#include <cstring>

namespace pc {

// Serves the program's files from memory through numbered handles. Opening for reading fetches and
// decodes the whole content at once, and reads then move a position through it. Opening for
// writing gathers bytes that reach the target only in close, which encodes, writes and commits
// them. A handle is an index into handles_, and an emptied slot is given out again. Successful
// loads and saves end in record; a failed open, or a failed save on a valid handle, ends in fail,
// and each of the two raises its own serial.
struct Disk::OpenFile {
    std::string name;
    OpenMode mode = OpenMode::read;
    std::vector<uint8_t> bytes; // the whole content read, or everything written so far
    std::size_t position = 0;
    std::unique_ptr<WritableFile> target; // for writing: where the bytes go on close
};

Disk::Disk() : translator_(std::make_unique<Translator>()) {}
Disk::~Disk() = default;

// After the swap the parameter holds the file system mounted before, which goes back to the
// caller. Passing null unmounts, and opens then fail.
std::unique_ptr<FileSystem> Disk::mount(std::unique_ptr<FileSystem> files) {
    std::swap(files, files_);
    return files;
}

std::unique_ptr<FileSystem> Disk::set_fallback(std::unique_ptr<FileSystem> installed,
                                               std::vector<std::string> names) {
    std::swap(installed, installed_);
    installed_names_ = std::move(names);
    return installed;
}

std::unique_ptr<Translator> Disk::set_translator(std::unique_ptr<Translator> translator) {
    // Null stands for the pass-through default, so translator_ is never left null and open and
    // close call it unchecked.
    if (translator == nullptr) {
        translator = std::make_unique<Translator>();
    }
    std::swap(translator, translator_);
    return translator;
}

bool Disk::is_startup_file(const std::string &name) const {
    return std::find(installed_names_.begin(), installed_names_.end(), name) !=
           installed_names_.end();
}

ReadResult Disk::read_named(const std::string &name) {
    // Without a mounted file system the fallback is not asked either, even for a start-up file.
    if (files_ == nullptr) {
        return {ReadStatus::missing, {}, "no disk to read it from"};
    }
    ReadResult result = files_->read(name, kMaxFileBytes);
    // Only a missing file falls back. One that exists but is refused keeps its own reason instead
    // of being silently replaced by the installed copy.
    if (result.status == ReadStatus::missing && installed_ != nullptr && is_startup_file(name)) {
        result = installed_->read(name, kMaxFileBytes);
    }
    return result;
}

int Disk::open(std::string_view name_view, OpenMode mode) {
    const std::string name(name_view);
    auto file = std::make_unique<OpenFile>();
    file->name = name;
    file->mode = mode;
    if (mode == OpenMode::read) {
        ReadResult result = read_named(name);
        if (result.status != ReadStatus::ok) {
            (void)fail(name, false, result.why, true);
            return -1;
        }
        // A start-up name skips decoding wherever its bytes came from, the mounted file system
        // included.
        if (!is_startup_file(name)) {
            if (files::Outcome decoded = translator_->decode(name, result.bytes); !decoded) {
                (void)fail(name, false, decoded.why, false);
                return -1;
            }
        }
        file->bytes = std::move(result.bytes);
        record(name, file->bytes, false);
    } else {
        if (files_ == nullptr) {
            (void)fail(name, true, "no disk to write it to", true);
            return -1;
        }
        NewFile made = files_->create(name);
        if (made.file == nullptr) {
            (void)fail(name, true, made.why, true);
            return -1;
        }
        file->target = std::move(made.file);
    }
    // The lowest free slot is reused: with 0, 1 and 2 open, closing 1 makes the next open return
    // 1. A handle kept after its close may therefore name another file.
    auto free_slot = std::find(handles_.begin(), handles_.end(), nullptr);
    if (free_slot == handles_.end()) {
        handles_.push_back(std::move(file));
        return static_cast<int>(handles_.size() - 1);
    }
    *free_slot = std::move(file);
    return static_cast<int>(free_slot - handles_.begin());
}

Disk::OpenFile *Disk::find(int handle) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= handles_.size()) {
        return nullptr;
    }
    return handles_[static_cast<std::size_t>(handle)].get();
}

std::size_t Disk::read(int handle, std::span<uint8_t> into) {
    OpenFile *file = find(handle);
    if (file == nullptr || file->mode != OpenMode::read) {
        return 0;
    }
    // The position never passes the size, so the subtraction cannot wrap. With 768 bytes, position
    // 700 and room for 100, count is 68, and the next read returns 0.
    const std::size_t count = std::min(into.size(), file->bytes.size() - file->position);
    if (count > 0) {
        std::memcpy(into.data(), file->bytes.data() + file->position, count);
    }
    file->position += count;
    return count;
}

bool Disk::write(int handle, std::span<const uint8_t> bytes) {
    OpenFile *file = find(handle);
    if (file == nullptr || file->mode != OpenMode::write) {
        return false;
    }
    file->bytes.insert(file->bytes.end(), bytes.begin(), bytes.end());
    return true;
}

files::Outcome Disk::close(int handle) {
    OpenFile *file = find(handle);
    if (file == nullptr) {
        return "no such file handle";
    }
    // Taking the file out of its slot ends the handle whatever happens below. Each early return
    // then destroys the target uncommitted, which leaves the old file as it was.
    const std::unique_ptr<OpenFile> closing = std::move(handles_[static_cast<std::size_t>(handle)]);
    if (closing->mode == OpenMode::read) {
        return {};
    }
    // The translator encodes a copy, because committed and record below still need the bytes as
    // the program wrote them.
    std::vector<uint8_t> encoded = closing->bytes;
    // Called only if the translator asks, and before the commit, while the old content can still
    // be read. A failed read looks the same as no file: empty.
    const Translator::ReplacedContent replaced = [this, &closing] {
        if (files_ == nullptr) {
            return std::vector<uint8_t>();
        }
        ReadResult old = files_->read(closing->name, kMaxFileBytes);
        return old.status == ReadStatus::ok ? std::move(old.bytes) : std::vector<uint8_t>();
    };
    if (files::Outcome done = translator_->encode(closing->name, encoded, replaced); !done) {
        return fail(closing->name, true, done.why, false);
    }
    if (files::Outcome done = closing->target->write(encoded); !done) {
        return fail(closing->name, true, done.why, true);
    }
    if (files::Outcome done = closing->target->commit(); !done) {
        return fail(closing->name, true, done.why, true);
    }
    // The translator hears of the commit before record runs, since record asks it for part_of,
    // which describes the file as last written.
    translator_->committed(closing->name, encoded, closing->bytes);
    record(closing->name, closing->bytes, true);
    return {};
}

files::Outcome Disk::write_whole(const std::string &name, std::span<const uint8_t> bytes) {
    if (files_ == nullptr) {
        return name + ": no disk to write it to";
    }
    NewFile made = files_->create(name);
    if (made.file == nullptr) {
        return name + ": " + made.why;
    }
    if (files::Outcome done = made.file->write(bytes); !done) {
        return name + ": " + done.why;
    }
    if (files::Outcome done = made.file->commit(); !done) {
        return name + ": " + done.why;
    }
    return {};
}

files::Outcome Disk::fail(const std::string &name, bool writing, const std::string &why,
                          bool about_it) {
    failure_.name = name;
    failure_.writing = writing;
    // An empty reason still gives a sentence. For A.PAL with about_it set, a failed save without
    // one reads "A.PAL: cannot write it".
    const std::string reason =
        why.empty() ? std::string(writing ? "cannot write it" : "cannot read it") : why;
    failure_.why = about_it ? name + ": " + reason : reason;
    ++failure_.serial;
    return failure_.why;
}

void Disk::discard(int handle) {
    // The slot is emptied, not erased, because erasing it would shift the handles after it.
    if (find(handle) != nullptr) {
        handles_[static_cast<std::size_t>(handle)].reset();
    }
}

std::string Disk::name_of(int handle) const {
    if (handle < 0 || static_cast<std::size_t>(handle) >= handles_.size() ||
        handles_[static_cast<std::size_t>(handle)] == nullptr) {
        return {};
    }
    return handles_[static_cast<std::size_t>(handle)]->name;
}

void Disk::close_all() {
    // Unlike discard, this drops the slots too, so numbering starts again at 0.
    handles_.clear();
}

void Disk::record(const std::string &name, const std::vector<uint8_t> &content, bool written) {
    last_.name = name;
    last_.content = content;
    last_.written = written;
    last_.part = part_of(name);
    ++last_.serial;
}

std::string Disk::part_of(const std::string &name) const {
    return translator_ ? translator_->part_of(name) : std::string();
}

} // namespace pc
