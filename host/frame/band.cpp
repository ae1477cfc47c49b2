// host/frame/band.cpp — the band under the picture drawn as 32-bit pixels.
#include "host/frame/band.h"

#include "host/input/band.h"
#include "host/session/tool_strip.h"

#include <algorithm>

namespace frame {
namespace {

using host_input::kGlyphSize;

// The top left pixel is the highest of the glyph's bits and the bottom right one is bit 0: at 6x6,
// (0, 0) reads bit 35, (1, 0) bit 34 and (5, 5) bit 0. Both x and y must lie in 0 to kGlyphSize -
// 1.
bool glyph_pixel(uint8_t code, int x, int y) {
    const int bit = (kGlyphSize - 1 - y) * kGlyphSize + (kGlyphSize - 1 - x);
    return ((kBandGlyphs[code] >> bit) & 1u) != 0;
}

void fill(RowPixels &row, int left, int width, uint32_t colour) {
    // Both edges are clamped, so a rectangle hanging over the side is cut: left 300 and width 40
    // in a row 320 wide fills columns 300 to 319. One wholly outside gives from == to and fills
    // nothing.
    const int from = std::clamp(left, 0, row.width);
    const int to = std::clamp(left + width, 0, row.width);
    for (int y = 0; y < row.height; ++y) {
        auto line = row.pixels.begin() + static_cast<std::ptrdiff_t>(y) * row.width;
        std::fill(line + from, line + to, colour);
    }
}

} // namespace

// `width` and `height` are declared before `pixels`, so its size comes from the clamped values; a
// negative size gives an empty row. The pixels start as 0.
RowPixels::RowPixels(int w, int h)
    : width(std::max(0, w)), height(std::max(0, h)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

uint32_t RowPixels::at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
}

void draw_text(RowPixels &row, int left, int top, std::string_view text, int scale, uint32_t ink) {
    const int s = std::max(1, scale);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Through uint8_t a byte above 127 picks its glyph from the upper half of the sheet
        // instead of becoming a negative index.
        const auto code = static_cast<uint8_t>(text[i]);
        const int x0 = left + kGlyphSize * static_cast<int>(i) * s;
        for (int y = 0; y < kGlyphSize * s; ++y) {
            for (int x = 0; x < kGlyphSize * s; ++x) {
                const int px = x0 + x, py = top + y;
                // The place is tested before the write, so a glyph partly outside is cut. Dividing
                // by s repeats glyph pixels: at scale 2, x 0 and 1 both read glyph column 0.
                if (px >= 0 && px < row.width && py >= 0 && py < row.height &&
                    glyph_pixel(code, x / s, y / s)) {
                    row.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(row.width) +
                               static_cast<std::size_t>(px)] = ink;
                }
            }
        }
    }
}

void draw_status_row(RowPixels &row, std::string_view text, int scale) {
    const int s = std::max(1, scale);
    fill(row, 0, row.width, kBandBackground);
    const auto fit = static_cast<std::size_t>(host_input::band_columns(row.width, s));
    draw_text(row, host_input::kBandMarginX * s, host_input::kBandMarginY * s, text.substr(0, fit),
              s, kBandText);
}

void draw_strip_row(RowPixels &row, int scale, bool cycling, bool following) {
    const int s = std::max(1, scale);
    fill(row, 0, row.width, kBandBackground);
    for (const session::StripButton &b : session::strip_buttons()) {
        if (!session::strip_shows(b, row.width, s)) {
            break; // a window too narrow for them all shows those that fit
        }
        const bool lit = session::strip_lit(b, cycling, following);
        fill(row, b.left * s, b.width * s, lit ? kButtonLit : kButtonFace);
        draw_text(row, (b.left + session::kStripPadding) * s, host_input::kBandMarginY * s, b.label,
                  s, kBandText);
    }
}

std::vector<ShownBand::Drawn> ShownBand::draw(const host_input::BandRows &rows, bool whole) const {
    std::vector<Drawn> drawn;
    // An empty optional differs from every value, so after drawn(false) a row with room is drawn
    // even without `whole`.
    if (rows.strip.h > 0 && (whole || shown_lit_ != lit_ || shown_strip_text_ != strip_text_)) {
        drawn.push_back({rows.strip, RowPixels(rows.strip.w, rows.strip.h)});
        if (strip_text_.empty()) {
            draw_strip_row(drawn.back().pixels, rows.scale, lit_.first, lit_.second);
        } else {
            draw_status_row(drawn.back().pixels, strip_text_, rows.scale);
        }
    }
    if (rows.status.h > 0 && (whole || shown_text_ != text_)) {
        drawn.push_back({rows.status, RowPixels(rows.status.w, rows.status.h)});
        draw_status_row(drawn.back().pixels, text_, rows.scale);
    }
    return drawn;
}

// Records what the rows say at this moment, not what draw() rendered, so it must follow draw()
// before set_text or set_lit changes them.
void ShownBand::drawn(bool shown) {
    if (shown) {
        shown_text_ = text_;
        shown_strip_text_ = strip_text_;
        shown_lit_ = lit_;
    } else {
        shown_text_.reset();
        shown_strip_text_.reset();
        shown_lit_.reset();
    }
}

} // namespace frame
