// host/sdl/preview_window.cpp — the picture preview's window.
#include "host/sdl/preview_window.h"
#include "files/printable.h"

#include "host/preview/recolour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sdl_host {
namespace {

constexpr int kGap = 16; // between the editor's window and the preview placed beside it

SDL_Rect usable_bounds(int display) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return {0, 0, 1024, 768};
    }
    return usable;
}

// The outer size of a window, its frame included where the desktop tells it.
SDL_Rect outer_rect(SDL_Window *window) {
    SDL_Rect r{};
    SDL_GetWindowPosition(window, &r.x, &r.y);
    SDL_GetWindowSize(window, &r.w, &r.h);
    int top = 0, left = 0, bottom = 0, right = 0;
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

void PreviewWindow::create(const std::string &name, int scale, bool aspect) {
    if (picture_.width <= 0 || picture_.height <= 0) {
        return;
    }
    // A mode-13h screen is shown as a CRT showed it, like the editor's own window.
    const bool screen =
        picture_.width == preview::kRawWidth && picture_.height == preview::kRawHeight;
    logical_w_ = picture_.width;
    logical_h_ = aspect && screen ? 240 : picture_.height;

    const SDL_Rect usable = usable_bounds(0);
    const int room_w = usable.w * 9 / 10;
    const int room_h = usable.h * 9 / 10;
    const bool fits = logical_w_ <= room_w && logical_h_ <= room_h;
    if (scale <= 0 && fits) {
        scale = std::max(1, std::min(room_w / logical_w_, room_h / logical_h_));
    }
    int width = scale * logical_w_, height = scale * logical_h_;
    if (scale <= 0) {
        // Larger than the desktop: shown smaller, in proportion, the one case without a whole
        // scale.
        const double shrink = std::min(static_cast<double>(room_w) / logical_w_,
                                       static_cast<double>(room_h) / logical_h_);
        width = std::max(1, static_cast<int>(logical_w_ * shrink));
        height = std::max(1, static_cast<int>(logical_h_ * shrink));
    }

    title_ = "hue13 preview - " + name;
    for (uint8_t index : picture_.pixels) {
        ++uses_[index];
    }
    window_.reset(SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        std::fprintf(stderr, "hue13: cannot open the preview window: %s\n", SDL_GetError());
        return;
    }
    id_ = SDL_GetWindowID(window_.get());
    // No vsync: the editor's window already paces the presents, and waiting on two refreshes
    // would halve its frame rate during a drag.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!renderer_) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    }
    if (renderer_) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        SDL_RenderSetLogicalSize(renderer_.get(), logical_w_, logical_h_);
        SDL_RenderSetIntegerScale(renderer_.get(), fits ? SDL_TRUE : SDL_FALSE);
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, picture_.width,
                                         picture_.height));
    }
    if (!renderer_ || !texture_) {
        std::fprintf(stderr, "hue13: cannot draw the preview of %s: %s\n",
                     files::printable(name).c_str(), SDL_GetError());
        close();
        return;
    }
    argb_.assign(picture_.pixels.size(), 0);
}

void PreviewWindow::close() {
    texture_.reset();
    renderer_.reset();
    window_.reset();
}

Uint32 PreviewWindow::window_id() const {
    return open() ? id_ : 0;
}

void PreviewWindow::present_if_changed(const pc::Dac &dac) {
    if (!open() || shown_generation_ == dac.generation()) {
        return;
    }
    preview::recolour_argb(picture_, dac.registers(), argb_);
    SDL_UpdateTexture(texture_.get(), nullptr, argb_.data(), picture_.width * 4);
    shown_generation_ = dac.generation();
    shown_colours_.clear();
    filled_ = true;
    redraw();
}

void PreviewWindow::present_colours(std::span<const uint8_t, pc::kDacBytes> colours) {
    if (!open() ||
        std::equal(colours.begin(), colours.end(), shown_colours_.begin(), shown_colours_.end())) {
        return;
    }
    shown_colours_.assign(colours.begin(), colours.end());
    preview::recolour_argb(picture_, colours, argb_);
    SDL_UpdateTexture(texture_.get(), nullptr, argb_.data(), picture_.width * 4);
    shown_generation_.reset(); // the DAC's colours are shown again once cycling stops
    filled_ = true;
    redraw();
}

void PreviewWindow::show_pixels(const preview::Picture &now) {
    if (now.pixels.size() != picture_.pixels.size()) {
        return;
    }
    picture_.pixels = now.pixels;
    uses_.fill(0);
    for (uint8_t index : picture_.pixels) {
        ++uses_[index];
    }
    shown_generation_.reset(); // drawn again at the next present
    shown_colours_.clear();
    retitle(); // the count of the entry under the pointer, as it is now
}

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
            show_entry_in_title(std::nullopt);
        }
    } else if (event.type == SDL_MOUSEMOTION) {
        show_entry_in_title(entry_at(event.motion.x, event.motion.y));
    } else if (event.type == SDL_MOUSEBUTTONDOWN && (event.button.button == SDL_BUTTON_LEFT ||
                                                     event.button.button == SDL_BUTTON_RIGHT)) {
        if (const std::optional<uint8_t> entry = entry_at(event.button.x, event.button.y)) {
            pick_ = Pick{*entry, event.button.button == SDL_BUTTON_RIGHT};
            show_entry_in_title(entry);
        }
    }
    return true;
}

std::optional<PreviewWindow::Pick> PreviewWindow::take_pick() {
    std::optional<Pick> pick = pick_;
    pick_.reset();
    return pick;
}

std::optional<uint8_t> PreviewWindow::entry_at(int logical_x, int logical_y) const {
    if (!open() || logical_w_ <= 0 || logical_h_ <= 0 || logical_x < 0 || logical_y < 0) {
        return std::nullopt;
    }
    const int x = logical_x * picture_.width / logical_w_;
    const int y = logical_y * picture_.height / logical_h_;
    if (x >= picture_.width || y >= picture_.height) {
        return std::nullopt;
    }
    return picture_.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_.width) +
                           static_cast<std::size_t>(x)];
}

void PreviewWindow::show_entry_in_title(std::optional<uint8_t> entry) {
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
    std::string title = title_;
    if (!note_.empty()) {
        title += " - " + note_;
    }
    if (titled_entry_) {
        const uint32_t uses = uses_[*titled_entry_];
        title += " - entry " + std::to_string(*titled_entry_) + ", " + std::to_string(uses) +
                 (uses == 1 ? " pixel" : " pixels");
    }
    SDL_SetWindowTitle(window_.get(), title.c_str());
}

namespace {

// How much of the picture at scale 1 (`w` x `h`) fits in a room: a whole scale where one does,
// never more than `at_most`; below 1, the picture in proportion, smaller.
double fitting_scale(int room_w, int room_h, int w, int h, double at_most) {
    if (room_w <= 0 || room_h <= 0) {
        return 0;
    }
    const double fits = std::min(static_cast<double>(room_w) / w, static_cast<double>(room_h) / h);
    return std::min(at_most, fits >= 1 ? std::floor(fits) : fits);
}

} // namespace

void PreviewWindow::place_beside(SDL_Window *main) {
    if (!open() || main == nullptr ||
        (SDL_GetWindowFlags(main) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0) {
        return;
    }
    const int display = std::max(0, SDL_GetWindowDisplayIndex(main));
    const SDL_Rect usable = usable_bounds(display);
    const SDL_Rect editor = outer_rect(main);
    const SDL_Rect mine = outer_rect(window_.get());
    int inner_w = 0, inner_h = 0;
    SDL_GetWindowSize(window_.get(), &inner_w, &inner_h);
    const int frame_w = mine.w - inner_w;
    const int frame_h = mine.h - inner_h;
    // The scale it has now (chosen to fit the desktop alone, or asked for) at most: beside the
    // editor, or under it, whichever shows the picture larger.
    const double now = static_cast<double>(inner_w) / logical_w_;
    const double beside = fitting_scale(usable.w - editor.w - kGap - frame_w, usable.h - frame_h,
                                        logical_w_, logical_h_, now);
    const double below = fitting_scale(usable.w - frame_w, usable.h - editor.h - kGap - frame_h,
                                       logical_w_, logical_h_, now);
    const double scale = std::max(beside, below);
    int main_x = 0, main_y = 0, my_x = 0, my_y = 0;
    SDL_GetWindowPosition(main, &main_x, &main_y);
    SDL_GetWindowPosition(window_.get(), &my_x, &my_y);
    if (scale <= 0) {
        // An editor larger than the desktop leaves no room: at the desktop's right edge.
        SDL_SetWindowPosition(window_.get(), usable.x + usable.w - mine.w + (my_x - mine.x),
                              usable.y + (my_y - mine.y));
        return;
    }
    const int w = std::max(1, static_cast<int>(logical_w_ * scale));
    const int h = std::max(1, static_cast<int>(logical_h_ * scale));
    if (w != inner_w || h != inner_h) {
        SDL_SetWindowSize(window_.get(), w, h);
        SDL_RenderSetIntegerScale(renderer_.get(), scale >= 1 ? SDL_TRUE : SDL_FALSE);
    }
    const int outer_w = w + frame_w, outer_h = h + frame_h;
    int editor_x = 0, editor_y = 0, x = 0, y = 0;
    if (beside >= below) {
        // The pair centred across the desktop, the editor on the left, tops level.
        editor_x = usable.x + (usable.w - (editor.w + kGap + outer_w)) / 2;
        editor_y =
            std::clamp(editor.y, usable.y,
                       std::max(usable.y, usable.y + usable.h - std::max(editor.h, outer_h)));
        x = editor_x + editor.w + kGap;
        y = editor_y;
    } else {
        // The pair centred down the desktop, the editor on top, each centred across it.
        editor_y = usable.y + (usable.h - (editor.h + kGap + outer_h)) / 2;
        editor_x =
            std::clamp(editor.x, usable.x, std::max(usable.x, usable.x + usable.w - editor.w));
        x = usable.x + (usable.w - outer_w) / 2;
        y = editor_y + editor.h + kGap;
    }
    SDL_SetWindowPosition(main, editor_x + (main_x - editor.x), editor_y + (main_y - editor.y));
    SDL_SetWindowPosition(window_.get(), x + (my_x - mine.x), y + (my_y - mine.y));
}

std::optional<std::pair<int, int>> PreviewWindow::place() const {
    if (!window_) {
        return std::nullopt;
    }
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_.get(), &x, &y);
    return std::pair(x, y);
}

void PreviewWindow::move_to(std::pair<int, int> place) {
    if (window_) {
        SDL_SetWindowPosition(window_.get(), place.first, place.second);
    }
}

} // namespace sdl_host
