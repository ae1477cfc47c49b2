// pc/timer.h — the programmable interval timer's channel 0 and the BIOS tick count it drives.
//
// The tick count grows at 1193180 / divisor ticks a second (divisor 0 counts as 65536, the
// 18.2 Hz default). The host advances it from its own clock; scripts leave it alone.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint32_t kPitHz = 1193180;

class Timer {
  public:
    void write_port(uint16_t port, uint8_t value); // 43h command, 40h channel-0 data
    void advance_us(uint64_t microseconds);
    uint32_t ticks() const { return ticks_; }
    uint16_t divisor() const { return divisor_; }
    uint8_t command() const { return command_; }
    void reset();

  private:
    uint32_t ticks_ = 0;
    uint16_t divisor_ = 0;
    uint8_t command_ = 0;
    bool low_byte_next_ = true;
    uint8_t low_byte_ = 0;
    uint64_t pit_remainder_ = 0; // PIT input cycles times 1e6 not yet a tick
};

} // namespace pc
