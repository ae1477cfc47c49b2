// host/frame/band.h — the band under the picture drawn as 32-bit pixels: the tool strip and the
// status line.
//
// Where the band and its rows are is host/input/band.h's, the strip's buttons host/session/
// tool_strip.h's and the line's words host/session/status_text.h's; here each row is drawn into
// 0xAARRGGBB pixels of its own size, which the host puts on its display as it puts the picture.
// The band is drawn in the host's own colours, never palette colours, so it reads whatever the
// palette holds, with the project's 6x6 glyph sheet (data/font6x6.txt) compiled in by glyphcode,
// so it reads the same whatever start-up files the folder holds.
#pragma once

#include "host/input/band.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace frame {

inline constexpr uint32_t kBandBackground = 0xFF2C3036;
inline constexpr uint32_t kBandText = 0xFFE8E8E8;
inline constexpr uint32_t kButtonFace = 0xFF4A515A;
inline constexpr uint32_t kButtonLit = 0xFF7C8A99;

// Per code of the PC's code page, 36 bits row by row from the top; the first pixel of a row is
// its highest bit (made by glyphcode).
extern const std::array<uint64_t, 256> kBandGlyphs;

// One row of the band as pixels, `width` x `height`, row by row.
struct RowPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    RowPixels() = default;
    RowPixels(int w, int h);
    uint32_t at(int x, int y) const;
};

// Draws `text` (code page bytes) from (left, top) at `scale` in `ink`; its clear pixels, and what
// falls outside the row, are left as they are.
void draw_text(RowPixels &row, int left, int top, std::string_view text, int scale, uint32_t ink);

// The status line: the background and as much of `text` as fits inside the margins.
void draw_status_row(RowPixels &row, std::string_view text, int scale);

// The tool strip: the background and each button that fits, cycling's lit while `cycling` and
// the arrow while `following`.
void draw_strip_row(RowPixels &row, int scale, bool cycling, bool following);

// The band as a host shows it, kept from one look to the next: what its rows say now and what
// the display shows of them. A row is drawn again only when the two differ, or when all of the
// window is drawn anew.
class ShownBand {
  public:
    // The status line's text, and a long note's first row that the strip's row shows in place
    // of the buttons (empty: the buttons).
    void set_text(std::string text, std::string strip_text = {}) {
        text_ = std::move(text);
        strip_text_ = std::move(strip_text);
    }
    void set_lit(bool cycling, bool following) { lit_ = {cycling, following}; }
    const std::string &text() const { return text_; }
    // Whether a row says what the display does not show.
    bool differs() const {
        return shown_text_ != text_ || shown_lit_ != lit_ || shown_strip_text_ != strip_text_;
    }

    // The rows of `rows` to draw (every row that has room when `whole`), drawn at their places.
    struct Drawn {
        host_input::Rect place;
        RowPixels pixels;
    };
    std::vector<Drawn> draw(const host_input::BandRows &rows, bool whole) const;
    // What draw() gave is on the display now when `shown`; else nothing of it is known to be.
    void drawn(bool shown);

  private:
    std::string text_, strip_text_;
    std::pair<bool, bool> lit_{}; // cycling, following
    std::optional<std::string> shown_text_, shown_strip_text_;
    std::optional<std::pair<bool, bool>> shown_lit_;
};

} // namespace frame
