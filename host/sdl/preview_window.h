// host/sdl/preview_window.h — the picture preview: a second window showing a picture through
// the DAC.
//
// While a palette is edited, a picture of the user's (an indexed PNG or a raw 320x200 screen)
// is shown with every pixel coloured by the colour register of its index, so each change of a
// register shows in the picture at once. The window only reads the DAC: it presents when the
// DAC's generation moved (or its window was uncovered or resized) and costs nothing otherwise.
// Its size and its place beside the editor are host/preview/placement.h's; it is titled with
// the file's name, and closing it closes only the preview.
//
// The window host creates it once its own window is open, passes every event to handle() first
// (which takes the preview window's mouse and window events, keeps keys for the editor) and calls
// present() where it presents its own window.
//
// It is an eyedropper too (host/preview/eyedropper.h): the title reads the entry under the
// pointer and how many of the picture's pixels use it, and a left or right press on a pixel is a
// pick (take_pick) that the host turns into a click on that entry's grid cell, through the same
// input steps a person's click takes.
#pragma once

#include "host/preview/eyedropper.h"
#include "host/preview/picture.h"
#include "host/preview/placement.h"
#include "host/preview/shown_picture.h"
#include "pc/dac.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sdl_host {

// Whether an event is the preview window's (id `preview_id`, 0 for none): its window events and
// the mouse over it, except in relative mode (a drag in the editor), where SDL reports the
// mouse for the window that has the keyboard, which may be the preview: that motion and that
// release are the drag's. Keys are never the preview's, so typing goes on with it in front.
bool is_preview_event(const SDL_Event &event, Uint32 preview_id, bool relative_mouse);

class PreviewWindow {
  public:
    // Reads the picture and opens its window. On failure the reason goes to standard error
    // (naming the file) and open() is false. `scale` 0: the largest whole scale that fits.
    PreviewWindow(const std::filesystem::path &file, int scale, bool aspect = true);
    // A picture already read; `name` is the file name shown in the title.
    PreviewWindow(preview::Picture picture, const std::string &name, int scale, bool aspect = true);
    PreviewWindow(const PreviewWindow &) = delete;
    PreviewWindow &operator=(const PreviewWindow &) = delete;

    // Whether the window is there (false after it was closed or could not be opened).
    bool open() const { return window_ != nullptr; }
    // The SDL id of the window; 0 when it is not open.
    Uint32 window_id() const;
    // Shows the picture through `colours` (the DAC's registers, or colour cycling's view of them)
    // when they or its pixels changed since it was last shown (shown_picture.h).
    void present(std::span<const uint8_t, pc::kDacBytes> colours);
    // True when the event was the preview window's own (is_preview_event); a close closes the
    // preview, an exposure redraws it.
    bool handle(const SDL_Event &event);
    // A press on a pixel of the picture since the last call: its entry, and whether it was the
    // right button (the range marker) or the left (the active colour).
    struct Pick {
        uint8_t index = 0;
        bool marker = false;
    };
    std::optional<Pick> take_pick();
    // A few words the title carries after the file's name ("quantising 42%"); empty: none.
    void set_note(const std::string &note);
    // The picture as shown, and new pixels for it (the same size), where the palette's tools
    // moved them; it is drawn again.
    const preview::Picture &picture() const { return picture_; }
    void show_pixels(const preview::Picture &now);
    // How many of the picture's pixels use each entry.
    const preview::Uses &uses() const { return uses_; }
    // How often the picture was drawn: once a change of the DAC, and when uncovered.
    uint64_t presented() const { return presented_; }
    // Sets the editor's window `main` and the preview side by side or the preview under it
    // (placement.h's place_beside).
    void place_beside(SDL_Window *main);
    // Where the window is on the desktop (its top left corner); none when it is not open.
    std::optional<std::pair<int, int>> place() const;
    // Puts it there, as a place() of an earlier run said (host/settings/settings.h).
    void move_to(std::pair<int, int> place);

  private:
    struct Deleter {
        void operator()(SDL_Window *w) const { SDL_DestroyWindow(w); }
        void operator()(SDL_Renderer *r) const { SDL_DestroyRenderer(r); }
        void operator()(SDL_Texture *t) const { SDL_DestroyTexture(t); }
    };

    void create(const std::string &name, int scale, bool aspect);
    // The entry of the picture's pixel under a mouse event's position, which the renderer gives
    // in its logical size (the picture at scale 1, letterboxing taken off); nothing off it.
    std::optional<uint8_t> entry_at(int logical_x, int logical_y) const;
    void show_entry_in_title(std::optional<uint8_t> entry);
    void retitle();
    void close();
    void redraw();

    preview::Picture picture_;
    uint64_t changes_ = 0; // moves whenever show_pixels() changes the picture
    preview::ShownPicture shown_;
    bool filled_ = false; // the texture holds a picture
    std::string name_;
    std::string note_;
    std::optional<uint8_t> titled_entry_;
    std::optional<Pick> pick_;
    preview::Uses uses_{};
    Uint32 id_ = 0; // the window's id, kept after it closed
    uint64_t presented_ = 0;
    preview::ShownSize shown_size_; // the picture at scale 1
    std::unique_ptr<SDL_Window, Deleter> window_;
    std::unique_ptr<SDL_Renderer, Deleter> renderer_;
    std::unique_ptr<SDL_Texture, Deleter> texture_;
};

} // namespace sdl_host
