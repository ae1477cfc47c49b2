// palette/png_picture.h — a palette saved over the PNG the picture beside the editor came from.
//
// The picture shown beside the editor follows the palette's entries (pc/disk.h's ShownPicture):
// a palette saved over its file writes the picture's pixels where they now are with the new
// palette, in the same write, so the file shows what the preview shows and never its old pixels
// under the new palette. Every other chunk stays, and those that name entries (the transparency,
// the background entry, the histogram) follow their entries (png/png_chunks.h). While no pixel
// has moved, only the palette chunk is written anew, the pixels kept byte for byte.
//
// A PNG holding a truecolour or grey picture has no palette to replace: a palette saved over it
// would put a swatch in the picture's place, so the editor and palconv refuse it and keep the
// file; what is written as no PNG at all (a palette in another format, a table) is refused over
// any PNG (palette/keeping_writer.h's refusal_over).
#pragma once

#include "files/outcome.h"
#include "palette/palette.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pc {
struct ShownPicture;
}

namespace palconv {

// Whether `file` is an indexed PNG of `picture`'s size holding its pixels as they were read.
bool png_holds_picture(std::span<const uint8_t> file, const pc::ShownPicture &picture);

// `palette` written over `file`, an indexed PNG holding `picture` as it was read, with the
// picture's pixels where they now are, 8 bits a pixel; its palette chunk holds the palette's
// `count` entries, more where a pixel moved past them (in the colours `palette` has there).
files::Outcome encode_png_picture(const Palette &palette, std::span<const uint8_t> file,
                                  const pc::ShownPicture &picture, std::vector<uint8_t> &out);

// Why a palette must not be saved over `file`: a PNG whose picture has no palette (truecolour or
// grey); empty for any other file.
files::Outcome png_refuses_over(std::span<const uint8_t> file);

// Why `what` ("a table written over it"), no PNG, must not replace `file`: a PNG, whose picture
// it would lose; empty for any other file.
files::Outcome png_refuses_replacing(std::span<const uint8_t> file, const std::string &what);

} // namespace palconv
