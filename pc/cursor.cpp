// pc/cursor.cpp — the mouse driver's default graphics cursor and how mode 13h shows it.
#include "pc/cursor.h"

#include "pc/video.h"

namespace pc {

// Draws a mouse pointer straight into a frame of palette indices, using one screen mask and one
// cursor mask word per row.
const CursorShape kDefaultCursor = {
    {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF, 0x00FF,
     0x30FF, 0xF87F, 0xF87F, 0xFCFF},
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600,
     0x0600, 0x0300, 0x0300, 0x0000},
    0,
    0,
};

void compose_cursor(std::span<uint8_t> frame, int x, int y, const CursorShape &shape) {
    const int left = x - shape.hot_x;
    const int top = y - shape.hot_y;
    for (int row = 0; row < kCursorSize; ++row) {
        const int sy = top + row;
        if (sy < 0 || sy >= kScreenHeight) {
            continue;
        }
        for (int col = 0; col < kCursorSize; ++col) {
            const int sx = left + col;
            // Without this test a column past the right edge would land at the start of the next
            // row.
            if (sx < 0 || sx >= kScreenWidth) {
                continue;
            }
            const auto bit = static_cast<uint16_t>(0x8000u >> col);
            auto &pixel = frame[static_cast<std::size_t>(sy * kScreenWidth + sx)];
            // In row 1 of the default shape (1FFFh, 4000h), column 0 has both bits clear and gives
            // 0, column 1 gives 0 XOR 0Fh = 15, and column 3 keeps its pixel.
            uint8_t value = (shape.screen_mask[static_cast<std::size_t>(row)] & bit) ? pixel : 0;
            if (shape.cursor_mask[static_cast<std::size_t>(row)] & bit) {
                value ^= 0x0F;
            }
            pixel = value;
        }
    }
}

} // namespace pc
