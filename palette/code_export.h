// palette/code_export.h — palettes and tables as source code, for a DOS program to build in.
//
//   .h, .c     C: `const unsigned char NAME[768]` of 6-bit values, 16 a line, and
//              `#define NAME_COLOURS 256`, the count of colours (the header guarded)
//   .inc, .asm assembler: `NAME_COLOURS equ 256`, then `NAME db ...` and `db` lines of 16
//              values, as NASM and MASM both take them
//   .bas       QBasic: a label `NAME:` then DATA lines of 16 values (RESTORE NAME, READ r, g, b)
//
// The values are the registers' 6 bits (0..63), red, green and blue of each colour in the order
// the DAC's data port takes them. A table (palette/tables.h) is written the same way: its bytes,
// `NAME[ROWS][N]` in C with its count of rows as a constant (NAME_LEVELS, NAME_STEPS).
//
// NAME comes from the file's name, one name for C and assembler alike and its constant the same
// in both (`ROSE16_COLOURS`): other characters than letters, digits and _ become _, a name that
// is empty or starts with a digit or _ gets "palette" before it, and a name either language
// reserves (palette/reserved_words.h) gets "_palette" after it, so a file name can never put
// anything else into the code or stop it building. A QBasic label keeps letters, digits and
// periods, starts with a letter, is no keyword and does not start with FN (a function's name),
// and has at most 40 characters. These files are written, never read: reading one says so.
#pragma once

#include "files/outcome.h"
#include "palette/palette.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace palconv {

std::vector<uint8_t> encode_c(const Palette &palette);
std::vector<uint8_t> encode_asm(const Palette &palette);
std::vector<uint8_t> encode_basic(const Palette &palette);

// Every code format's reader: the message that it is written only.
files::Outcome decode_code(std::span<const uint8_t> bytes, const std::string &file, Palette &out);

// The palette's name as a C and assembler name, and as a QBasic label.
std::string code_name(const std::string &name);
std::string basic_name(const std::string &name);
// A constant's name beside the C and assembler name `code`: "ROSE16_COLOURS" for "rose16".
std::string constant_name(const std::string &code, std::string_view what);

// Bytes as source code, named as a palette is.
struct CodeTable {
    std::string name;        // the file's name, made a valid name here
    std::string description; // what the bytes are, for the comment at the top (in QBasic
                             // also how to read them: it has no constant)
    std::span<const uint8_t> values;
    std::size_t rows = 0; // 0: NAME[N]; else NAME[rows][N / rows] in C
    std::string constant; // "LEVELS": NAME_LEVELS is `constant_value`; empty: none
    std::size_t constant_value = 0;
};

std::vector<uint8_t> table_as_c(const CodeTable &table);
std::vector<uint8_t> table_as_asm(const CodeTable &table);
std::vector<uint8_t> table_as_basic(const CodeTable &table);

} // namespace palconv
