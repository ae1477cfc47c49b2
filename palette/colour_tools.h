// palette/colour_tools.h — the colour tools: operations on the 256 entries and a marked range.
//
// Every tool takes the editor's 256 six-bit entries and its two marked entries, the active colour
// and the range marker, and changes the entries in place; none draws or knows a host. The range
// is every entry from the lower of the two to the higher, both included, whichever end is the
// active colour: a range given high end first works the same, and one of a single entry is the
// two ends on one entry. Ramps fill the entries strictly between the ends, as Dither does, and
// keep the ends; the other range tools change the ends too. Every result is rounded to the
// nearest 6-bit value.
//
// The tools that move colours between entries (swap, move-range, reverse, sort, merge) say where
// each colour went, as an EntryMap, so a picture drawn in the entries can move its pixels with
// their colours and look the same; the palette's order is what changes. The other tools change
// colours in place (copy and copy-range among them: nothing leaves its entry), and rotate is one
// step of colour cycling, whose point is that the pixels stay.
#pragma once

#include "palette/colour_spaces.h"
#include "pc/dac.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace palconv {

inline constexpr int kEntries = 256;

// The editor's two marked entries.
struct Ends {
    uint8_t active = 0;
    uint8_t marker = 0;
    int low() const { return active < marker ? active : marker; }
    int high() const { return active < marker ? marker : active; }
};

Rgb6 entry(const pc::Registers &entries, int index);
void set_entry(pc::Registers &entries, int index, const Rgb6 &colour);

// Where a tool moved each entry's colour: a pixel of entry i shows, as entry map[i] after the
// tool, the colour it showed before.
using EntryMap = std::array<uint8_t, kEntries>;
// Every entry where it was.
EntryMap unmoved();
// `first`, then `then`: where an entry is once both have moved it.
EntryMap followed_by(const EntryMap &first, const EntryMap &then);

// "#RRGGBB" (8-bit hex, each rounded to 6 bits as a loaded palette file is) or "R G B" (three
// numbers 0..63, blanks between: spaces or tabs, as between a script line's words); nothing for
// any other text.
std::optional<Rgb6> parse_colour(std::string_view text);

EntryMap swap_ends(pc::Registers &entries, Ends ends);
// The active colour onto the range marker.
void copy_active(pc::Registers &entries, Ends ends);
// The range, taken out and put back to start at `to`; the entries it passes over close up behind
// it, so none is lost. `to` is moved down as far as the range needs to fit below 256.
EntryMap move_range(pc::Registers &entries, Ends ends, int to);
// The range, copied to start at `to` (moved down as move_range does); the range itself stays
// unless the copy lands over it.
void copy_range(pc::Registers &entries, Ends ends, int to);
EntryMap reverse_range(pc::Registers &entries, Ends ends);

enum class SortKey { hue, lightness, luminance };
// Ascending; equal keys keep their order. By hue the greys come first, darkest first, then the
// colours round the circle from red; by lightness OKLab's L; by luminance the light's.
EntryMap sort_range(pc::Registers &entries, Ends ends, SortKey key);

// For each entry of the range, the first entry of the range with the same colour (itself when no
// earlier one has it); every entry outside the range maps to itself. The colours stay: merging
// is moving each later twin's pixels to its first twin (map[i] != i: a duplicate), after which
// the later twins are unused.
EntryMap first_twins(const pc::Registers &entries, Ends ends);

enum class RampSpace { hsv, oklab };
// From the lower end's colour to the higher end's, evenly in the space: in HSV the hue goes the
// shorter way round the circle (a grey end takes the
// other end's hue, black its saturation too); in OKLab straight.
void ramp(pc::Registers &entries, Ends ends, RampSpace space);

void negative(pc::Registers &entries, Ends ends);
// Each entry to the grey of its luminance.
void greyscale(pc::Registers &entries, Ends ends);
// Each component one 6-bit step up (`step` 1) or down (−1), stopping at 0 and 63.
void brighten(pc::Registers &entries, Ends ends, int step);
// One step of colour cycling: with `step` 1 each entry's colour moves to the next entry and the
// highest goes round to the lowest; −1 the other way.
void rotate_range(pc::Registers &entries, Ends ends, int step);

} // namespace palconv
