// pc/dac.h — the VGA colour registers and their port protocol.
//
// 256 registers of three 6-bit components. Software selects a register by writing its index to the
// write-index port (3C8h) or the read-index port (3C7h) and then moves red, green and blue through
// the data port (3C9h); after blue the index moves on to the next register. A write keeps the low
// 6 bits, as the hardware does.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pc {

inline constexpr uint16_t kDacReadIndexPort = 0x3C7;
inline constexpr uint16_t kDacWriteIndexPort = 0x3C8;
inline constexpr uint16_t kDacDataPort = 0x3C9;
inline constexpr std::size_t kDacBytes = 768;

// The 256 registers' 768 bytes, red, green and blue per register, each 0..63, register 0 first:
// the one shape a whole palette has in hue13, from the DAC through the editor's undo states, the
// colour tools, quantising and a host's view of the colours to every palette file's reader.
using Registers = std::array<uint8_t, kDacBytes>;

// The registers a VGA BIOS loads for mode 13h, red, green, blue per entry.
extern const Registers kVgaDefaultPalette;

class Dac {
  public:
    void write_port(uint16_t port, uint8_t value);
    uint8_t read_port(uint16_t port);

    // INT 10h AX=1010h: one register, each component masked to 6 bits.
    void set_register(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
    void load(std::span<const uint8_t, kDacBytes> registers); // as the BIOS loads a mode's set

    // Host side: 768 six-bit values, register 0 red first.
    std::span<const uint8_t, kDacBytes> registers() const { return registers_; }
    // Grows whenever any register changes value; hosts redraw when it moved.
    uint64_t generation() const { return generation_; }

  private:
    Registers registers_{};
    uint8_t read_index_ = 0, write_index_ = 0;
    uint8_t read_component_ = 0, write_component_ = 0;
    uint8_t state_ = 0; // what 3C7h reads back: 3 after a read index was set, 0 after a write index
    uint64_t generation_ = 0;
};

} // namespace pc
