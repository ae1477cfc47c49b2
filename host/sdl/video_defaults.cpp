// host/sdl/video_defaults.cpp — what SDL is told before it starts (video_defaults.h).
#include "host/sdl/video_defaults.h"

#include <SDL.h>

#if defined(HUE13_HAVE_XLIB)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace sdl_host {
namespace {

// The keysyms of dead keys, from dead_grave to dead_longsolidusoverlay (X11/keysymdef.h).
constexpr unsigned long kFirstDeadKey = 0xFE50;
constexpr unsigned long kLastDeadKey = 0xFE93;
constexpr unsigned long kComposeKey = 0xFF20; // Multi_key

// Where libdbus would find a session bus when DBUS_SESSION_BUS_ADDRESS is unset: a socket of
// this user's at $XDG_RUNTIME_DIR/bus (systemd's user bus).
bool user_bus_socket() {
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    const std::string bus = std::string(runtime != nullptr ? runtime : "") + "/bus";
    return runtime != nullptr && lstat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
           st.st_uid == getuid();
}

// A Compose file of the user's, which may start sequences with any key.
bool own_compose_file() {
    const char *home = std::getenv("HOME");
    std::error_code error;
    return has_env("XCOMPOSEFILE") ||
           (home != nullptr &&
            std::filesystem::exists(std::filesystem::path(home) / ".XCompose", error));
}

#if defined(HUE13_HAVE_XLIB)
XErrorHandler previous_handler = nullptr;

int on_x_error(::Display *display, XErrorEvent *error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0; // a wake-up sent to a window that was just closed
    }
    return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

bool x_keyboard_composes(::Display *x) {
    int first = 0, last = 0, per_key = 0;
    XDisplayKeycodes(x, &first, &last);
    KeySym *map = XGetKeyboardMapping(x, static_cast<KeyCode>(first), last - first + 1, &per_key);
    if (map == nullptr) {
        return true; // unknown: Xlib's method stays
    }
    const bool composes = keyboard_composes(
        {map, static_cast<std::size_t>(last - first + 1) * static_cast<std::size_t>(per_key)});
    XFree(map);
    return composes;
}
#endif

} // namespace

bool has_env(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool keyboard_composes(std::span<const unsigned long> keysyms) {
    for (const unsigned long keysym : keysyms) {
        if ((keysym >= kFirstDeadKey && keysym <= kLastDeadKey) || keysym == kComposeKey) {
            return true;
        }
    }
    return false;
}

#if defined(HUE13_HAVE_XLIB)
struct VideoDefaults::Display {
    ::Display *x = XOpenDisplay(nullptr);
    ~Display() {
        if (x != nullptr) {
            XCloseDisplay(x);
        }
    }
};
#else
struct VideoDefaults::Display {};
#endif

VideoDefaults::VideoDefaults() {
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr && !user_bus_socket()) {
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    }
#if defined(HUE13_HAVE_XLIB)
    if (const XErrorHandler current = XSetErrorHandler(on_x_error); current != on_x_error) {
        previous_handler = current;
    }
    const char *driver = std::getenv("SDL_VIDEODRIVER");
    const bool x11 = has_env("DISPLAY") && (driver == nullptr || std::string_view(driver) == "x11");
    if (!x11 || std::getenv("XMODIFIERS") != nullptr || own_compose_file()) {
        return; // not X, or the user chose an input method or composes
    }
    display_ = std::make_unique<Display>();
    if (display_->x != nullptr && !x_keyboard_composes(display_->x)) {
        // An input method no server offers: Xlib opens none, and reads no Compose table.
        setenv("XMODIFIERS", "@im=hue13-none", 0);
    }
#endif
}

VideoDefaults::~VideoDefaults() = default;

void VideoDefaults::started() const {
    const char *driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_FRAMEBUFFER_ACCELERATION") == nullptr &&
        (driver == nullptr || std::string_view(driver) != "x11")) {
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
}

} // namespace sdl_host
