// palette/banks.h — raw files of several palettes, as DOS games keep them.
//
// A game keeps its palettes for daylight, damage, a dimmed menu and so on one after another in
// one raw file: K × 768 bytes (2 <= K <= 256) are K palettes, bank 0 first. The file is 6-bit or
// 8-bit as a whole, as its bytes say (any byte above 63: 8-bit), so a dark bank of an 8-bit file
// reads as 8-bit too. A bank is read alone and written in place: every other byte of the file is
// kept.
#pragma once

#include "palette/palette.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace palconv {

inline constexpr std::size_t kBankBytes = 768;
inline constexpr int kMaxBanks = 256;

// How many palettes a raw file of `size` bytes holds: K for K × 768 bytes with 1 <= K <= 256,
// else 0.
int bank_count(std::size_t size);

// True when a raw file's bytes are 8-bit: some byte is above 63.
bool eight_bit_bytes(std::span<const uint8_t> bytes);

// The 768 bytes of bank `bank` of `file`, which holds it.
std::span<const uint8_t> bank_bytes(std::span<const uint8_t> file, int bank);

// "FILE holds 14 palettes (banks 0..13); there is no bank 20", or empty when `file_bytes` (the
// size of FILE) holds bank `bank`. `bank` < 0 is refused too.
std::string missing_bank(const std::string &file, std::size_t file_bytes, int bank);

// `file` with bank `bank` (which it holds) replaced by the registers `vga` (768 6-bit bytes),
// every other byte as it was. In an 8-bit file each component the registers still round to
// keeps its byte; another is widened as the DAC drives it (v << 2 | v >> 4).
std::vector<uint8_t> replace_bank(std::span<const uint8_t> file, int bank,
                                  std::span<const uint8_t> vga);

// `file` with entries `first` .. `end` - 1 of bank `bank` (which it holds) set to those of
// `colours`, every other byte as it was: rounded to 6 bits in a 6-bit file; in an 8-bit file
// the colours' own 8-bit values, or, when they came from 6-bit registers (`from_registers`),
// each byte kept while it rounds to the register and else widened.
std::vector<uint8_t> write_into_bank(std::span<const uint8_t> file, int bank,
                                     std::span<const Rgb> colours, int first, int end,
                                     bool from_registers);

} // namespace palconv
