// palette/banks.cpp — raw files of several palettes: a bank read alone, written in place.
#include "palette/banks.h"

#include <algorithm>

namespace palconv {

// Treats a raw file as a row of 768-byte palettes: it counts them, words the message for a bank
// that is not there, and reads or rewrites one of them. The functions that take a file and a bank
// compute the offset without checking it, so missing_bank has to come back empty first. Both
// writers work on a copy and judge the bit depth from the whole original file, so the bytes they
// write cannot change that decision midway.
int bank_count(std::size_t size) {
    if (size == 0 || size % kBankBytes != 0 || size / kBankBytes > kMaxBanks) {
        return 0;
    }
    return static_cast<int>(size / kBankBytes);
}

bool eight_bit_bytes(std::span<const uint8_t> bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b > 63; });
}

// Bank 2 is the bytes 1536 to 2303. subspan does not check its range, so the bank must exist.
std::span<const uint8_t> bank_bytes(std::span<const uint8_t> file, int bank) {
    return file.subspan(static_cast<std::size_t>(bank) * kBankBytes, kBankBytes);
}

std::string missing_bank(const std::string &file, std::size_t file_bytes, int bank) {
    const int banks = bank_count(file_bytes);
    // With a count of 0 no bank passes this test, so a file of the wrong size always goes on to a
    // message.
    if (bank >= 0 && bank < banks) {
        return {};
    }
    if (banks == 0) {
        return file + ": not a raw file of palettes (" + std::to_string(file_bytes) +
               " bytes; banks are 768 bytes each), so it has no bank " + std::to_string(bank);
    }
    return file + " holds " +
           (banks == 1 ? std::string("1 palette (bank 0)")
                       : std::to_string(banks) + " palettes (banks 0.." +
                             std::to_string(banks - 1) + ")") +
           "; there is no bank " + std::to_string(bank);
}

std::vector<uint8_t> replace_bank(std::span<const uint8_t> file, int bank,
                                  std::span<const uint8_t> vga) {
    std::vector<uint8_t> out(file.begin(), file.end());
    const bool eight_bit = eight_bit_bytes(file);
    const std::size_t at = static_cast<std::size_t>(bank) * kBankBytes;
    // A longer `vga` is cut so that it cannot spill into the next bank; a shorter one leaves the
    // end of this bank as it was.
    const std::size_t count = std::min(vga.size(), kBankBytes);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t now = static_cast<uint8_t>(vga[i] & 0x3F);
        // In an 8-bit file a register of 32 that the old byte no longer rounds to is stored as 32
        // << 2 | 32 >> 4 = 130.
        out[at + i] = eight_bit ? kept_or_widened(out[at + i], now) : now;
    }
    return out;
}

std::vector<uint8_t> write_into_bank(std::span<const uint8_t> file, int bank,
                                     std::span<const Rgb> colours, int first, int end,
                                     bool from_registers) {
    std::vector<uint8_t> out(file.begin(), file.end());
    const bool eight_bit = eight_bit_bytes(file);
    const std::size_t at = static_cast<std::size_t>(bank) * kBankBytes;
    auto put = [&](std::size_t byte, uint8_t value) {
        if (!eight_bit) {
            out[byte] = to_6bit(value);
        } else {
            out[byte] = from_registers ? kept_or_widened(out[byte], to_6bit(value)) : value;
        }
    };
    // The range is clamped to the bank, so -3 to 300 writes entries 0 to 255. `colours` is indexed
    // by the same number as the bank, not from `first`, and must reach as far.
    for (int i = std::max(first, 0); i < std::min(end, kMaxColours); ++i) {
        const Rgb &c = colours[static_cast<std::size_t>(i)];
        const std::size_t byte = at + 3 * static_cast<std::size_t>(i);
        put(byte, c.r);
        put(byte + 1, c.g);
        put(byte + 2, c.b);
    }
    return out;
}

} // namespace palconv
