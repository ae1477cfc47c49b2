// pc/keyboard.cpp — the BIOS keyboard buffer and the DOS character services over it.
#include "pc/keyboard.h"

#include <cstddef>

namespace pc {

namespace {

constexpr uint8_t kReleaseBit = 0x80;
constexpr uint8_t kTypematicRateMask = 31;
constexpr uint8_t kTypematicDelayMask = 3;
constexpr uint8_t kDefaultDelay = 1;

// The characters a US keyboard gives for scan codes 00h..39h without Shift, Ctrl or Alt; 0 for
// keys without one. Esc 27, Backspace 8, Tab 9, Enter 13.
constexpr char kUsCharacters[] = "\0\x1b"
                                 "1234567890-=\b\t"  // 00h..0Fh
                                 "qwertyuiop[]\r\0"  // 10h..1Dh (1Dh Ctrl)
                                 "asdfghjkl;'`\0\\"  // 1Eh..2Bh (2Ah left Shift)
                                 "zxcvbnm,./\0*\0 "; // 2Ch..39h
constexpr std::size_t kUsCharacterCount = sizeof kUsCharacters - 1;
static_assert(kUsCharacterCount == 0x3A);

uint8_t us_character(uint8_t scan) {
    return scan < kUsCharacterCount ? static_cast<uint8_t>(kUsCharacters[scan]) : uint8_t{0};
}

} // namespace

bool Keyboard::push(Keystroke key) {
    port60_ = key.scan;
    if (count_ == kKeyBufferSize) {
        return false;
    }
    buffer_[(head_ + count_) % kKeyBufferSize] = key;
    ++count_;
    return true;
}

bool Keyboard::char_ready() const {
    return pending_scan_.has_value() || count_ > 0;
}

std::optional<uint8_t> Keyboard::read_char() {
    if (pending_scan_) {
        const uint8_t scan = *pending_scan_;
        pending_scan_.reset();
        return scan;
    }
    if (count_ == 0) {
        return std::nullopt;
    }
    const Keystroke key = buffer_[head_];
    head_ = (head_ + 1) % kKeyBufferSize;
    --count_;
    if (key.character == 0 && key.scan != 0) {
        pending_scan_ = key.scan;
    }
    return key.character;
}

void Keyboard::process_port60() {
    // Scan code 0 is no key (the controller's overrun code), so nothing is queued for it.
    if ((port60_ & kReleaseBit) != 0 || port60_ == 0) {
        return;
    }
    push({port60_, us_character(port60_)});
}

void Keyboard::set_typematic(uint8_t rate, uint8_t delay) {
    rate_ = static_cast<uint8_t>(rate & kTypematicRateMask);
    delay_ = static_cast<uint8_t>(delay & kTypematicDelayMask);
}

void Keyboard::clear() {
    buffer_ = {};
    head_ = 0;
    count_ = 0;
    pending_scan_.reset();
    port60_ = 0;
    rate_ = 0;
    delay_ = kDefaultDelay;
}

} // namespace pc
