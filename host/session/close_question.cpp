// host/session/close_question.cpp — the questions asked before hue13 ends over unsaved changes.
#include "host/session/close_question.h"

namespace session {
namespace {

constexpr const char *kQuestionTitle = "hue13 — unsaved changes";

int as_int(LeaveAnswer a) {
    return static_cast<int>(a);
}

} // namespace

// Save has to stay the first choice: may_stop_editing erases the first one when the host cannot
// save.
Question leave_question(const std::filesystem::path &target) {
    return {kQuestionTitle,
            "The palette has changes that are in no file. Save them before you stop editing?",
            {
                {as_int(LeaveAnswer::Save), "Save to " + target.filename().string(), true},
                {as_int(LeaveAnswer::Quit), "Quit without saving"},
                {as_int(LeaveAnswer::KeepEditing), "Keep editing", false, true},
            },
            as_int(LeaveAnswer::SaveToNewFile)};
}

Notice save_failed(const std::string &why) {
    return {"hue13 — not saved", "The palette is not saved. " + why};
}

bool may_stop_editing(const WorkState &work, Colours registers, const Ask &ask,
                      const SavePalette &save, const Tell &tell,
                      const std::function<void(const std::string &)> &say, const Held &held) {
    if (!work.started() || !work.changed(registers)) {
        return true;
    }
    // With no file yet, the question offers the numbered name from its first round on.
    bool file_failed = work.file_name().empty();
    for (;;) {
        // Worked out anew each round, so a name that has been taken since the last one is stepped
        // past.
        const std::filesystem::path fresh = numbered_beside(work.file_name(), ".", held);
        Question question = leave_question(file_failed ? fresh : work.file_name());
        if (!save) {
            question.choices.erase(question.choices.begin());
            // A question closed without an answer must not ask for a save that cannot be made, so
            // it keeps editing instead.
            question.unanswered = as_int(LeaveAnswer::KeepEditing);
        }
        const int answer = ask(question);
        if (answer == as_int(LeaveAnswer::Quit)) {
            return true;
        }
        // Without `save`, every answer but Quit keeps editing.
        if (answer == as_int(LeaveAnswer::KeepEditing) || !save) {
            return false;
        }
        // Once the save to the work's own file has failed, Save goes to the numbered name too,
        // which is the name the question then shows.
        const bool to_file = answer == as_int(LeaveAnswer::Save) && !file_failed;
        const std::filesystem::path target = to_file ? work.file_name() : fresh;
        const files::Outcome saved = save(target, registers);
        if (saved) {
            say("saved " + target.string());
            return true;
        }
        say(saved.why);
        tell(save_failed(saved.why));
        // Only a failure on the work's own file sets this, and it stays set for the later rounds.
        file_failed = file_failed || to_file;
    }
}

std::filesystem::path numbered_beside(const std::filesystem::path &file,
                                      const std::filesystem::path &folder, const Held &held) {
    const std::filesystem::path where = file.empty() ? folder : file.parent_path();
    const std::string stem = file.empty() ? "untitled" : file.stem().string();
    const std::string ext = file.empty() ? ".pal" : file.extension().string();
    // The loop ends at the first name `held` does not hold: with "mine-1.gpl" taken, "mine.gpl"
    // gives "mine-2.gpl".
    for (int n = 1;; ++n) {
        const std::string name = stem + "-" + std::to_string(n) + ext;
        // A file named without a folder has an empty parent, and joining that to the name gives
        // the name alone.
        std::filesystem::path candidate = where == "." ? std::filesystem::path(name) : where / name;
        if (!held(candidate)) {
            return candidate;
        }
    }
}

} // namespace session
