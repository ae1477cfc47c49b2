// host/sdl/video_defaults.cpp — starting SDL's video (video_defaults.h).
#include "host/sdl/video_defaults.h"

#include <SDL.h>

#if defined(HUE13_HAVE_XLIB)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

#if defined(HUE13_SANITIZE) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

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

// The variables that name a display, and SDL's video driver for each.
constexpr std::array<std::pair<const char *, const char *>, 2> kDisplayVariables = {
    {{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}}};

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

SdlVideo::SdlVideo() {
    std::string drivers; // "x11,wayland"
    std::string named;   // ":0 named by DISPLAY, wayland-0 named by WAYLAND_DISPLAY"
    for (const auto &[variable, driver] : kDisplayVariables) {
        if (has_env(variable)) {
            drivers += (drivers.empty() ? "" : ",") + std::string(driver);
            named += (named.empty() ? "" : ", ") + std::string(std::getenv(variable)) +
                     " named by " + variable;
        }
    }
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__)
    if (!has_env("SDL_VIDEODRIVER")) {
        unsetenv("SDL_VIDEODRIVER"); // set but empty, it would hide the hint from SDL
        if (drivers.empty()) {
            error_ = "neither DISPLAY nor WAYLAND_DISPLAY is set";
            return;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
#endif
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_CENTER, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "hue13");
    // Closing the window is a question first (close_question.h), never an SDL_QUIT of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    const VideoDefaults defaults;
    ok_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!ok_) {
        error_ = named.empty() ? std::string(SDL_GetError()) : "cannot reach " + named;
    }
    defaults.started();
}

SdlVideo::~SdlVideo() {
    if (!ok_) {
        return;
    }
#if defined(HUE13_SANITIZE) && defined(__linux__)
    // Under the leak checker: the display's drivers keep memory for the life of the process, held
    // by pointers in their own data; unloaded by SDL_Quit, that memory would look leaked, with no
    // name. Every library loaded now stays loaded, so it is seen as still held.
    dl_iterate_phdr(
        [](dl_phdr_info *info, std::size_t, void *) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
    SDL_Quit();
}

} // namespace sdl_host
