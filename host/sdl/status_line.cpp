// host/sdl/status_line.cpp — the window's band under the picture, where the status line is drawn.
#include "host/sdl/status_line.h"

#include <algorithm>

namespace sdl_host {
namespace {

// Draws text into an SDL surface from the 6x6 glyph bits, with sizes multiplied by a text scale
// that is raised to at least 1. draw_status_line() fills the band, cuts the text to the columns
// status_columns() allows and hands it to draw_glyphs(). The tool strip draws its labels through
// draw_glyphs() and host_colour() as well.
Uint32 map(const SDL_Surface &surface, uint32_t rgb) {
    return SDL_MapRGB(surface.format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                      static_cast<Uint8>(rgb));
}

bool glyph_pixel(uint8_t code, int x, int y) {
    // The top left pixel is bit 35 and the bottom right one bit 0; x 1, y 0 gives 5 * 6 + 4 = 34.
    const int bit = (kGlyphSize - 1 - y) * kGlyphSize + (kGlyphSize - 1 - x);
    return ((kStatusGlyphs[code] >> bit) & 1u) != 0;
}

} // namespace

int status_columns(int width, int text_scale) {
    const int scale = std::max(1, text_scale);
    // Both side margins come off first: width 320 at scale 1 gives (320 - 4) / 6 = 52. A band
    // narrower than its margins gives 0, since a negative count would become a huge size_t in
    // draw_status_line().
    return std::max(0, (width - 2 * kStatusMarginX * scale) / (kGlyphSize * scale));
}

Uint32 host_colour(const SDL_Surface &surface, uint32_t rgb) {
    return map(surface, rgb);
}

void draw_glyphs(SDL_Surface &surface, int left, int top, std::string_view text, int text_scale,
                 Uint32 ink) {
    const int s = std::max(1, text_scale);
    // Writing through the pixel pointer needs four bytes a pixel and a surface that needs no
    // locking; otherwise each pixel goes through SDL_FillRect.
    const bool direct = surface.format->BytesPerPixel == 4 && !SDL_MUSTLOCK(&surface);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<uint8_t>(text[i]);
        const int x0 = left + kGlyphSize * static_cast<int>(i) * s;
        for (int y = 0; y < kGlyphSize * s; ++y) {
            // The pitch counts bytes, so the row is found on a byte pointer before x0 is added in
            // pixels.
            auto *row =
                reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(surface.pixels) +
                                             static_cast<std::ptrdiff_t>(top + y) * surface.pitch) +
                x0;
            for (int x = 0; x < kGlyphSize * s; ++x) {
                // Dividing by s repeats each glyph pixel as an s by s block: at scale 2, x 0 and 1
                // both read column 0.
                if (!glyph_pixel(code, x / s, y / s)) {
                    continue;
                }
                if (direct) {
                    row[x] = ink; // a 32-bit surface, as a window's is: a pixel at a time
                } else {
                    const SDL_Rect dot{x0 + x, top + y, 1, 1};
                    SDL_FillRect(&surface, &dot, ink);
                }
            }
        }
    }
}

void draw_status_line(SDL_Surface &surface, const Rect &band, const std::string &text,
                      int text_scale) {
    const SDL_Rect whole{band.x, band.y, band.w, band.h};
    SDL_FillRect(&surface, &whole, map(surface, kStatusBackground));
    const int s = std::max(1, text_scale);
    const std::size_t fit = static_cast<std::size_t>(status_columns(band.w, s));
    draw_glyphs(surface, band.x + kStatusMarginX * s, band.y + kStatusMarginY * s,
                std::string_view(text).substr(0, fit), s, map(surface, kStatusText));
}

} // namespace sdl_host
