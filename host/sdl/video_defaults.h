// host/sdl/video_defaults.h — what SDL is told before it starts, so that a window opens quickly.
//
// No GPU: the editor's window is drawn into the window's own surface, which on X11 SDL is told to
// keep in shared memory the X server reads (SDL_FRAMEBUFFER_ACCELERATION 0), and the preview's
// renderer is the software one (SDL_RENDER_DRIVER). bench_process window-startup: 27 ms and
// 13.6 MB to the first frame this way, 115 ms and 101 MB through OpenGL; a click's frame
// (window-latency) presents in a median of 0.4 ms, through OpenGL in 2.4 ms. Either variable in
// the environment still chooses.
//
// And one fault of Xlib's is passed over: SDL wakes its own wait for events by sending its
// window an event through a second connection. When the window is destroyed just then (it was
// closed), the server refuses that event with BadWindow, and Xlib's own handler would end the
// process for it, with status 1, at SDL_Quit. The refusal is harmless, so it is ignored; every
// other error goes to the handler that was there before, SDL's included.
#pragma once

namespace sdl_host {

class VideoDefaults {
  public:
    // Sets the hints and the error handler; to be made just before SDL_Init.
    VideoDefaults();
    // To be called once SDL_Init has chosen the video driver, before a window's surface is made:
    // the surface kept in memory is X11's own, and a driver without one (Wayland, KMS/DRM) shows
    // a surface through a texture, which SDL makes only when SDL_FRAMEBUFFER_ACCELERATION lets
    // it. Elsewhere than on X11 SDL is left to choose, unless the user did.
    void started() const;
};

} // namespace sdl_host
