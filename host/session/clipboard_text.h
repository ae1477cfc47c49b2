// host/session/clipboard_text.h — colours as the clipboard carries them, for every host.
//
// Copying gives the active colour as "#RRGGBB", each component widened to 8 bits as the DAC shows
// it and the status line reads it, or the marked range as hex lines, one "#RRGGBB" a line from
// its lower entry up. Pasting takes what another program copied: one colour ("#RRGGBB",
// "RRGGBB" or "R G B" with components 0..63), which becomes the active colour as a typed value
// does, or hex lines ("#RRGGBB" or "RRGGBB" a line, as a palette site or a .hex file gives them;
// blank lines are passed over), which become as many colours from the active entry on. An 8-bit
// component is rounded to 6 bits as a loaded palette file's is.
#pragma once

#include "palette/colour_tools.h"
#include "pc/dac.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace session {

// "#RRGGBB" of a 6-bit colour.
std::string colour_text(const palconv::Rgb6 &colour);

// The entries from the lower of `ends` to the higher as hex lines, each ended by a newline.
std::string range_text(std::span<const uint8_t, pc::kDacBytes> registers, palconv::Ends ends);

struct Pasted {
    std::vector<palconv::Rgb6> colours;
    bool lines = false; // hex lines: the colours go from the active entry on
};

// What the clipboard's `text` gives; nothing when it is none of the forms above, `why` saying so.
std::optional<Pasted> parse_pasted(std::string_view text, std::string &why);

} // namespace session
