// pc/dac.cpp — the VGA colour registers and their port protocol.
#include "pc/dac.h"

namespace pc {

namespace {

// Holds the colour registers as one flat array of bytes, reached through the ports or set
// directly. Reading and writing through the data port each have their own index and component
// counter, so interleaving them disturbs neither. Values are masked before they are compared and
// stored, and the generation moves only when a stored byte really differs.
constexpr uint8_t kComponentMask = 63;
constexpr uint8_t kComponents = 3;
constexpr uint8_t kStateReading = 3; // 3C7h reads back 3 while the DAC is set up for reading
constexpr uint8_t kStateWriting = 0;

} // namespace

void Dac::write_port(uint16_t port, uint8_t value) {
    switch (port) {
    case kDacReadIndexPort:
        read_index_ = value;
        // Selecting an index starts again at red, even if the previous colour was left half read.
        read_component_ = 0;
        state_ = kStateReading;
        break;
    case kDacWriteIndexPort:
        write_index_ = value;
        write_component_ = 0;
        state_ = kStateWriting;
        break;
    case kDacDataPort: {
        // Index 2 with component 1 is byte 2 * 3 + 1 = 7, the green of entry 2.
        uint8_t &slot = registers_[std::size_t{write_index_} * kComponents + write_component_];
        const auto masked = static_cast<uint8_t>(value & kComponentMask);
        if (slot != masked) {
            slot = masked;
            // Each component counts by itself here, so one new colour can raise the generation by
            // up to three.
            ++generation_;
        }
        if (++write_component_ == kComponents) {
            write_component_ = 0;
            ++write_index_; // 255 wraps to 0
        }
        break;
    }
    default:
        break;
    }
}

uint8_t Dac::read_port(uint16_t port) {
    switch (port) {
    case kDacReadIndexPort:
        return state_;
    case kDacWriteIndexPort:
        return write_index_;
    case kDacDataPort: {
        const uint8_t value = registers_[std::size_t{read_index_} * kComponents + read_component_];
        if (++read_component_ == kComponents) {
            read_component_ = 0;
            // The 8-bit index wraps from 255 to 0, which keeps the array access in range.
            ++read_index_;
        }
        return value;
    }
    default:
        return 0xFF;
    }
}

void Dac::set_register(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    const std::array<uint8_t, kComponents> values{red, green, blue};
    bool changed = false;
    for (std::size_t i = 0; i < kComponents; ++i) {
        uint8_t &slot = registers_[std::size_t{index} * kComponents + i];
        const auto masked = static_cast<uint8_t>(values[i] & kComponentMask);
        // The comparison must come before the store; the flag gathers all three, so the generation
        // rises at most once.
        changed = changed || slot != masked;
        slot = masked;
    }
    if (changed) {
        ++generation_;
    }
}

void Dac::load(std::span<const uint8_t, kDacBytes> registers) {
    bool changed = false;
    for (std::size_t i = 0; i < kDacBytes; ++i) {
        const auto masked = static_cast<uint8_t>(registers[i] & kComponentMask);
        changed = changed || registers_[i] != masked;
        registers_[i] = masked;
    }
    if (changed) {
        ++generation_;
    }
}

} // namespace pc
