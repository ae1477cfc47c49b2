// png/png_chunks.h — an indexed PNG given another palette, chunk by chunk.
//
// A palette saved over a picture must not touch the picture. Only the palette chunk (PLTE) is
// written anew: the header, the compressed pixels, the transparency, the text, the physical size
// and every other chunk stay in their places byte for byte, so a picture of any bit depth,
// interlaced or not, keeps every pixel and everything said about it.
#pragma once

#include "files/outcome.h"
#include "png/png_file.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace png {

// `file` (a whole indexed PNG) with `palette` in place of its own. The palette chunk keeps at
// least as many entries as it had (the ones past `palette`'s end keep their colours) and takes
// more where `palette` has more, as many as the bit depth can index. Empty on success, else the
// reason (not a PNG, not an indexed one, a chunk cut short or its CRC wrong).
files::Outcome replace_palette(std::span<const uint8_t> file, std::span<const Rgb> palette,
                               std::vector<uint8_t> &out);

// `file` (a whole indexed PNG) with the pixels and palette of `image` in place of its own, 8 bits
// a pixel: every other chunk stays in its place, and those that name entries follow `moved`
// (where each of the file's entries is in `image`): an entry's transparency, the background's
// entry and an entry's count of pixels go where the entry went. For a picture whose pixels the
// palette's tools moved, saved over its own file.
files::Outcome replace_image(std::span<const uint8_t> file, const IndexedImage &image,
                             std::span<const uint8_t, 256> moved, std::vector<uint8_t> &out);

// The CRC of a chunk's type and data, as the file stores it after them.
uint32_t chunk_crc(std::span<const uint8_t> type_and_data);

} // namespace png
