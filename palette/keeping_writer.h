// palette/keeping_writer.h — writing a palette over a file of its format, keeping what did not
// change.
//
// A list format (GIMP, JASC-PAL, hex, Paint.NET) holds more than the colours: a number of
// colours, colour names, header lines, comments, line ends, a byte-order mark, 8-bit values a VGA
// cannot hold. Written over a model (the file it replaces, or the file the colours came from),
// every line whose colour is unchanged comes out byte for byte as it was; a changed colour
// rewrites only its own numbers, each in the room its old number took (a GIMP colour keeps its
// name, a Paint.NET colour its alpha, a hex list its case and its '#'); colours past the model's
// end are added after its last colour, modelled on it, and a count in the file (JASC's third
// line) follows. An ACT file keeps its table in place (its format's keep_over). What is kept
// is what the format's record says (Format::list, Format::keep_over), never its name. The
// editor (through the disk) and palconv both write so.
//
// The model is read twice, line by line, and nothing is kept per line: a save costs the model's
// size and the file written, however many lines the model has.
#pragma once

#include "palette/registry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace palconv {

// True for the formats whose files a save keeps in: lists of colours and tables kept in place.
bool keeps_a_model(const Format &format);

// `palette` written as `format` over `model`, a file of that format whose colour i is the
// palette's entry `shift` + i (palconv --at moves the colours and their names and alphas with
// them; the entries before them come as lines added before the model's first colour). Model
// colours past `palette.count` are left out. Empty when the format keeps no model or `model` does
// not decode as it.
std::vector<uint8_t> encode_over(const Format &format, const Palette &palette,
                                 std::span<const uint8_t> model, int shift = 0);

} // namespace palconv
