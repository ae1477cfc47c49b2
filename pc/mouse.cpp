// pc/mouse.cpp — the state an INT 33h mouse driver keeps, and its services.
#include "pc/mouse.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace pc {

namespace {

constexpr int16_t kResetX = 320, kResetY = 100;
constexpr int16_t kFullMaxX = 639, kFullMaxY = 199;
// Mickeys per 8 driver units: 8 horizontally, 16 vertically (2 per screen pixel both ways).
constexpr int64_t kMickeysPer8UnitsX = 8;
constexpr int64_t kMickeysPer8UnitsY = 16;

// Keeps the low 16 bits, so a counter at 32767 that grows by 1 becomes -32768.
int16_t wrap16(int64_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(value) & 0xFFFFu));
}

// Adds `mickeys` to the axis' remainder (kept as mickeys times 8) and returns the whole
// driver units moved; the remainder keeps the sign of the motion it came from.
int64_t units_from_mickeys(int &remainder, int64_t mickeys, int64_t per_8_units) {
    // Three mickeys down make 24; 24 / 16 is 1 row with 8 left over, and one more mickey makes 16,
    // another row. Division truncates towards zero, so -3 gives -1 row and -8 left.
    const int64_t total = remainder + mickeys * 8;
    const int64_t units = total / per_8_units;
    remainder = static_cast<int>(total - units * per_8_units);
    return units;
}

// Clamping happens in 64 bits before narrowing, so a huge motion stops at the near edge instead of
// wrapping to the far one.
int16_t clamp16(int64_t value, int16_t low, int16_t high) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, low, high));
}

} // namespace

// Buttons and the function 4 count are left alone; power_on clears the buttons itself.
void MouseDriver::reset() {
    x_ = kResetX;
    y_ = kResetY;
    frac_x_ = 0;
    frac_y_ = 0;
    min_x_ = 0;
    max_x_ = kFullMaxX;
    min_y_ = 0;
    max_y_ = kFullMaxY;
    visibility_ = -1;
    counts_ = {};
    enabled_ = true;
}

void MouseDriver::show() {
    // Hides nest but shows do not: two hides from 0 need two shows, while extra shows at 0 are
    // lost.
    if (visibility_ < 0) {
        ++visibility_;
    }
}

void MouseDriver::hide() {
    if (visibility_ > std::numeric_limits<int16_t>::min()) {
        --visibility_;
    }
}

void MouseDriver::set_position(int16_t x, int16_t y) {
    x_ = x;
    y_ = y;
    frac_x_ = 0;
    frac_y_ = 0;
    clamp();
    ++position_sets_;
}

MotionCounts MouseDriver::read_motion() {
    return std::exchange(counts_, MotionCounts{});
}

void MouseDriver::set_x_range(int16_t a, int16_t b) {
    min_x_ = std::min(a, b);
    max_x_ = std::max(a, b);
    clamp();
}

void MouseDriver::set_y_range(int16_t a, int16_t b) {
    min_y_ = std::min(a, b);
    max_y_ = std::max(a, b);
    clamp();
}

// Only the flag changes. Until reset(), buttons() reads 0 and host motion is dropped.
int16_t MouseDriver::disable() {
    enabled_ = false;
    return 0x1F;
}

void MouseDriver::move_mickeys(int dx, int dy) {
    if (!enabled_) {
        return;
    }
    // The counters take the full motion even at an edge: at x 639, a dx of 10 still counts 10.
    counts_.dx = wrap16(int64_t{counts_.dx} + dx);
    counts_.dy = wrap16(int64_t{counts_.dy} + dy);
    const int64_t ux = units_from_mickeys(frac_x_, dx, kMickeysPer8UnitsX);
    const int64_t uy = units_from_mickeys(frac_y_, dy, kMickeysPer8UnitsY);
    x_ = clamp16(x_ + ux, min_x_, max_x_);
    y_ = clamp16(y_ + uy, min_y_, max_y_);
}

void MouseDriver::move_to(int16_t x, int16_t y) {
    if (!enabled_) {
        return;
    }
    // Measured before x_ and y_ are overwritten, and from the unclamped target: (320, 100) to
    // (330, 105) counts 10 and 10.
    counts_.dx = wrap16(int64_t{counts_.dx} + (x - x_));
    counts_.dy = wrap16(int64_t{counts_.dy} + 2 * (y - y_));
    x_ = x;
    y_ = y;
    frac_x_ = 0;
    frac_y_ = 0;
    clamp();
}

// Needs each minimum to be no greater than its maximum, which the range setters ensure by ordering
// their arguments.
void MouseDriver::clamp() {
    x_ = std::clamp(x_, min_x_, max_x_);
    y_ = std::clamp(y_, min_y_, max_y_);
}

} // namespace pc
