// palette/code_export.h — palettes as source code, for a DOS program to build in.
//
//   .h, .c     C: `const unsigned char NAME[768]` of 6-bit values, 16 a line, and
//              `#define NAME_COLOURS 256`, the count of colours (the header guarded)
//   .inc, .asm assembler: `NAME db ...` then `db` lines, 16 values each, and
//              `NAME_COLOURS equ 256`, as NASM and MASM both take them
//   .bas       QBasic: a label `NAME:` then DATA lines of 16 values (RESTORE NAME, READ r, g, b)
//
// The values are the registers' 6 bits (0..63), red, green and blue of each colour in the order
// the DAC's data port takes them. NAME comes from the file's name, made a valid name in that
// language (other characters become _, a leading digit or a reserved word gets more), so a file
// name can never put anything else into the code. These files are written, never read: reading
// one says so.
#pragma once

#include "files/outcome.h"
#include "palette/palette.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace palconv {

std::vector<uint8_t> encode_c(const Palette &palette);
std::vector<uint8_t> encode_asm(const Palette &palette);
std::vector<uint8_t> encode_basic(const Palette &palette);

// Every code format's reader: the message that it is written only.
files::Outcome decode_code(std::span<const uint8_t> bytes, const std::string &file, Palette &out);

// The palette's name as a C, an assembler and a QBasic name.
std::string c_name(const std::string &name);
std::string asm_name(const std::string &name);
std::string basic_name(const std::string &name);

} // namespace palconv
