// pc/video.cpp — the video adapter: the current mode and the mode-13h display memory.
#include "pc/video.h"

#include "pc/dac.h"

namespace pc {

namespace {

constexpr uint8_t kKeepMemory = 0x80; // mode-byte bit asking the BIOS not to clear the screen

} // namespace

void Video::set_mode(uint8_t mode, Dac &dac) {
    mode_ = mode;
    if ((mode & kKeepMemory) == 0) {
        memory_.fill(0);
    }
    dac.load(kVgaDefaultPalette);
    cursor_row_ = 0;
    cursor_column_ = 0;
}

void Video::set_text_cursor(uint8_t row, uint8_t column) {
    cursor_row_ = row;
    cursor_column_ = column;
}

} // namespace pc
