// host/sdl/video_defaults.cpp — what SDL is told before it starts (video_defaults.h).
#include "host/sdl/video_defaults.h"

#include <SDL.h>

#if defined(HUE13_HAVE_XLIB)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

#include <cstdlib>
#include <string_view>

namespace sdl_host {
namespace {

#if defined(HUE13_HAVE_XLIB)
XErrorHandler previous_handler = nullptr;

int on_x_error(Display *display, XErrorEvent *error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0; // a wake-up sent to a window that was just closed
    }
    return previous_handler != nullptr ? previous_handler(display, error) : 0;
}
#endif

} // namespace

VideoDefaults::VideoDefaults() {
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
#if defined(HUE13_HAVE_XLIB)
    if (const XErrorHandler current = XSetErrorHandler(on_x_error); current != on_x_error) {
        previous_handler = current;
    }
#endif
}

void VideoDefaults::started() const {
    const char *driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_FRAMEBUFFER_ACCELERATION") == nullptr &&
        (driver == nullptr || std::string_view(driver) != "x11")) {
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
}

} // namespace sdl_host
