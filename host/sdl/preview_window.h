// host/sdl/preview_window.h — the picture preview: a second window showing a picture through
// the DAC.
//
// While a palette is edited, a picture of the user's (an indexed PNG or a raw 320x200 screen)
// is shown with every pixel coloured by the colour register of its index, so each change of a
// register shows in the picture at once. The window only reads the DAC: it presents when the
// DAC's generation moved (or its window was uncovered or resized) and costs nothing otherwise.
// It is scaled by a whole number like the editor's window (the largest that fits, or the given
// scale; a 320x200 picture is shown 4:3 unless square pixels are asked for), titled with the
// file's name, and closing it closes only the preview.
//
// The window host creates it once its own window is open, passes every event to handle() first
// (which takes the preview window's mouse and window events, keeps keys for the editor) and calls
// present_if_changed() where it presents its own window.
//
// It is an eyedropper too: the title reads the entry under the pointer and how many of the
// picture's pixels use it ("hue13 preview - title.png - entry 17, 1234 pixels"), and a left or
// right press on a pixel is a pick (take_pick) that the host turns into a click on that entry's
// grid cell, through the same input steps a person's click takes.
#pragma once

#include "host/preview/picture.h"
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
    // Shows the picture through `dac` when the DAC changed since it was last shown.
    void present_if_changed(const pc::Dac &dac);
    // Shows it through `colours` in place of the DAC's (colour cycling's view), when they differ
    // from the colours it was shown in last.
    void present_colours(std::span<const uint8_t, pc::kDacBytes> colours);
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
    const std::array<uint32_t, 256> &uses() const { return uses_; }
    // How often the picture was drawn: once a change of the DAC, and when uncovered.
    uint64_t presented() const { return presented_; }
    // Sets the editor's window `main` and the preview side by side, centred on the desktop, or
    // the preview under the editor where that shows it larger; never over the editor. Where
    // its scale does not fit there it takes the largest whole one that does, and on a desktop
    // too small for both at scale 1 it is shown smaller, in proportion. Only an editor larger
    // than the desktop leaves it no room: it then goes to the desktop's right edge.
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
    std::vector<uint32_t> argb_;
    std::optional<uint64_t> shown_generation_;
    std::vector<uint8_t> shown_colours_; // what present_colours showed last
    bool filled_ = false;                // the texture holds a picture
    std::string title_;                  // without the note and the entry under the pointer
    std::string note_;
    std::optional<uint8_t> titled_entry_;
    std::optional<Pick> pick_;
    std::array<uint32_t, 256> uses_{};
    Uint32 id_ = 0; // the window's id, kept after it closed
    uint64_t presented_ = 0;
    int logical_w_ = 0, logical_h_ = 0; // the picture at scale 1
    std::unique_ptr<SDL_Window, Deleter> window_;
    std::unique_ptr<SDL_Renderer, Deleter> renderer_;
    std::unique_ptr<SDL_Texture, Deleter> texture_;
};

} // namespace sdl_host
