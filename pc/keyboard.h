// pc/keyboard.h — the BIOS keyboard buffer and the DOS character services over it.
//
// The buffer holds 15 keystrokes (scan code and character), as the BIOS buffer does; more are
// dropped. DOS character input delivers the character, or 0 and then the scan code for an
// extended key (character 0 with a non-zero scan code). A keystroke of character 0 and scan code
// 0 is a lone byte 0. The shift-flag byte, port 60h (the last scan code) and the typematic
// setting are kept too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace pc {

inline constexpr std::size_t kKeyBufferSize = 15;

struct Keystroke {
    uint8_t scan = 0;
    uint8_t character = 0;
};

class Keyboard {
  public:
    // Host side: a key typed. False when the buffer is full and the key was dropped.
    bool push(Keystroke key);
    void set_shift_flags(uint8_t flags) { shift_flags_ = flags; }
    void set_port60(uint8_t scan) { port60_ = scan; }

    // INT 21h 0Bh: a byte is waiting (a pending extended scan code counts).
    bool char_ready() const;
    // INT 21h 08h without the wait: the next byte, or nothing when none is waiting.
    std::optional<uint8_t> read_char();
    // INT 09h from software: the byte latched at port 60h is taken as a new keystroke when it
    // is a key press (bit 7 clear).
    void process_port60();

    uint8_t shift_flags() const { return shift_flags_; } // INT 16h 02h
    uint8_t port60() const { return port60_; }
    void set_typematic(uint8_t rate, uint8_t delay); // INT 16h 0305h: rate 0..31, delay 0..3
    uint8_t typematic_rate() const { return rate_; }
    uint8_t typematic_delay() const { return delay_; }

    std::size_t waiting() const { return count_; } // keystrokes in the buffer
    bool scan_pending() const { return pending_scan_.has_value(); }
    void clear();

  private:
    std::array<Keystroke, kKeyBufferSize> buffer_{};
    std::size_t head_ = 0, count_ = 0;
    std::optional<uint8_t> pending_scan_;
    uint8_t shift_flags_ = 0, port60_ = 0;
    uint8_t rate_ = 0, delay_ = 1;
};

} // namespace pc
