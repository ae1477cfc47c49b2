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

#include <array>
#include <cstdint>
#include <string_view>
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

} // namespace frame
