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
#include <system_error>

namespace sdl_host {
namespace {

// The keysyms of dead keys, from dead_grave to dead_longsolidusoverlay (X11/keysymdef.h).
constexpr unsigned long kFirstDeadKey = 0xFE50;
constexpr unsigned long kLastDeadKey = 0xFE93;
constexpr unsigned long kComposeKey = 0xFF20; // Multi_key

const char *env(const char *name) {
    return std::getenv(name);
}

bool has_env(const char *name) {
    const char *value = env(name);
    return value != nullptr && *value != '\0';
}

// Where libdbus would find a session bus when DBUS_SESSION_BUS_ADDRESS is unset: a socket of
// this user's at $XDG_RUNTIME_DIR/bus (systemd's user bus).
bool user_bus_socket() {
    const char *runtime = env("XDG_RUNTIME_DIR");
    if (runtime == nullptr) {
        return false;
    }
    struct stat st {};
    const std::string bus = std::string(runtime) + "/bus";
    return lstat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

// A Compose file of the user's, which may start sequences with any key.
bool own_compose_file() {
    if (has_env("XCOMPOSEFILE")) {
        return true;
    }
    const char *home = env("HOME");
    std::error_code error;
    return home != nullptr &&
           std::filesystem::exists(std::filesystem::path(home) / ".XCompose", error);
}

// The cache of parsed Compose tables that Xlib keeps for a user who made ~/.compose-cache.
bool own_compose_cache() {
    const char *home = env("HOME");
    std::error_code error;
    return home != nullptr &&
           std::filesystem::is_directory(std::filesystem::path(home) / ".compose-cache", error);
}

// Xlib's cache of parsed Compose tables for hue13: $XDG_CACHE_HOME/hue13/compose (or under
// ~/.cache), private to the user as Xlib requires; empty when there is none to make.
std::filesystem::path compose_cache() {
    namespace fs = std::filesystem;
    fs::path base;
    if (has_env("XDG_CACHE_HOME")) {
        base = env("XDG_CACHE_HOME");
    } else if (has_env("HOME")) {
        base = fs::path(env("HOME")) / ".cache";
    } else {
        return {};
    }
    const fs::path folder = base / "hue13" / "compose";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return {};
    }
    fs::permissions(folder, fs::perms::owner_all, error);
    return error ? fs::path() : folder;
}

#if defined(HUE13_HAVE_XLIB)
// SDL wakes its own wait for events by sending its window an event through a second connection.
// When the window is destroyed just then (it was closed), the server refuses that event with
// BadWindow, and Xlib's own handler would end the process for it, with status 1, when SDL reads
// the refusal at SDL_Quit. The refusal is harmless (the wait it was to end is over), so it is
// passed over; every other error goes to the handler that was there before, SDL's included.
XErrorHandler previous_handler = nullptr;

int on_x_error(::Display *display, XErrorEvent *error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

// Puts on_x_error in front of the handler there now, unless it is there already.
void pass_over_late_wakeups() {
    if (const XErrorHandler current = XSetErrorHandler(on_x_error); current != on_x_error) {
        previous_handler = current;
    }
}
#endif

} // namespace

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
    ::Display *x = nullptr;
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

    if (env("DBUS_SESSION_BUS_ADDRESS") == nullptr && !user_bus_socket()) {
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    }

#if defined(HUE13_HAVE_XLIB)
    pass_over_late_wakeups();
    const char *driver = env("SDL_VIDEODRIVER");
    const bool x11 = has_env("DISPLAY") && (driver == nullptr || std::string(driver) == "x11");
    if (!x11 || env("XMODIFIERS") != nullptr) {
        return; // not X, or the user chose an input method
    }
    bool composes = own_compose_file();
    if (!composes) {
        display_ = std::make_unique<Display>();
        display_->x = XOpenDisplay(nullptr);
        if (display_->x == nullptr) {
            return; // SDL will say why
        }
        int first = 0, last = 0, per_key = 0;
        XDisplayKeycodes(display_->x, &first, &last);
        KeySym *map = XGetKeyboardMapping(display_->x, static_cast<KeyCode>(first),
                                          last - first + 1, &per_key);
        if (map == nullptr) {
            return;
        }
        composes = keyboard_composes(
            {map, static_cast<std::size_t>(last - first + 1) * static_cast<std::size_t>(per_key)});
        XFree(map);
    }
    if (!composes) {
        // An input method no server offers: Xlib opens none, and reads no Compose table.
        setenv("XMODIFIERS", "@im=hue13-none", 0);
    } else if (env("XCOMPOSECACHE") == nullptr && getuid() != 0 && !own_compose_cache()) {
        if (const std::filesystem::path cache = compose_cache(); !cache.empty()) {
            setenv("XCOMPOSECACHE", cache.c_str(), 0);
        }
    }
#endif
}

VideoDefaults::~VideoDefaults() = default;

void VideoDefaults::started() const {
    const char *driver = SDL_GetCurrentVideoDriver();
    if (env("SDL_FRAMEBUFFER_ACCELERATION") == nullptr &&
        (driver == nullptr || std::string(driver) != "x11")) {
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
}

} // namespace sdl_host
