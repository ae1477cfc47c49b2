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

#include "files/outcome.h"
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

// A file that holds a picture is never lost to a palette written over it; the editor's save and
// every palconv write ask this before they write. Why `replaced`, the file a write replaces
// (empty: none), must be left as it is when what is written there is a palette as `written`
// (nullptr: bytes of no palette format, a table): a palette written as a PNG keeps an indexed
// picture (encode_over_picture) and is refused over a truecolour or grey one, which has no
// palette to replace (Format::refuses_over); anything else is refused over any PNG. Empty when
// the write may go on.
files::Outcome refusal_over(const Format *written, std::span<const uint8_t> replaced);

// `palette` written as `format` over `replaced`, the file it replaces, keeping the picture that
// file holds: an indexed PNG's pixels and every other chunk, its palette replaced
// (Format::keep_over) by the entries a swatch would hold (Palette::written: all 256, or with
// `just_used` the colours alone), up to as many as its pixels can take. Empty when the format
// holds no pictures or `replaced` holds none (no file, a swatch, no PNG): the format's own
// encoding is written.
std::vector<uint8_t> encode_over_picture(const Format &format, const Palette &palette,
                                         std::span<const uint8_t> replaced);

} // namespace palconv
