// files/careful_file.h — the one way hue13 writes a file: never lost, split or handed over.
//
// Every file hue13 writes goes through here: the editor's saves (through the PC's disk),
// palconv, `shot`, `dump`, `--preview`'s output, the window's screenshots and `--record`.
//
// - The target is reached once, folder by folder, every link judged on the way and every name
//   looked up relative to the folder before it (files/path_walk.h); the file found is opened
//   without following a link and checked to be the one judged (its device and inode), else the
//   walk is made again. The fresh file, the kept copy and the rename are all made in the folder's
//   own descriptor, so no other user can move a name between the check and the write, and a
//   path is as long as a shell's `>` takes (the fresh names are short, in the folder).
// - The new content goes to a fresh file made with O_EXCL and an unpredictable name in the
//   target's own folder, named `.hue13-XXXXXX`: short enough for any legal target name, and
//   recognisable when a killed process left one behind (it can be deleted). It replaces the
//   target by rename only after the write, the flush, fsync and close all succeeded; the folder
//   is synced after the rename. On any failure the fresh file is removed and the target is as it
//   was. A new file is made as a shell's `>` makes it: mode 0666 less the umask, or the
//   folder's default ACL.
// - A symbolic link stays: the file it names gets the content (a dangling link creates the file
//   it names, as a shell's `>` does; a loop is refused, ELOOP). In a sticky folder anyone may
//   write to, only a link, a file or a pipe of the saving user or of the folder's owner is
//   followed or written; another's is refused, named with its owner.
// - A replaced file keeps its mode (set-id bits too, set again after the content, since a write
//   by a user who is not root clears them), owner, group and extended attributes (ACLs and
//   security labels among them, where the user may set them), and gets no others: an ACL the
//   folder's default would give the fresh file is taken off again. Where the owner cannot be
//   kept (changing it is not permitted to us), the file has more than one hard link, the folder
//   does not let us make a file beside it or has no room for one (ENOSPC, EDQUOT: the file may
//   be on a disk with room, a bind mount), or the rename is refused (a bind mount, EBUSY;
//   another file system, EXDEV), it is written in place instead (files/in_place.h): replacing
//   it would hand another user's file to us, or split the links (the other names would keep
//   the old content). In place the old content is kept beside it until the new is synced, and
//   put back on a failure.
// - A read-only target is refused (EACCES): one we may not write, and one with no write
//   permission for anyone, which even root does not replace (it was marked read-only on purpose).
// - A stream is written as a stream, never replaced: a device or a pipe is opened for writing
//   as it stands, non-blocking first so that a pipe with no reader is refused at once (ENXIO)
//   instead of waited on for ever. A socket is refused: nothing can be written to one by name.
//   A name that leads through /proc/PID/fd/N (`/dev/stdout`,
//   `/dev/fd/N`) to a descriptor of this process is written through a copy of that descriptor
//   (it goes on where the descriptor stands, and appends where it appends); any other (another
//   process's, or one we opened for reading) is opened by its name, appending where that
//   descriptor appends and from the start otherwise, as a shell's `>` does.
// - The content written is kept in memory until the commit (a fresh file may still have to go
//   in place): a write costs about the new content's size, never the old file's.
#pragma once

#include "files/descriptor.h"
#include "files/outcome.h"
#include "files/system_calls.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace files {

// The prefix of the fresh files; anything named so in a folder is a write that did not finish.
inline constexpr const char *kTemporaryPrefix = ".hue13-";

class CarefulFile {
  public:
    // Prepares the write. When it cannot be made, is_open() is false and error() says why.
    explicit CarefulFile(const std::filesystem::path &target,
                         const SystemCalls &calls = real_system_calls());
    ~CarefulFile(); // without a commit that succeeded: the fresh file removed, the target as it was
    CarefulFile(const CarefulFile &) = delete;
    CarefulFile &operator=(const CarefulFile &) = delete;

    bool is_open() const { return state_ != State::closed; }
    // Writes on (a device, a pipe or a fresh file get the bytes at once); false once any write
    // failed.
    bool write(std::span<const uint8_t> bytes);
    // Puts the content in place; false (and error()) when that failed.
    bool commit();
    // What went wrong, as "cannot create it: ..." or "cannot write it: ..."; empty if nothing.
    const std::string &error() const { return error_; }

  private:
    enum class State { closed, fresh, in_place, direct };
    // What an open of the name judged came to: the file judged, another (the walk is made
    // again), or a failure (error() says why).
    enum class Opened { judged, changed, failed };

    bool fail(const char *what, int error_number);
    bool fail(const char *what, const std::string &why);
    Opened open_judged(int flags, const struct stat &judged, int &fd);
    Opened open_reached(const struct stat &judged);
    Opened open_stream(const struct stat &judged);
    Opened open_existing(const struct stat &judged);
    void open_descriptor();
    void open_fresh(const struct stat *existing);
    void go_in_place();
    bool may_go_in_place() const;
    bool commit_fresh();
    bool commit_in_place();
    void remove_fresh();
    void discard();

    const SystemCalls &calls_;
    State state_ = State::closed;
    Descriptor folder_;            // the folder the target is in (O_PATH)
    std::string name_;             // the target's name in it
    std::filesystem::path shown_;  // where the target is, every link followed, for messages
    Descriptor target_;            // the file there, open for writing, when there is one
    bool target_writable_ = false; // `target_` may be written over (in place)
    int fd_ = -1;                  // the fresh file, or the stream
    std::string fresh_;            // the fresh file's name while there is one
    std::vector<uint8_t> content_; // all that was written, while it may still go in place
    bool keep_content_ = false;
    mode_t set_id_mode_ = 0; // a fresh file's mode with set-id bits, set again at commit
    bool failed_ = false;
    std::string error_;
};

// The whole of `bytes` written carefully to `file`: empty on success, else "FILE: reason".
files::Outcome write_file(const std::filesystem::path &file, std::span<const uint8_t> bytes,
                          const SystemCalls &calls = real_system_calls());

} // namespace files
