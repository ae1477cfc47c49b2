// host/session/close_question.h — never losing work silently: the one question asked before
// hue13 stops editing, its choices and what each does.
//
// Closing the window (its close button, Alt+F4) and File → Exit over changes that are in no file
// ask the same question, while the editor's last screen is still shown: "Save to NAME" (the
// default, for Enter), "Quit without saving", or "Keep editing" (also Esc). NAME is the file
// last read or written, or a new numbered file ("mine.gpl" gives "mine-1.gpl", the first number
// free; "untitled-1.pal" in the current folder) when there is none or a save to it failed. A save
// that fails says why and asks again; a question closed without an answer saves to a new
// numbered file, which can never overwrite anything. Keep editing after a close request goes on
// as before; after File → Exit the host starts the editor again on the same colours. Without
// changes nothing is asked, and a script is never asked anything.
//
// The words and the choices are the session's; a host only shows a Question and reports the
// answer chosen (the window in a message box of its own).
#pragma once

#include "files/outcome.h"
#include "host/session/work_state.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace session {

enum class LeaveAnswer { Save, Quit, KeepEditing, SaveToNewFile };

struct Choice {
    int answer; // a LeaveAnswer
    std::string label;
    bool enter = false;  // the default, for Enter
    bool escape = false; // the answer for Esc
};

struct Question {
    std::string title;
    std::string text;
    std::vector<Choice> choices;
    int unanswered; // the answer of a question closed without one, or that cannot be asked
};

struct Notice {
    std::string title;
    std::string text;
};

// Shows a question and gives the answer chosen (Question::unanswered when none).
using Ask = std::function<int(const Question &)>;
using Tell = std::function<void(const Notice &)>;
// Writes a palette file as Save writes one; why not, naming the file, when it failed.
using SavePalette =
    std::function<files::Outcome(const std::filesystem::path &, std::span<const uint8_t, 768>)>;

// The question, offering to save to `target`.
Question leave_question(const std::filesystem::path &target);
// `why` names the file ("mine.gpl: cannot write it: No space left on device").
Notice save_failed(const std::string &why);

// Whether the host's file system (the one the program's files are on, pc/disk.h) holds a name.
using Held = std::function<bool(const std::filesystem::path &)>;

// Whether editing may stop now (true), saving first where the answer says, or whether the person
// keeps editing (false). Without changes nothing is asked; without `save` the question offers no
// save. Each line for the person's terminal ("saved mine-1.gpl", or why not) goes to `say`. A new
// file is numbered past the names `held` says are taken.
bool may_stop_editing(const WorkState &work, Colours registers, const Ask &ask,
                      const SavePalette &save, const Tell &tell,
                      const std::function<void(const std::string &)> &say, const Held &held);

// The first "STEM-N.EXT" (N = 1, 2, ...) beside `file` that `held` does not hold; with no file,
// "untitled-N.pal" in `folder` (the name alone for "."). `held` asks the file system the file
// will be written on, so a name on the page's disk is as taken as one in a folder.
std::filesystem::path numbered_beside(const std::filesystem::path &file,
                                      const std::filesystem::path &folder, const Held &held);

} // namespace session
