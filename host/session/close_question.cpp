// host/session/close_question.cpp — the questions asked before hue13 ends over unsaved changes.
#include "host/session/close_question.h"

#include <system_error>

namespace session {
namespace {

constexpr const char *kQuestionTitle = "hue13 — unsaved changes";

int as_int(CloseAnswer a) {
    return static_cast<int>(a);
}

int as_int(ExitAnswer a) {
    return static_cast<int>(a);
}

} // namespace

Question close_question(const std::string &file) {
    return {kQuestionTitle,
            "The palette has changes that are in no file (" + file + "). Quit without saving them?",
            {
                {as_int(CloseAnswer::KeepEditing), "Keep editing", true, true},
                {as_int(CloseAnswer::Quit), "Quit without saving"},
            },
            as_int(CloseAnswer::KeepEditing)};
}

Question exit_question(const std::filesystem::path &file, const std::filesystem::path &new_file) {
    Question q{
        kQuestionTitle,
        "The palette has changes that are in no file. Save them before hue13 ends?",
        {{as_int(ExitAnswer::SaveToNewFile), "Save as " + new_file.filename().string(), true}},
        as_int(ExitAnswer::SaveToNewFile)};
    if (!file.empty()) {
        q.choices.push_back(
            {as_int(ExitAnswer::SaveToFile), "Save to " + file.filename().string()});
    }
    q.choices.push_back({as_int(ExitAnswer::Quit), "Quit without saving"});
    return q;
}

Notice save_failed(const std::filesystem::path &file, const std::string &why) {
    return {"hue13 — not saved", "Cannot save " + file.string() + ": " + why};
}

bool may_close(const WorkState &work, Colours registers, const Ask &ask) {
    return !work.changed(registers) ||
           ask(close_question(work.display_name())) == as_int(CloseAnswer::Quit);
}

void settle_before_exit(const WorkState &work, Colours registers, const Ask &ask,
                        const SavePalette &save, const Tell &tell,
                        const std::function<void(const std::string &)> &say) {
    if (!work.started() || !work.changed(registers) || !save) {
        return;
    }
    for (;;) {
        const std::filesystem::path file = work.file_name();
        const std::filesystem::path fresh = numbered_beside(file, ".");
        const int answer = ask(exit_question(file, fresh));
        if (answer == as_int(ExitAnswer::Quit)) {
            return;
        }
        const std::filesystem::path target =
            answer == as_int(ExitAnswer::SaveToFile) && !file.empty() ? file : fresh;
        const std::string error = save(target, registers);
        if (error.empty()) {
            say("saved " + target.string());
            return;
        }
        say(error);
        tell(save_failed(target, error));
    }
}

std::filesystem::path numbered_beside(const std::filesystem::path &file,
                                      const std::filesystem::path &folder) {
    const std::filesystem::path where = file.empty() ? folder : file.parent_path();
    const std::string stem = file.empty() ? "untitled" : file.stem().string();
    const std::string ext = file.empty() ? ".pal" : file.extension().string();
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = where / (stem + "-" + std::to_string(n) + ext);
        std::error_code error; // on an error the save itself will say what is wrong
        if (!std::filesystem::exists(candidate, error) || error) {
            return candidate;
        }
    }
}

} // namespace session
