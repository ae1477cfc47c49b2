// host/session/session.h — one editing session, the same for every host.
//
// Around the program a host keeps what is the person's and not the program's: which file the
// palette belongs to and whether it changed since (work_state.h, the title "hue13 — NAME •"),
// the undo history of palette states, the status line's facts (status_text.h) and the questions
// before closing (close_question.h). The window and the page each keep one Session and tell it
// when the program waits; neither keeps any of this itself. The host keys (host_keys.h) and the
// keys as DOS delivers them (dos_keys.h) live beside it.
//
// A palette change ends each time the program waits in its main loop (the PC's idle detector
// says it waits on the pointer alone): a drag released, a Dither, a Load. Undo, redo and Ctrl+S
// act only then, when no drag holds a component it read before and no dialog is open
// (app/host_palette.h); so does a palette command of a host's (apply), one undo step.
//
// A picture shown beside the editor (--preview) follows the palette: a tool that moves colours
// between entries moves the picture's pixels with them in the same undo step, so the picture
// looks the same and only the palette's order changes (on from the start; off, the pixels keep
// their entries and the picture shows the palette's new order). A palette saved over the picture's
// own file then writes its pixels where they now are too, in the same one write: at each wait the
// session tells the PC's disk the picture and where its entries are (pc/disk.h's ShownPicture),
// and the translator writes both (palette/disk_translator.h).
//
// The undo history keeps with each state where the picture's entries were then. A picture newly
// shown (dropped, opened, quantised) starts a new base: the states kept before it arrived held
// another picture's maps, which mean nothing for it, so they are all read as unmoved for it.
// Undo or redo among them leaves its pixels as they arrived while the colours step back and
// forth; the states kept after its arrival move them as the tools did.
#pragma once

#include "files/outcome.h"
#include "host/preview/following.h"
#include "host/session/close_question.h"
#include "host/session/status_text.h"
#include "host/session/work_state.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pc {
class Machine;
struct ShownPicture;
} // namespace pc

namespace session {

// Sets the program's working palette and the colour registers together (app/host_palette.h).
using SetPalette = std::function<void(const uint8_t *)>;

class Session {
  public:
    // `start_file`: the palette file the colours started in (a PALETTE on the command line).
    explicit Session(std::filesystem::path start_file = {}) : start_file_(std::move(start_file)) {}

    // The program waits for input: when it waits in its main loop, the change before has ended,
    // and a file read or written since the last wait (Load, Save as) is the palette's file now.
    // The disk hears of the picture shown, whose file a save then keeps it in.
    // `active` is the editor's active colour (app/host_palette.h), whose swatch shows the palette.
    // `marker` is the range marker, when the host reads it: once it has left entry 0 a range is
    // marked (marked()).
    void note_wait(pc::Machine &machine, uint8_t active = 0,
                   std::optional<uint8_t> marker = std::nullopt);

    // Whether the person marked a range (a right click on another entry than the first) since
    // the program started: until then the colour tools act on the active colour alone.
    bool marked() const { return marked_; }
    // A note for the status line, in the entry's place until the pointer moves on (what a tool
    // acted on, what a save came to).
    void tell(std::string note) { set_note(std::move(note)); }

    // The picture beside the editor, its pixels following the palette's entries (nullptr
    // without one).
    // `file` is the picture's own file, beside which save_picture_beside() writes.
    void show_picture(preview::Picture picture, std::filesystem::path file = {});
    const preview::FollowingPicture *picture() const {
        return picture_.empty() ? nullptr : &picture_;
    }
    // How often the picture's pixels changed since it was shown, for a host that draws it.
    uint64_t picture_changes() const { return picture_changes_; }
    bool following() const { return following_; }
    void set_following(bool on) { following_ = on; }
    // Writes the picture as it now is, an indexed PNG whose palette is the registers (what the
    // preview shows), or the reason it was not, naming the file.
    files::Outcome save_picture(const pc::Machine &machine,
                                const std::filesystem::path &file) const;
    // What the picture's entries come to, as the status line's note shows it (Alt+E): how many
    // it uses, how many it leaves unused, and the entries it uses whose colour an earlier one it
    // uses has too ("picture: 40 entries used, 216 unused; 2 duplicated: 12=5 40=7", what merge
    // would join). Empty without a picture.
    std::string note_entries(const pc::Machine &machine);
    // The active colour's light ramp (light_ramp.h) as the status line's note shows it: "light
    // ramp of 17: 17 16 112 0".
    std::string note_light_ramp(const pc::Machine &machine, uint8_t active);
    // The same in a new file beside the picture's own ("art.png" gives "art-1.png", the first
    // number free), never over a file; the line to show the person ("saved art-1.png", or
    // why not), which the status line shows too. `saved` is the file written. It is written
    // through the PC's disk, on the file system the host mounted, never through the translator.
    std::string save_picture_beside(pc::Machine &machine, std::filesystem::path &saved);

    // Steady screen colours (host/session/editor_screen.h), off by default: the editor's own
    // screens in the VGA's default colours while the grid and the swatch show the palette.
    bool steady() const { return steady_; }
    void set_steady(bool on);
    // What the status line says in place of the entry: what Ctrl+S did, or which key makes the
    // screens steady after a palette file darkened them. Empty: nothing.
    const std::string &note() const { return note_; }

    // Puts back the state one step back (or forward) through `set`; true when the palette
    // changed. Only while the program waits in its main loop: asked at any other time, nothing
    // happens.
    bool step(const pc::Machine &machine, bool redo, const SetPalette &set);
    // Sets the palette to `colours` through `set` as one undoable change (a colour tool), on the
    // same terms; true when it was kept as a new state. `moved` says where the tool moved each
    // entry's colour: the picture's pixels follow, while following(), in the same step.
    bool apply(const pc::Machine &machine, Colours colours, const SetPalette &set,
               const std::optional<PictureMap> &moved = std::nullopt);

    // Saves the registers to the palette's file (Ctrl+S) through `save`, which then is the file
    // the palette is in; only while the program waits in its main loop. With the line to show
    // the person: what was saved, why not, or, before any file, to name one with Save as.
    struct Saved {
        bool saved = false;
        std::string line; // empty: nothing was tried (the program does not wait in its loop)
    };
    Saved save(const pc::Machine &machine, const SavePalette &save);

    // "hue13 — NAME", with " •" while the registers differ from the file's palette, and
    // " — steady screens" while they are.
    std::string title(const pc::Machine &machine) const;
    bool changed(const pc::Machine &machine) const;
    // The status line's facts; the entry under the driver's pointer when `pointer_over`. A note
    // stands in the entry's place until the pointer moves to another entry than the one it was
    // first shown over.
    StatusInfo status(const pc::Machine &machine, bool pointer_over);

    // The window's close button, Alt+F4 or File → Exit: whether to stop editing now, asking and
    // saving first over unsaved changes (close_question.h). `ended`: the program left its loop
    // (Exit), so the colours are those of its last wait in it; else the registers as they are.
    bool may_stop(const pc::Machine &machine, bool ended, const Ask &ask, const SavePalette &save,
                  const Tell &tell, const std::function<void(const std::string &)> &say) const;
    // Keep editing after File → Exit: the host starts the program again on the colours of its
    // last wait (restart_colours()); the start-up files it reads again are no palette files.
    void restarting() { restarting_ = true; }
    // Whether the colours of the program's last wait in its main loop are in no file: a File,
    // Exit now would ask.
    bool unsaved_at_last_wait() const { return work_.started() && work_.changed(last_waiting_); }
    Colours restart_colours() const { return last_waiting_; }

    const WorkState &work() const { return work_; }
    const UndoHistory &history() const { return history_; }
    // The registers when the program last waited in its main loop.
    const pc::Registers &last_waiting() const { return last_waiting_; }

  private:
    // Records a file the disk read or wrote since the one recorded last; true when there was one.
    bool take_file(const pc::Machine &machine);
    void set_note(std::string note);
    // After a save: "saved FILE, its pixels where the tools moved them" when it wrote the
    // picture's moved pixels into FILE, else empty.
    std::string picture_note(const std::string &file);
    // The picture's pixels where `map` puts the entries of the picture read.
    void move_picture_to(const PictureMap &map);
    // After a palette file: the hint when an entry the screens are drawn in left its default.
    void hint_if_darkened(const pc::Machine &machine, uint8_t active);

    std::filesystem::path start_file_;
    bool steady_ = false;
    std::string note_;
    std::optional<int> note_over_; // the entry under the pointer (-1: none) when it was shown
    WorkState work_;
    UndoHistory history_;
    pc::Registers last_waiting_{};
    uint64_t files_seen_ = 0; // the disk's serial of the file last recorded in work_
    bool restarting_ = false; // the program starts again: the next wait takes no file
    bool marked_ = false;
    preview::FollowingPicture picture_;
    std::shared_ptr<pc::ShownPicture> shown_; // what the disk is told of it; null without one
    uint64_t pictures_saved_ = 0;             // shown_->saved when last told
    std::filesystem::path picture_file_;
    uint64_t picture_changes_ = 0;
    bool following_ = true;
};

} // namespace session
