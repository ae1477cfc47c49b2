// pc/cursor.h — the mouse driver's default graphics cursor and how mode 13h shows it.
//
// 16 rows of a screen mask and a cursor mask, the most significant bit the leftmost pixel, hot
// spot (0, 0). Each pixel under the cursor becomes (screen bit ? pixel : 0) XOR (cursor bit ?
// 0Fh : 0): the arrow's body shows palette entry 15 and its outline entry 0, and the rest of the
// 16x16 square is transparent. The cursor is composed onto a copy of the frame for display; it is
// never written into display memory, so a saved screen area can never capture it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pc {

inline constexpr int kCursorSize = 16;

struct CursorShape {
    std::array<uint16_t, kCursorSize> screen_mask;
    std::array<uint16_t, kCursorSize> cursor_mask;
    int hot_x = 0, hot_y = 0;
};

extern const CursorShape kDefaultCursor;

// Composes the cursor with its hot spot at screen pixel (x, y) onto `frame` (320x200 indices),
// clipped to the screen.
void compose_cursor(std::span<uint8_t> frame, int x, int y,
                    const CursorShape &shape = kDefaultCursor);

} // namespace pc
