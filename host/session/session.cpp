// host/session/session.cpp — one editing session, the same for every host.
#include "host/session/session.h"

#include "host/preview/recolour.h"
#include "host/session/editor_screen.h"
#include "host/session/light_ramp.h"
#include "pc/machine.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace session {

void Session::note_wait(pc::Machine &machine, uint8_t active, std::optional<uint8_t> marker) {
    // A save the program makes from here on writes the picture's pixels where they now are, in
    // the same write as the palette, when it goes over the picture's file.
    machine.disk().show_picture(shown_);
    // Waits elsewhere, in a dialog for example, are passed over, so a palette in the middle of
    // such work never becomes an undo state.
    if (!machine.waits_on_pointer_alone()) {
        return;
    }
    // Once set, the mark stays through later waits with no marker, until a restart clears it.
    if (marker && *marker != 0) {
        marked_ = true;
    }
    const auto registers = machine.dac().registers();
    // The branches run from the rarest case to the plainest, and one at most is taken. Start and
    // restart come before take_file, so that files read on the way up are not mistaken for a Load;
    // take_file comes before the last branch, so that a loaded palette is not treated as the
    // person's own edit.
    if (!work_.started()) {
        // The start-up files were read before: only files read or written from now on
        // (Load, Save as) are palette files.
        work_.start(registers, start_file_,
                    start_file_.empty() ? std::string()
                                        : machine.disk().part_of(start_file_.string()));
        // Taking the current serial marks each file read so far as seen.
        files_seen_ = machine.disk().last_file().serial;
        if (!start_file_.empty()) {
            hint_if_darkened(machine, active);
        }
        // This first state is what undo can go back to at the furthest.
        history_.keep(registers, picture_.moved());
    } else if (restarting_) {
        restarting_ = false;
        marked_ = false; // the program starts afresh, nothing marked
        // The restarted program has read its start-up files again, which must not pass for a file
        // the person loaded.
        files_seen_ = machine.disk().last_file().serial;
        history_.keep(registers, picture_.moved());
    } else if (take_file(machine)) {
        // Set even when picture_note has nothing to say, which clears the note left from before
        // the file. A hint that follows replaces it.
        set_note(picture_note(machine.disk().last_file().name));
        if (!machine.disk().last_file().written) {
            hint_if_darkened(machine, active);
        }
        history_.keep(registers, picture_.moved());
    } else if (history_.keep(registers, picture_.moved())) {
        // keep() says whether the state is a new one, so a wait where nothing changed leaves the
        // note standing.
        set_note({}); // a change of the person's own: what was said before is old news
    }
    // may_stop asks about these registers once the program has ended, when the machine's own may
    // no longer hold the palette.
    std::copy(registers.begin(), registers.end(), last_waiting_.begin());
}

bool Session::take_file(const pc::Machine &machine) {
    const pc::FileRecord &last = machine.disk().last_file();
    // The serial is compared and not the name, so loading the same file twice counts twice.
    if (last.serial == files_seen_) {
        return false;
    }
    files_seen_ = last.serial;
    work_.file(last.name, machine.dac().registers(), last.part);
    return true;
}

void Session::hint_if_darkened(const pc::Machine &machine, uint8_t active) {
    // With steady colours on there is nothing left to hint at.
    if (steady_) {
        return;
    }
    // The pointer is drawn in 0 and 15; everything on the screen outside the grid's cells and
    // the swatch is the editor's own.
    std::array<bool, 256> drawn_in{};
    drawn_in[0] = drawn_in[15] = true;
    const auto pixels = machine.video().pixels();
    for (int y = 0; y < pc::kScreenHeight; ++y) {
        for (int x = 0; x < pc::kScreenWidth; ++x) {
            const uint8_t index = pixels[static_cast<std::size_t>(y * pc::kScreenWidth + x)];
            // Pixels that show the palette itself are meant to change with it, so only the others
            // count as the editor's drawing.
            if (!shows_live(x, y, index, active)) {
                drawn_in[index] = true;
            }
        }
    }
    const auto registers = machine.dac().registers();
    for (std::size_t i = 0; i < drawn_in.size(); ++i) {
        // An entry the editor draws in is off when one of its three registers differs from the VGA
        // default; entry 7 compares 21 to 23.
        if (drawn_in[i] &&
            !std::equal(registers.begin() + static_cast<std::ptrdiff_t>(3 * i),
                        registers.begin() + static_cast<std::ptrdiff_t>(3 * i + 3),
                        pc::kVgaDefaultPalette.begin() + static_cast<std::ptrdiff_t>(3 * i))) {
            set_note("Ctrl+F7: steady screen colours");
            // One such entry is enough for the hint.
            return;
        }
    }
}

void Session::set_note(std::string note) {
    note_ = std::move(note);
    // With no entry remembered, the next status() ties the new note to whatever the pointer is
    // over then.
    note_over_.reset();
}

void Session::set_steady(bool on) {
    steady_ = on;
    if (on) {
        set_note({}); // a hint to turn them on is done with
    }
}

bool Session::step(const pc::Machine &machine, bool redo, const SetPalette &set) {
    if (!set || !machine.waits_on_pointer_alone()) {
        return false;
    }
    // undo() and redo() move the history's position, so the checks above must come first: a
    // refused step would otherwise lose its place.
    const std::optional<pc::Registers> state = redo ? history_.redo() : history_.undo();
    if (!state) {
        return false;
    }
    set(state->data());
    // Kept up to date here as well, so that a program that ends before its next wait is still
    // judged by the stepped colours.
    last_waiting_ = *state;
    // The map is asked for after the step, so it is the one kept with the state now reached.
    move_picture_to(history_.picture());
    return true;
}

bool Session::apply(const pc::Machine &machine, Colours colours, const SetPalette &set,
                    const std::optional<PictureMap> &moved) {
    if (!set || !machine.waits_on_pointer_alone()) {
        return false;
    }
    set(colours.data());
    PictureMap map = picture_.moved();
    // The new move goes on top of the earlier ones: if the map sends 5 to 9 and `moved` sends 9 to
    // 12, 5 now goes to 12. When the picture does not follow, the colours change and its pixels
    // stay.
    if (moved && following_ && !picture_.empty()) {
        for (uint8_t &to : map) {
            to = (*moved)[to];
        }
    }
    // The colours are already set by now; false says only that the same colours and map were there
    // before.
    if (!history_.keep(colours, map)) {
        return false;
    }
    move_picture_to(map);
    std::copy(colours.begin(), colours.end(), last_waiting_.begin());
    return true;
}

void Session::move_picture_to(const PictureMap &map) {
    // An equal map is passed over so that picture_changes_ counts real changes only.
    if (!picture_.empty() && map != picture_.moved()) {
        picture_.set_moved(map);
        // shown_ is what note_wait gives the disk, so its map has to change together with
        // picture_, or a save would write the pixels in their old places.
        shown_->moved = map;
        ++picture_changes_;
    }
}

void Session::show_picture(preview::Picture picture, std::filesystem::path file) {
    // The pixels are copied here before the picture is moved into picture_ below; the other way
    // round there would be none left to copy.
    shown_ = std::make_shared<pc::ShownPicture>(
        pc::ShownPicture{picture.width, picture.height, picture.pixels, picture_unmoved()});
    // The count goes back to 0 along with the new shown picture, whose saves are counted afresh.
    pictures_saved_ = 0;
    picture_ = preview::FollowingPicture(std::move(picture));
    picture_file_ = std::move(file);
    // The maps kept with the states before were the last picture's: for this one every state
    // before its arrival leaves its pixels as they arrived.
    history_.forget_pictures();
    ++picture_changes_;
}

std::string Session::picture_note(const std::string &file) {
    // The count differs only when the picture was saved since the last look; any other file gets
    // no words.
    if (shown_ == nullptr || shown_->saved == pictures_saved_) {
        return {};
    }
    // Taking over the count keeps the same save from being told twice, even when the words are
    // empty because nothing ever moved.
    pictures_saved_ = shown_->saved;
    return picture_.ever_moved() ? "saved " + file + ", its pixels where the tools moved them"
                                 : std::string();
}

std::string Session::note_light_ramp(const pc::Machine &machine, uint8_t active) {
    // The ramp is worked out from the registers as they are now; the note does not follow later
    // edits.
    set_note(light_ramp_note(active, light_ramp(machine.dac().registers(), active)));
    return note_;
}

std::string Session::note_entries(const pc::Machine &machine) {
    if (picture_.empty()) {
        return {};
    }
    const auto registers = machine.dac().registers();
    const auto colour = [&registers](std::size_t i) {
        return std::array<uint8_t, 3>{registers[3 * i], registers[3 * i + 1], registers[3 * i + 2]};
    };
    int used = 0;
    std::vector<std::string> twins;
    for (std::size_t i = 0; i < 256; ++i) {
        // Entries the picture has no pixel in are left out of both the count and the duplicates.
        if (picture_.uses()[i] == 0) {
            continue;
        }
        ++used;
        // Each entry is paired with the lowest used one of its colour, and the search stops there:
        // if 4, 9 and 20 are alike, the list is "9=4 20=4".
        for (std::size_t earlier = 0; earlier < i; ++earlier) {
            if (picture_.uses()[earlier] != 0 && colour(earlier) == colour(i)) {
                twins.push_back(std::to_string(i) + "=" + std::to_string(earlier));
                break;
            }
        }
    }
    // With three entries used and one pair alike, the words are "picture: 3 entries used, 253
    // unused; 1 duplicated: 9=4".
    std::string words = "picture: " + std::to_string(used) + (used == 1 ? " entry" : " entries") +
                        " used, " + std::to_string(256 - used) + " unused";
    if (!twins.empty()) {
        words += "; " + std::to_string(twins.size()) + " duplicated:";
        for (const std::string &twin : twins) {
            words += " " + twin;
        }
    }
    set_note(words);
    return note_;
}

std::string Session::save_picture_beside(pc::Machine &machine, std::filesystem::path &saved) {
    if (picture_.empty()) {
        return {};
    }
    const std::filesystem::path named =
        picture_file_.empty() ? std::filesystem::path("picture.png") : picture_file_;
    pc::Disk &disk = machine.disk();
    // The extension is replaced because a PNG is written whatever the source was: art/sky.bmp asks
    // for a free name beside art/sky.png. The disk is asked which names are taken.
    saved = numbered_beside(
        named.parent_path() / (named.stem().string() + ".png"), ".",
        [&disk](const std::filesystem::path &name) { return disk.holds(name.string()); });
    // Through the host's file system, as the program's files go: on the page that is its disk,
    // where the picture is kept and downloaded, and where the name is judged free.
    std::vector<uint8_t> bytes;
    files::Outcome written =
        png::encode_indexed(preview::recoloured(picture_.now(), machine.dac().registers()), bytes);
    // Bytes are written only when the encoding worked; otherwise its reason stays in `written` and
    // becomes the note.
    if (written) {
        written = disk.write_whole(saved.string(), bytes);
    }
    set_note(written ? "saved " + saved.filename().string() : written.why);
    return note_;
}

files::Outcome Session::save_picture(const pc::Machine &machine,
                                     const std::filesystem::path &file) const {
    if (picture_.empty()) {
        return "no picture to save (run with --preview PICTURE)";
    }
    return preview::write_recoloured(file, picture_.now(), machine.dac().registers());
}

Session::Saved Session::save(const pc::Machine &machine, const SavePalette &save) {
    if (!save || !machine.waits_on_pointer_alone()) {
        return {};
    }
    const std::filesystem::path file = work_.file_name();
    Saved saved;
    const auto registers = machine.dac().registers();
    if (file.empty()) {
        saved.line = "No file yet: name one with File, Save as...";
    } else if (files::Outcome done = save(file, registers); !done) {
        saved.line = done.why;
    } else {
        // work_ is told only after the file was written, so a failed save does not count as one.
        work_.file(file, registers, machine.disk().part_of(file.string()));
        files_seen_ = machine.disk().last_file().serial; // the save's own record is this file
        const std::string moved = picture_note(file.string());
        // When the save also wrote a picture whose pixels had moved, the line says that in place
        // of the plain words.
        saved = {true, moved.empty() ? "saved " + file.string() : moved};
    }
    set_note(saved.line);
    return saved;
}

std::string Session::title(const pc::Machine &machine) const {
    return work_.title(machine.dac().registers()) + (steady_ ? " — steady screens" : "");
}

bool Session::changed(const pc::Machine &machine) const {
    return work_.changed(machine.dac().registers());
}

StatusInfo Session::status(const pc::Machine &machine, bool pointer_over) {
    const auto registers = machine.dac().registers();
    StatusInfo info;
    info.file = work_.file_name().empty() ? std::string() : work_.display_name();
    info.changed = work_.changed(registers);
    // Without a picture the field stays empty, whether following is on or off.
    if (!picture_.empty()) {
        info.picture = following_ ? "picture follows" : "picture stays";
    }
    if (pointer_over) {
        // The mouse counts two steps across for each pixel, so 101 is column 50; down, it counts
        // pixels. Both are clamped because they index the screen below.
        const int x = std::clamp(machine.mouse().x() >> 1, 0, pc::kScreenWidth - 1);
        const int y = std::clamp(static_cast<int>(machine.mouse().y()), 0, pc::kScreenHeight - 1);
        const uint8_t index =
            machine.video().pixels()[static_cast<std::size_t>(y * pc::kScreenWidth + x)];
        const std::size_t at = 3u * index;
        info.entry = StatusEntry{index, registers[at], registers[at + 1], registers[at + 2]};
    }
    // -1 stands for no entry, so leaving the screen also counts as moving on.
    const int over = info.entry ? info.entry->index : -1;
    // The first call after a note only remembers the entry under the pointer. A later call over a
    // different entry clears the note; moving between pixels of the same entry keeps it.
    if (!note_.empty() && note_over_ && *note_over_ != over) {
        set_note({}); // the pointer went on to something else
    }
    if (!note_.empty()) {
        note_over_ = over;
        // The note takes the entry's place in what is returned, though the entry was needed above
        // to tell whether the pointer moved on.
        info.entry.reset();
        info.note = note_;
    }
    return info;
}

bool Session::may_stop(const pc::Machine &machine, bool ended, const Ask &ask,
                       const SavePalette &save, const Tell &tell,
                       const std::function<void(const std::string &)> &say) const {
    // After the end, the colours of the last main-loop wait, undo or apply are judged; while the
    // program runs, the live registers are.
    const Colours registers = ended ? Colours(last_waiting_) : machine.dac().registers();
    const pc::Disk &disk = machine.disk();
    return may_stop_editing(
        work_, registers, ask, save, tell, say,
        [&disk](const std::filesystem::path &name) { return disk.holds(name.string()); });
}

} // namespace session
