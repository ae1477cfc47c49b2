// host/sdl/close_question.cpp — the session's questions before hue13 ends, in SDL's message boxes.
#include "host/sdl/close_question.h"

#include <cstdio>
#include <vector>

namespace sdl_host {

// Turns the session's questions and notices into SDL message boxes. ask builds one button for each
// choice, shows the box, which blocks until it is closed, and gives back the number stored in the
// chosen button; tell only shows a text.
int ask(SDL_Window *window, const session::Question &question) {
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (const session::Choice &c : question.choices) {
        Uint32 flags = 0;
        if (c.enter) {
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        if (c.escape) {
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        // The button borrows the label's characters, so question must outlive the call to
        // SDL_ShowMessageBox.
        buttons.push_back({flags, c.answer, c.label.c_str()});
    }
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING,
                                 window,
                                 question.title.c_str(),
                                 question.text.c_str(),
                                 static_cast<int>(buttons.size()),
                                 buttons.data(),
                                 nullptr};
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        std::fprintf(stderr, "hue13: cannot ask (%s)\n", SDL_GetError());
        return question.unanswered;
    }
    // SDL reports -1 for a box closed without a button, so a choice's answer must not be negative:
    // it would be taken for no answer.
    return chosen < 0 ? question.unanswered : chosen;
}

void tell(const session::Notice &notice) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, notice.title.c_str(), notice.text.c_str(),
                             nullptr);
}

} // namespace sdl_host
