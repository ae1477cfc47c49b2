// host/sdl/preview_window.cpp — the picture preview's window.
#include "host/sdl/preview_window.h"

#include "files/printable.h"

#include <cstdio>

namespace sdl_host {
namespace {

// Falls back to 1024x768 at the origin when SDL cannot tell the bounds or tells empty ones, so the
// callers never size or place a window against an area without width or height.
SDL_Rect usable_bounds(int display) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return {0, 0, 1024, 768};
    }
    return usable;
}

// The outer size of a window, its frame included where the desktop tells it.
preview::Box outer_box(SDL_Window *window) {
    preview::Box r{};
    SDL_GetWindowPosition(window, &r.x, &r.y);
    SDL_GetWindowSize(window, &r.w, &r.h);
    int top = 0, left = 0, bottom = 0, right = 0;
    // When the frame's size is not known, the box stays the inner one. With a frame of 30 at the
    // top and 4 on the other sides, a 640x400 window at (100, 130) gives the box (96, 100),
    // 648x434.
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
        r.x -= left;
        r.y -= top;
        r.w += left + right;
        r.h += top + bottom;
    }
    return r;
}

} // namespace

PreviewWindow::PreviewWindow(const std::filesystem::path &file, int scale, bool aspect) {
    preview::Picture picture;
    // On failure the constructor returns before a window is made, so open() is false and the other
    // methods that need a window do nothing.
    if (files::Outcome error = preview::load_picture(file, picture); !error) {
        std::fprintf(stderr, "hue13: %s\n", files::printable(error.why).c_str());
        return;
    }
    picture_ = std::move(picture);
    create(file.filename().string(), scale, aspect);
}

PreviewWindow::PreviewWindow(preview::Picture picture, const std::string &name, int scale,
                             bool aspect)
    : picture_(std::move(picture)) {
    create(name, scale, aspect);
}

// Makes the window, then its renderer, then the texture, and closes all of them when one is
// lacking. After construction an open window therefore has both, and the other methods test open()
// alone before they use them.
void PreviewWindow::create(const std::string &name, int scale, bool aspect) {
    if (picture_.width <= 0 || picture_.height <= 0) {
        return;
    }
    shown_size_ = preview::shown_size(picture_.width, picture_.height, aspect);
    const SDL_Rect usable = usable_bounds(0);
    const preview::Opening size = preview::opening_size(shown_size_, scale, usable.w, usable.h);
    name_ = name;
    uses_ = preview::uses_of(picture_);
    const std::string title = preview::preview_title(name_, {}, std::nullopt, uses_);
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   size.w, size.h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        std::fprintf(stderr, "hue13: cannot open the preview window: %s\n", SDL_GetError());
        return;
    }
    id_ = SDL_GetWindowID(window_.get());
    // No vsync: the editor's window already paces the presents, and waiting on two refreshes
    // would halve its frame rate during a drag.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    // With no flags SDL may take any render driver it has, a software one included.
    if (!renderer_) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    }
    if (renderer_) {
        // SDL reads this hint when a texture is created, so it has to be set before the
        // SDL_CreateTexture below; otherwise it would not govern how this texture is scaled.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // The logical size makes SDL scale and letterbox the picture and also turn mouse positions
        // in events into the same units, which entry_at() counts on.
        SDL_RenderSetLogicalSize(renderer_.get(), shown_size_.w, shown_size_.h);
        SDL_RenderSetIntegerScale(renderer_.get(), size.whole ? SDL_TRUE : SDL_FALSE);
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, picture_.width,
                                         picture_.height));
    }
    if (!renderer_ || !texture_) {
        std::fprintf(stderr, "hue13: cannot draw the preview of %s: %s\n",
                     files::printable(name).c_str(), SDL_GetError());
        // The error is printed first, since destroying the objects could change what
        // SDL_GetError() returns.
        close();
    }
}

// A texture belongs to its renderer and the renderer to its window, so they go in that order. id_
// is left as it is for handle().
void PreviewWindow::close() {
    texture_.reset();
    renderer_.reset();
    window_.reset();
}

Uint32 PreviewWindow::window_id() const {
    return open() ? id_ : 0;
}

void PreviewWindow::present(std::span<const uint8_t, pc::kDacBytes> colours) {
    // update() is not reached while the window is closed, and when it reports nothing new neither
    // the texture nor the window is touched.
    if (!open() || !shown_.update(picture_, changes_, colours)) {
        return;
    }
    // The pitch is in bytes, four for each ARGB pixel: a picture 320 wide has rows of 1280.
    SDL_UpdateTexture(texture_.get(), nullptr, shown_.pixels().data(), picture_.width * 4);
    filled_ = true;
    redraw();
}

void PreviewWindow::show_pixels(const preview::Picture &now) {
    // Only the pixels are taken over; the width and height stay those the texture was made with,
    // so another number of pixels is refused.
    if (now.pixels.size() != picture_.pixels.size()) {
        return;
    }
    picture_.pixels = now.pixels;
    // The registers may be the same as before, so this count is what tells shown_.update() that
    // the pixels moved.
    ++changes_; // drawn again at the next present
    uses_ = preview::uses_of(picture_);
    retitle(); // the count of the entry under the pointer, as it is now
}

// Draws from the texture as last filled, without converting again, so an exposure needs no
// colours. Before the first present() there is nothing to draw.
void PreviewWindow::redraw() {
    if (!open() || !filled_) {
        return;
    }
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_.get());
    ++presented_;
}

bool is_preview_event(const SDL_Event &event, Uint32 preview_id, bool relative_mouse) {
    // Zero stands for no window, and must not match an event that carries a zero id itself.
    if (preview_id == 0) {
        return false;
    }
    switch (event.type) {
    case SDL_WINDOWEVENT:
        return event.window.windowID == preview_id;
    case SDL_MOUSEMOTION:
        return !relative_mouse && event.motion.windowID == preview_id;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return !relative_mouse && event.button.windowID == preview_id;
    case SDL_MOUSEWHEEL:
        return !relative_mouse && event.wheel.windowID == preview_id;
    default:
        return false;
    }
}

bool PreviewWindow::handle(const SDL_Event &event) {
    // The id is kept after a close: events of the closed window still queued are ours too.
    if (!is_preview_event(event, id_, SDL_GetRelativeMouseMode() == SDL_TRUE)) {
        return false;
    }
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            close();
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            redraw();
        } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
            // Without this the title would go on naming the last entry after the pointer has left.
            show_entry_in_title(std::nullopt);
        }
    } else if (event.type == SDL_MOUSEMOTION) {
        show_entry_in_title(entry_at(event.motion.x, event.motion.y));
    } else if (event.type == SDL_MOUSEBUTTONDOWN && (event.button.button == SDL_BUTTON_LEFT ||
                                                     event.button.button == SDL_BUTTON_RIGHT)) {
        // A press on the letterbox gives no entry and leaves an earlier pick waiting. A second
        // press on the picture before take_pick() replaces the first.
        if (const std::optional<uint8_t> entry = entry_at(event.button.x, event.button.y)) {
            pick_ = Pick{*entry, event.button.button == SDL_BUTTON_RIGHT};
            show_entry_in_title(entry);
        }
    }
    // Releases, the wheel and other buttons do nothing here but are still claimed, so the caller
    // does not take them for the editor's.
    return true;
}

std::optional<PreviewWindow::Pick> PreviewWindow::take_pick() {
    std::optional<Pick> pick = pick_;
    pick_.reset();
    return pick;
}

std::optional<uint8_t> PreviewWindow::entry_at(int logical_x, int logical_y) const {
    return open() ? preview::entry_at(picture_, logical_x, logical_y, shown_size_.w, shown_size_.h)
                  : std::nullopt;
}

void PreviewWindow::show_entry_in_title(std::optional<uint8_t> entry) {
    // Moving over pixels of one entry sets no new title. show_pixels() calls retitle() directly
    // because there the count may change while the entry does not.
    if (!open() || entry == titled_entry_) {
        return;
    }
    titled_entry_ = entry;
    retitle();
}

void PreviewWindow::set_note(const std::string &note) {
    if (note == note_) {
        return;
    }
    note_ = note;
    retitle();
}

void PreviewWindow::retitle() {
    if (!open()) {
        return;
    }
    SDL_SetWindowTitle(window_.get(),
                       preview::preview_title(name_, note_, titled_entry_, uses_).c_str());
}

void PreviewWindow::place_beside(SDL_Window *main) {
    if (!open() || main == nullptr ||
        (SDL_GetWindowFlags(main) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0) {
        return;
    }
    // SDL gives a negative index on failure, which becomes display 0.
    const SDL_Rect usable = usable_bounds(std::max(0, SDL_GetWindowDisplayIndex(main)));
    const preview::Box editor = outer_box(main);
    const preview::Box mine = outer_box(window_.get());
    // These are read before anything moves: their distance from the outer boxes is the frame's
    // thickness, added back below. With a frame 4 wide and 30 high, an outer place of (0, 0) puts
    // the window at (4, 30).
    int inner_w = 0, inner_h = 0, main_x = 0, main_y = 0, my_x = 0, my_y = 0;
    SDL_GetWindowSize(window_.get(), &inner_w, &inner_h);
    SDL_GetWindowPosition(main, &main_x, &main_y);
    SDL_GetWindowPosition(window_.get(), &my_x, &my_y);
    const preview::Placement placed = preview::place_beside(
        {usable.x, usable.y, usable.w, usable.h}, editor, mine, inner_w, inner_h, shown_size_);
    if (placed.w != inner_w || placed.h != inner_h) {
        SDL_SetWindowSize(window_.get(), placed.w, placed.h);
        SDL_RenderSetIntegerScale(renderer_.get(), placed.whole ? SDL_TRUE : SDL_FALSE);
    }
    // The places are of the outer boxes; a window is put by its inner top left.
    if (placed.room) {
        SDL_SetWindowPosition(main, placed.editor_x + (main_x - editor.x),
                              placed.editor_y + (main_y - editor.y));
    }
    SDL_SetWindowPosition(window_.get(), placed.x + (my_x - mine.x), placed.y + (my_y - mine.y));
}

std::optional<std::pair<int, int>> PreviewWindow::place() const {
    if (!window_) {
        return std::nullopt;
    }
    int x = 0, y = 0;
    // This is the inner corner, the same point SDL_SetWindowPosition takes in move_to(), so no
    // frame correction is made in either.
    SDL_GetWindowPosition(window_.get(), &x, &y);
    return std::pair(x, y);
}

void PreviewWindow::move_to(std::pair<int, int> place) {
    if (window_) {
        SDL_SetWindowPosition(window_.get(), place.first, place.second);
    }
}

} // namespace sdl_host
