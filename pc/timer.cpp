// pc/timer.cpp — the programmable interval timer's channel 0 and the BIOS tick count it drives.
#include "pc/timer.h"

#include <algorithm>

namespace pc {

namespace {

constexpr uint16_t kCommandPort = 0x43;
constexpr uint16_t kChannel0Port = 0x40;
constexpr uint64_t kMicrosecondsPerSecond = 1'000'000;
constexpr uint64_t kFullCount = 65536; // what divisor 0 counts
// Advancing in slices keeps microseconds times the PIT rate well inside 64 bits.
constexpr uint64_t kSliceUs = 1'000'000'000;

} // namespace

void Timer::write_port(uint16_t port, uint8_t value) {
    if (port == kCommandPort) {
        command_ = value;
        low_byte_next_ = true;
    } else if (port == kChannel0Port) {
        if (low_byte_next_) {
            low_byte_ = value;
            low_byte_next_ = false;
        } else {
            divisor_ = static_cast<uint16_t>(low_byte_ | (value << 8));
            low_byte_next_ = true;
        }
    }
}

void Timer::advance_us(uint64_t microseconds) {
    const uint64_t count = divisor_ == 0 ? kFullCount : divisor_;
    const uint64_t per_tick = count * kMicrosecondsPerSecond; // PIT cycles times 1e6 per tick
    while (microseconds > 0) {
        const uint64_t slice = std::min(microseconds, kSliceUs);
        microseconds -= slice;
        pit_remainder_ += slice * kPitHz;
        ticks_ += static_cast<uint32_t>(pit_remainder_ / per_tick); // the BIOS count wraps
        pit_remainder_ %= per_tick;
    }
}

void Timer::reset() {
    ticks_ = 0;
    divisor_ = 0;
    command_ = 0;
    low_byte_next_ = true;
    low_byte_ = 0;
    pit_remainder_ = 0;
}

} // namespace pc
