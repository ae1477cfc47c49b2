// pc/disk.h — the PC's disk: the file services the program's stdio calls reach, as DOS's.
//
// The program opens a named file for reading or writing, reads or writes bytes, and closes it
// (pc/dos_file.h gives it these as C streams). The disk itself holds no file API: it asks the
// FileSystem the host mounted (the native host's is the operating system's folder, the web
// page's is in memory), so every rule about how a file is found, refused or safely replaced
// lives once, in that file system.
//
// A file opened for reading is read whole when it is opened (a longer file than kMaxFileBytes is
// refused; the program reads palettes, fonts, menus and pictures, none near that) and then served
// from memory; a file
// opened for writing collects what the program writes and hands it to the file system when it is
// closed, so the old file is replaced only by a complete new one. Between the file and the
// program sits a Translator: on open for reading it may give the program other bytes than the
// file's (a palette format decoded to raw 6-bit bytes), on close after writing it may encode the
// program's bytes before they are committed, reading the file they replace if it needs to (a
// format that keeps something of the old file). The default passes bytes through.
//
// For a few names (the start-up files) a read that finds no file in the mounted file system
// falls back to a second, read-only one (where hue13 is installed); those files are no palettes
// and pass by the Translator. The disk also remembers the name and content of the file last read
// or written, for a host's title and "unsaved" mark.
//
// A failure carries its reason (files/outcome.h) from where it happened to the person. The file
// system and a file being written say what went wrong with "it" in the system's words ("cannot
// open it: Permission denied", "cannot write it: No space left on device"); the disk puts the
// file's name before that. The translator's reasons are whole sentences that name the file and,
// for a text, its line and the wrong value ("bad.gpl:2: red '300' is out of range 0..255"). The
// program only learns that an open or a close failed, as from DOS; the disk keeps the sentence of
// the last failure (last_failure()) for the host's status line, its close question and stderr.
//
// A host that shows a picture beside the program, its pixels following the palette's entries,
// tells the disk about it each time the program waits (show_picture): a save of the palette over
// the picture's own file then writes the palette and the picture's pixels where they now are in
// one write, through the translator, so no moment has the file's old pixels under the new palette.
#pragma once

#include "files/outcome.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// The one bound of every file hue13 reads whole: 32 MiB, room for any palette and for the largest
// picture the preview shows. The disk (Load, the start-up files), `hue13 PALETTE`, palconv, the
// preview and the page all refuse a longer file, in the same words (files/read_file.h).
inline constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;

// A picture shown beside the program, read from a file, whose pixels the host moves between the
// palette's entries with their colours. The host owns it and keeps `moved` current; the disk
// holds it weakly, so a picture no longer shown is no longer kept in any file.
struct ShownPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> read;        // its pixels as its file held them, an entry each, row by row
    std::array<uint8_t, 256> moved{}; // where the pixels of each entry read are now
    uint64_t saved = 0; // how many saves wrote its pixels where they now are (the translator's)
};

enum class ReadStatus {
    ok,      // bytes holds the file's content (a file over max_bytes is refused)
    missing, // no file of that name: a fallback may be asked
    refused, // there is one but it cannot be read (a folder, a pipe, no permission, ...)
};

struct ReadResult {
    ReadStatus status = ReadStatus::missing;
    std::vector<uint8_t> bytes;
    std::string why; // missing or refused: why, about "it" ("cannot open it: Permission denied")
};

// A file being written. Destroyed without a successful commit, it leaves the target as it was.
class WritableFile {
  public:
    virtual ~WritableFile() = default;
    virtual files::Outcome write(std::span<const uint8_t> bytes) = 0;
    // Makes what was written the file's content; on failure the target is as it was.
    virtual files::Outcome commit() = 0;
};

// A file made for writing, or why none could be.
struct NewFile {
    std::unique_ptr<WritableFile> file; // null when it cannot be made
    std::string why;                    // then why, about "it" ("cannot create it: ...")
};

// The file API a host gives the disk. Names are the program's, relative to the file system's
// folder unless absolute.
class FileSystem {
  public:
    virtual ~FileSystem() = default;
    virtual ReadResult read(const std::string &name, std::size_t max_bytes) = 0;
    // A file that will replace (or create) `name` when committed.
    virtual NewFile create(const std::string &name) = 0;
    // Whether something already has the name `name` (a file, a folder, a link): a name a host
    // picks for a new file must not be one.
    virtual bool holds(const std::string &name) const = 0;
};

// What the program sees of a file's bytes; installed by a host to translate formats by name.
class Translator {
  public:
    virtual ~Translator() = default;
    // The bytes the program reads from `name`, given the file's; a failure refuses the open.
    virtual files::Outcome decode(const std::string &name, std::vector<uint8_t> &bytes) {
        (void)name;
        (void)bytes;
        return {};
    }
    // Reads the content of the file an encode replaces: empty when there is none or it cannot
    // be read. The file is read only when this is called.
    using ReplacedContent = std::function<std::vector<uint8_t>()>;

    // The bytes committed to `name`, given the program's; a failure fails the close (nothing
    // written).
    virtual files::Outcome encode(const std::string &name, std::vector<uint8_t> &bytes,
                                  const ReplacedContent &replaced) {
        (void)name;
        (void)bytes;
        (void)replaced;
        return {};
    }
    // `name` now holds `file`, encoded from the program's `program` bytes.
    virtual void committed(const std::string &name, std::span<const uint8_t> file,
                           std::span<const uint8_t> program) {
        (void)name;
        (void)file;
        (void)program;
    }
    // Which part of the file `name` the program's bytes are, as last read or written, when the
    // file holds more than one palette ("bank 3 of 14"); empty when they are the whole file.
    virtual std::string part_of(const std::string &name) const {
        (void)name;
        return {};
    }
    // The picture shown beside the program (expired: none), which an encode over its file keeps
    // where its pixels now are.
    virtual void show_picture(std::weak_ptr<ShownPicture> picture) { (void)picture; }
};

// The file last read or written through the disk, as the program saw it.
struct FileRecord {
    std::string name;
    std::vector<uint8_t> content; // the program's bytes (after decoding, before encoding)
    bool written = false;         // written by the program, not read
    uint64_t serial = 0;          // 0: no file yet; grows with every file recorded
    std::string part;             // the translator's part_of(name): "bank 3 of 14", or empty
};

// The last open or close that failed through the disk, and why.
struct FileFailure {
    std::string name;
    std::string why;      // the whole sentence, naming the file ("mine.gpl: cannot write it: ...")
    bool writing = false; // a save (an open for writing, or its close), not a Load
    uint64_t serial = 0;  // 0: none yet; grows with every failure
};

enum class OpenMode { read, write };

class Disk {
  public:
    Disk();
    ~Disk();
    Disk(const Disk &) = delete;
    Disk &operator=(const Disk &) = delete;

    // Each returns what was installed before, so a caller can put it back. Without a file
    // system every open fails, as on a PC without a disk.
    std::unique_ptr<FileSystem> mount(std::unique_ptr<FileSystem> files);
    std::unique_ptr<FileSystem> set_fallback(std::unique_ptr<FileSystem> installed,
                                             std::vector<std::string> names);
    std::unique_ptr<Translator> set_translator(std::unique_ptr<Translator> translator);
    // The translator's part_of(name): which part of the file the program has, or empty.
    std::string part_of(const std::string &name) const;
    // Tells the translator the picture shown beside the program (ShownPicture).
    void show_picture(std::weak_ptr<ShownPicture> picture) {
        translator_->show_picture(std::move(picture));
    }

    // For a file a host writes itself, beside the program's (a picture saved): whether the file
    // system holds `name`, and `bytes` written to it as they are, never through the translator,
    // replacing it only once whole. It is no file of the program's: neither last_file() nor
    // last_failure() hears of it, and a failure's reason names the file.
    bool holds(const std::string &name) const { return files_ != nullptr && files_->holds(name); }
    files::Outcome write_whole(const std::string &name, std::span<const uint8_t> bytes);

    // A handle (0 or more), or -1 when the file cannot be opened.
    int open(std::string_view name, OpenMode mode);
    // Bytes copied into `into` from the reading position; 0 at the end or for a bad handle.
    std::size_t read(int handle, std::span<uint8_t> into);
    // false for a bad handle or one opened for reading.
    [[nodiscard]] bool write(int handle, std::span<const uint8_t> bytes);
    // Ends the handle; for one opened for writing, encodes and commits what was written. A
    // failure (a bad handle too) says why.
    files::Outcome close(int handle);
    // Ends the handle without committing anything.
    void discard(int handle);
    // Ends every open handle without committing anything.
    void close_all();
    // The name the handle was opened with; empty for a bad handle.
    std::string name_of(int handle) const;

    const FileRecord &last_file() const { return last_; }
    const FileFailure &last_failure() const { return failure_; }

  private:
    struct OpenFile;

    bool is_startup_file(const std::string &name) const;
    ReadResult read_named(const std::string &name);
    void record(const std::string &name, const std::vector<uint8_t> &content, bool written);
    // Keeps the failure's sentence; `about_it` (the file system's words) gets the name before it.
    files::Outcome fail(const std::string &name, bool writing, const std::string &why,
                        bool about_it);
    OpenFile *find(int handle);

    std::unique_ptr<FileSystem> files_;
    std::unique_ptr<FileSystem> installed_;
    std::vector<std::string> installed_names_;
    std::unique_ptr<Translator> translator_;
    std::vector<std::unique_ptr<OpenFile>> handles_; // index = handle; null = free
    FileRecord last_;
    FileFailure failure_;
};

} // namespace pc
