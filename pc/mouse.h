// pc/mouse.h — the state an INT 33h mouse driver keeps, and its services.
//
// Position in driver units (x 0..639, y 0..199 in mode 13h), the ranges (functions 7 and 8), the
// visibility counter (-1 after reset, never above 0, the cursor shown only at 0), the button
// bits, and the motion counters in mickeys (signed 16-bit, read and cleared by function 0Bh, not
// clamped, wrapping at 16 bits). 8 mickeys move the pointer 8 units horizontally and 16 mickeys
// move it 8 rows vertically, so 2 mickeys per screen pixel both ways; sub-unit remainders are kept
// and the pointer is clamped to the range.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint8_t kLeftButton = 1;
inline constexpr uint8_t kRightButton = 2;
inline constexpr uint8_t kMiddleButton = 4;

struct MotionCounts {
    int16_t dx = 0, dy = 0;
};

class MouseDriver {
  public:
    // --- INT 33h, as the program calls it ---
    void reset();                    // function 0: centre (320, 100), full range, hidden
    void show();                     // function 1
    void hide();                     // function 2
    int16_t x() const { return x_; } // function 3: CX
    int16_t y() const { return y_; } // function 3: DX
    uint16_t buttons() const { return enabled_ ? buttons_ : 0; } // function 3: BX
    void set_position(int16_t x, int16_t y);                     // function 4, clamped to the range
    MotionCounts read_motion();             // function 0Bh: the counts, then both cleared
    void set_x_range(int16_t a, int16_t b); // function 7 (either order)
    void set_y_range(int16_t a, int16_t b); // function 8 (either order)
    int16_t disable();                      // function 1Fh: 0x1F

    // --- host side: the device ---
    void move_mickeys(int dx, int dy);  // counters grow exactly; the pointer follows
    void move_to(int16_t x, int16_t y); // absolute, driver units; counters grow by the
                                        // mickeys of that motion (1 per x unit, 2 per row)
    void set_buttons(uint8_t bits) { buttons_ = bits; }

    int16_t visibility() const { return visibility_; }
    bool visible() const { return visibility_ == 0; }
    bool enabled() const { return enabled_; }
    int16_t min_x() const { return min_x_; }
    int16_t max_x() const { return max_x_; }
    int16_t min_y() const { return min_y_; }
    int16_t max_y() const { return max_y_; }
    MotionCounts pending_motion() const { return counts_; }
    // Grows on every function 4 call: a window host then warps the real pointer.
    uint64_t position_set_generation() const { return position_sets_; }

  private:
    void clamp();
    int16_t x_ = 320, y_ = 100;
    int frac_x_ = 0, frac_y_ = 0; // mickeys not yet turned into driver units
    int16_t min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
    int16_t visibility_ = -1;
    uint8_t buttons_ = 0;
    bool enabled_ = true;
    MotionCounts counts_{};
    uint64_t position_sets_ = 0;
};

} // namespace pc
