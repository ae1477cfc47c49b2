// pc/video.h — the video adapter: the current mode and the mode-13h display memory.
//
// The PC starts in text mode 3. Setting a mode (INT 10h AH=00h) clears display memory, unless
// bit 7 of the mode byte asks the BIOS to keep it, and loads the mode's standard colour registers.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pc {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr std::size_t kDisplayBytes = 64000;
inline constexpr uint8_t kTextMode = 3;
inline constexpr uint8_t kMode13h = 0x13;

class Dac;

class Video {
  public:
    // INT 10h AH=00h. Returns nothing the program uses.
    void set_mode(uint8_t mode, Dac &dac);
    // INT 10h AH=0Fh: the mode number (AL).
    uint8_t mode() const { return mode_; }
    bool graphics() const { return (mode_ & 0x7F) == kMode13h; }

    uint8_t *memory() { return memory_.data(); }
    std::span<const uint8_t, kDisplayBytes> pixels() const { return memory_; }

    // INT 10h AH=02h: the BIOS text cursor (page 0 only is kept).
    void set_text_cursor(uint8_t row, uint8_t column);
    uint8_t cursor_row() const { return cursor_row_; }
    uint8_t cursor_column() const { return cursor_column_; }

  private:
    uint8_t mode_ = kTextMode;
    uint8_t cursor_row_ = 0, cursor_column_ = 0;
    std::array<uint8_t, kDisplayBytes> memory_{};
};

} // namespace pc
