// host/sdl/video_defaults.h — starting SDL's video: on a named display only, and quickly.
//
// On a Unix desktop a display is named by DISPLAY or WAYLAND_DISPLAY, and only a named one will
// do: unless SDL_VIDEODRIVER chooses (an empty one chooses nothing), SDL is told to try X11 when
// DISPLAY is set and Wayland when WAYLAND_DISPLAY is, so a display that cannot be reached fails
// at once instead of SDL falling back on a screen no one sees.
//
// Defaults that make a window open quickly, each only where the user has not chosen otherwise:
// - No GPU: the editor's window is drawn into the window's own surface, which on X11 SDL is told
//   to keep in shared memory the X server reads (SDL_FRAMEBUFFER_ACCELERATION 0), and the
//   preview's renderer is the software one (SDL_RENDER_DRIVER). bench_process window-startup:
//   27 ms and 13.6 MB to the first frame this way, 115 ms and 101 MB through OpenGL; a click's
//   frame (window-latency) presents in a median of 0.4 ms, through OpenGL in 2.4 ms. With a
//   --preview open, to the first wait: 50 ms and 16 MB with the software renderer, 150-240 ms
//   and 103 MB with OpenGL's (/usr/bin/time, Xvfb). Either variable in the environment still
//   chooses.
// - No X input method when the keyboard has nothing to compose with: no dead keys and no Compose
//   key in its map, no Compose file of the user's, and XMODIFIERS unset. Opening Xlib's own
//   method reads the locale's whole Compose table at every start: SDL_Init takes 66 million
//   instructions with it and 17 million without (callgrind), 20 ms against 9 ms on a loaded
//   machine, where window-startup then came to 57-60 ms, past its goal of 50. Without the method
//   a key's text is its own character.
// - No D-Bus session bus looked for where there is none (DBUS_SESSION_BUS_ADDRESS unset, and no
//   $XDG_RUNTIME_DIR/bus socket of the user's): libdbus would start dbus-launch to make one that
//   no desktop would hear, a process at every start (and a bus daemon left behind where
//   dbus-x11 is installed). bench_process window-startup, with only a failed dbus-launch to
//   start: 27 ms to the first frame (SDL_Init 7-9 ms) against 36 ms (SDL_Init 13 ms).
//
// And one fault of Xlib's is passed over: SDL wakes its own wait for events by sending its
// window an event through a second connection. When the window is destroyed just then (it was
// closed), the server refuses that event with BadWindow, and Xlib's own handler would end the
// process for it, with status 1, at SDL_Quit. The refusal is harmless, so it is ignored; every
// other error goes to the handler that was there before, SDL's included (the test
// AWakeUpSentToAClosedWindowEndsNothingAndOtherErrorsStillCount).
#pragma once

#include <memory>
#include <span>
#include <string>

namespace sdl_host {

// Whether the environment variable is set and not empty.
bool has_env(const char *name);

// Whether a keyboard map (X keysyms) composes: a dead key or the Compose (Multi_key) key in it.
bool keyboard_composes(std::span<const unsigned long> keysyms);

class VideoDefaults {
  public:
    // Sets the hints, the environment and the error handler; to be made just before SDL_Init.
    VideoDefaults();
    // Closes the connection to the X server that the keyboard map was read through. Made after
    // SDL_Init, so that an X server left without clients (Xvfb resets then, which takes it tens
    // of milliseconds) does not reset just before SDL connects.
    ~VideoDefaults();
    // To be called once SDL_Init has chosen the video driver, before a window's surface is made:
    // the surface kept in memory is X11's own, and a driver without one (Wayland, KMS/DRM) shows
    // a surface through a texture, which SDL makes only when SDL_FRAMEBUFFER_ACCELERATION lets
    // it. Elsewhere than on X11 SDL is left to choose, unless the user did.
    void started() const;
    VideoDefaults(const VideoDefaults &) = delete;
    VideoDefaults &operator=(const VideoDefaults &) = delete;

  private:
    struct Display;
    std::unique_ptr<Display> display_;
};

// SDL's video for the length of a run, started on a named display with the defaults above and
// the window host's own hints.
class SdlVideo {
  public:
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo &) = delete;
    SdlVideo &operator=(const SdlVideo &) = delete;
    bool ok() const { return ok_; }
    // Why it did not start: "neither DISPLAY nor WAYLAND_DISPLAY is set", "cannot reach :0 named
    // by DISPLAY", or SDL's reason where no display is named.
    const std::string &error() const { return error_; }

  private:
    bool ok_ = false;
    std::string error_;
};

} // namespace sdl_host
