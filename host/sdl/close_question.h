// host/sdl/close_question.h — the session's questions before hue13 ends, in SDL's message boxes.
//
// What is asked, the choices and what each does are the session's (host/session/
// close_question.h); the window shows them as message boxes of the host's.
#pragma once

#include "host/session/close_question.h"

#include <SDL.h>

namespace sdl_host {

// Shows `question` over `window` (none: on its own); the answer chosen, or the question's
// unanswered one when the box was closed without an answer or could not be shown.
int ask(SDL_Window *window, const session::Question &question);
void tell(const session::Notice &notice);

} // namespace sdl_host
