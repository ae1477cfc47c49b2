// host/sdl/close_question.cpp — the questions asked before hue13 ends over unsaved changes.
#include "host/sdl/close_question.h"

#include <array>
#include <cstdio>
#include <span>
#include <system_error>
#include <vector>

namespace sdl_host {
namespace {

constexpr const char *kQuestionTitle = "hue13 — unsaved changes";

// Shows a box with `buttons` (the first is the default for Enter, the one marked `escape` for
// Esc); the id of the button chosen, or `none` when the box was closed without an answer or
// could not be shown.
int ask(SDL_Window *window, const std::string &text,
        std::span<const SDL_MessageBoxButtonData> buttons, int none) {
    const SDL_MessageBoxData box{
        SDL_MESSAGEBOX_WARNING,           window,         kQuestionTitle, text.c_str(),
        static_cast<int>(buttons.size()), buttons.data(), nullptr};
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        std::fprintf(stderr, "hue13: cannot ask (%s)\n", SDL_GetError());
        return none;
    }
    return chosen < 0 ? none : chosen;
}

} // namespace

CloseAnswer ask_before_closing(SDL_Window *window, const std::string &file) {
    constexpr Uint32 kEnterAndEsc =
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    const std::array<SDL_MessageBoxButtonData, 2> buttons{{
        {kEnterAndEsc, static_cast<int>(CloseAnswer::KeepEditing), "Keep editing"},
        {0, static_cast<int>(CloseAnswer::Quit), "Quit without saving"},
    }};
    const std::string text =
        "The palette has changes that are in no file (" + file + "). Quit without saving them?";
    return static_cast<CloseAnswer>(
        ask(window, text, buttons, static_cast<int>(CloseAnswer::KeepEditing)));
}

ExitAnswer ask_before_exit(const std::filesystem::path &file,
                           const std::filesystem::path &new_file) {
    const std::string to_file = "Save to " + file.filename().string();
    const std::string to_new = "Save as " + new_file.filename().string();
    const std::string text =
        "The palette has changes that are in no file. Save them before hue13 ends?";
    const int none = static_cast<int>(ExitAnswer::SaveToNewFile);
    std::vector<SDL_MessageBoxButtonData> buttons{
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, none, to_new.c_str()},
        {0, static_cast<int>(ExitAnswer::SaveToFile), to_file.c_str()},
        {0, static_cast<int>(ExitAnswer::Quit), "Quit without saving"},
    };
    if (file.empty()) {
        buttons.erase(buttons.begin() + 1); // no file to save to
    }
    return static_cast<ExitAnswer>(ask(nullptr, text, buttons, none));
}

void tell_save_failed(const std::filesystem::path &file, const std::string &why) {
    const std::string text = "Cannot save " + file.string() + ": " + why;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "hue13 — not saved", text.c_str(), nullptr);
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

} // namespace sdl_host
