// tools/palconv/quantised_palette.h — the registers palconv quantise made, as the palette it
// writes.
#pragma once

#include "palette/palette.h"
#include "pc/dac.h"

namespace palconv_cli {

// The 256 registers widened to 8 bits, except where `base` (the --base palette, or nullptr) holds
// an entry the quantiser left as the base gave it: there the base's own 8-bit value stays, and
// the base's name is the palette's. `colours` > 0 keeps only entries 0 .. colours − 1 (--fill
// none); 0 keeps all 256.
palconv::Palette quantised_palette(const pc::Registers &registers, const palconv::Palette *base,
                                   int colours);

} // namespace palconv_cli
