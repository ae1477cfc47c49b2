// host/sdl/desktop.cpp — what the window asks of the desktop beyond what SDL does for it.
#include "host/sdl/desktop.h"

#include <SDL_syswm.h>

#if defined(HUE13_HAVE_XLIB)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include "host/text/ascii_title.h"

namespace sdl_host {

// Sets the title through SDL first, then on an X11 window replaces the two name properties itself.
// A null window is ignored; under another video driver, or without Xlib, SDL's call is all that
// happens.
void set_window_title(SDL_Window *window, const std::string &utf8) {
    if (window == nullptr) {
        return;
    }
    SDL_SetWindowTitle(window, utf8.c_str());
#if defined(HUE13_HAVE_XLIB)
    SDL_SysWMinfo info;
    // SDL reads this version before filling the struct, and the query fails if it is not set.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display *display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
    // Format 8 makes the length a count of bytes, not characters: a title of one em dash has
    // length 3.
    XChangeProperty(display, xwindow, net_wm_name, utf8_string, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(utf8.data()),
                    static_cast<int>(utf8.size()));
    const std::string ascii = text::ascii_title(utf8);
    XChangeProperty(display, xwindow, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(ascii.data()),
                    static_cast<int>(ascii.size()));
    // Xlib buffers requests, so without a flush the new names could wait there until later
    // traffic.
    XFlush(display);
#endif
}

bool window_manager_runs(SDL_Window *window) {
#if defined(HUE13_HAVE_XLIB)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display *display = info.info.x11.display;
    // True means the atom is only looked up, not created: None shows that nobody on this server
    // has ever named it.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    // A missing property still returns Success, with no items, so the count is tested too.
    const bool announced =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &items, &after, &data) == Success &&
        items == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return announced;
#else
    (void)window;
    return true;
#endif
}

} // namespace sdl_host
