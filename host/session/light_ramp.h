// host/session/light_ramp.h — the active colour's light ramp, as a game's shade table has it.
//
// A game that darkens by table (palconv shades, palette/tables.h) draws a colour at each light
// level in the entry nearest to it moved toward black. The ramp of an entry is that column: for
// each of 32 levels, from full light to the darkest, the entry drawn. The window shows it as a
// view (Ctrl+F8): the ramp's entries alone in colour and the status line naming them in order; the
// page names them. The registers never change.
#pragma once

#include "pc/dac.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace session {

inline constexpr int kRampLevels = 32;

// The ramp of `entry` in `registers`: kRampLevels entries, level 0 first.
std::vector<uint8_t> light_ramp(std::span<const uint8_t, pc::kDacBytes> registers, uint8_t entry);

// The status line's words for it: "light ramp of 17: 17 16 112 0", each entry once where the
// levels after it keep it.
std::string light_ramp_note(uint8_t entry, std::span<const uint8_t> ramp);

// Which entries the ramp takes.
std::array<bool, 256> ramp_entries(std::span<const uint8_t> ramp);

} // namespace session
