// host/sdl/video_defaults.h — what SDL is told before it starts, so that a window opens quickly.
//
// SDL's defaults suit a game on a desktop. For a 320x200 picture scaled by a whole number, hue13
// starts SDL with these instead, each only where the user has not chosen otherwise:
// - No GPU: the editor's window is drawn into the window's own surface, which SDL is told to keep
//   in memory the display reads (SDL_FRAMEBUFFER_ACCELERATION 0, shared memory on X11), and the
//   preview's renderer is the software one (SDL_RENDER_DRIVER). A GPU driver takes tens of
//   milliseconds and tens of megabytes to load, and this picture needs none. Either variable in
//   the environment still chooses.
// - No D-Bus session bus when there is none to find (DBUS_SESSION_BUS_ADDRESS unset, and no
//   $XDG_RUNTIME_DIR/bus socket of the user's), instead of libdbus starting dbus-launch to make
//   one that no desktop would hear.
// - No X input method when the keyboard has nothing to compose with: no dead keys and no Compose
//   key in its map, no Compose file of the user's, and XMODIFIERS unset. Opening Xlib's own
//   method reads the locale's whole Compose table, half a megabyte, at every start; without it a
//   key's text is its own character. A user who composes keeps the method, and Xlib then keeps
//   the table in a cache of hue13's (XCOMPOSECACHE) from which the next starts load it at once
//   (Xlib caches for users other than root only).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace sdl_host {

// Whether a keyboard map (X keysyms) composes: a dead key or the Compose (Multi_key) key in it.
bool keyboard_composes(std::span<const unsigned long> keysyms);

class VideoDefaults {
  public:
    // Sets the hints and the environment; to be made just before SDL_Init.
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

} // namespace sdl_host
