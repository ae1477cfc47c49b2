// palette/keeping_writer.h — writing a palette over a file of its format, keeping what did not
// change.
//
// A list format (GIMP, JASC-PAL, hex, Paint.NET, ACT) holds more than the colours: a number of
// colours, colour names, header lines, comments, line ends, 8-bit values a VGA cannot hold. Written
// over a model (the file it replaces, or the file the colours came from), every line whose colour
// is unchanged comes out byte for byte as it was; a changed colour rewrites only its own numbers
// (a GIMP colour keeps its name, a Paint.NET colour its alpha, a hex list its case and its '#');
// colours past the model's end are added after its last colour, and a count in the file (JASC's
// third line, ACT's trailer) follows. The editor (through the disk) and palconv both write so.
#pragma once

#include "palette/registry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace palconv {

// True for the formats whose files are lists of colours a model can be kept in.
bool keeps_a_model(const Format &format);

// `palette` written as `format` over `model`, a file of that format. `palette.count` is at least
// the model's count. Empty when the format keeps no model or `model` does not decode as it.
std::vector<uint8_t> encode_over(const Format &format, const Palette &palette,
                                 std::span<const uint8_t> model);

} // namespace palconv
