// host/start_palette.h — the colours the editor starts in.
//
// `hue13 PALETTE` names a palette file of any format palconv reads; without one, a `--preview`
// picture that is an indexed PNG gives its own palette, so an artist edits the colours the
// artwork really has. The colours go into the PC's resident palette (pc/resident_palette.h),
// which puts them into registers 0..N−1 at the program's switch to mode 13h; the program itself
// is unchanged.
#pragma once

#include "files/outcome.h"
#include "host/options.h"

#include <string>

namespace host {

// Sets the PC's resident palette from `options`. An empty string on success (also when there is
// nothing to set), else a message naming the palette file and, for a text format, the line.
files::Outcome set_start_palette(const Options &options);

} // namespace host
