// host/session/close_question.h — never losing work silently: the questions asked before hue13
// ends, their choices and what each does.
//
// Closing the window (its close button, Alt+F4) over changes that are in no file asks: keep
// editing (the default, also for Esc), or quit without saving. Choosing Exit over such changes
// asks once the program has left its loop: save to the file last read or written, save to a new
// numbered file beside it ("mine.gpl" gives "mine-1.gpl", the first number free;
// "untitled-1.pal" in the current folder before any file), or quit without saving. Enter saves
// to the new file, which can never overwrite anything; so does a question closed without an
// answer. A save that fails says why and asks again. Without changes nothing is asked, and a
// script is never asked anything.
//
// The words and the choices are the session's; a host only shows a Question and reports the
// answer chosen (the window in a message box of its own).
#pragma once

#include "host/session/work_state.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace session {

enum class CloseAnswer { KeepEditing, Quit };
enum class ExitAnswer { SaveToFile, SaveToNewFile, Quit };

struct Choice {
    int answer; // a CloseAnswer or an ExitAnswer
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
// Writes a palette file as Save writes one; the reason on failure, empty on success.
using SavePalette =
    std::function<std::string(const std::filesystem::path &, std::span<const uint8_t, 768>)>;

// `file`: the name the title shows.
Question close_question(const std::string &file);
// `file`: the file last read or written (empty: none, and saving to it is not offered).
Question exit_question(const std::filesystem::path &file, const std::filesystem::path &new_file);
Notice save_failed(const std::filesystem::path &file, const std::string &why);

// Whether the window may close now: without unsaved changes, or when the person says to quit.
bool may_close(const WorkState &work, Colours registers, const Ask &ask);

// After the program ended by itself (File, Exit): over unsaved changes, asks whether to save
// them, saves them where the answer says, and asks again after a save that failed. Each line
// for the person's terminal ("saved mine-1.gpl", or why not) goes to `say`.
void settle_before_exit(const WorkState &work, Colours registers, const Ask &ask,
                        const SavePalette &save, const Tell &tell,
                        const std::function<void(const std::string &)> &say);

// The first "STEM-N.EXT" (N = 1, 2, ...) beside `file` that does not exist; with no file,
// "untitled-N.pal" in `folder`.
std::filesystem::path numbered_beside(const std::filesystem::path &file,
                                      const std::filesystem::path &folder);

} // namespace session
