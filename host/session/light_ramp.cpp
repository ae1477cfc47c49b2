// host/session/light_ramp.cpp — the active colour's light ramp.
#include "host/session/light_ramp.h"

#include "palette/tables.h"

namespace session {

std::vector<uint8_t> light_ramp(std::span<const uint8_t, pc::kDacBytes> registers, uint8_t entry) {
    palconv::Palette palette;
    for (std::size_t i = 0; i < palconv::kMaxColours; ++i) {
        // Each entry has three registers in a row, so entry 5 is read from 15, 16 and 17. Each is
        // widened to 8 bits because the palette tables work on 8-bit colours.
        palette.colours[i] = {palconv::to_8bit(registers[3 * i]),
                              palconv::to_8bit(registers[3 * i + 1]),
                              palconv::to_8bit(registers[3 * i + 2])};
    }
    return palconv::shade_column(palette, palconv::held_entries(palette), kRampLevels,
                                 palconv::Rgb{0, 0, 0}, entry);
}

std::string light_ramp_note(uint8_t entry, std::span<const uint8_t> ramp) {
    std::string note = "light ramp of " + std::to_string(entry) + ":";
    for (std::size_t level = 0; level < ramp.size(); ++level) {
        // Only a change from the level just before is written: 17 17 16 16 0 gives "17 16 0". An
        // entry that comes back after another one is named again, and an empty ramp leaves the
        // opening words alone.
        if (level == 0 || ramp[level] != ramp[level - 1]) {
            note += " " + std::to_string(ramp[level]);
        }
    }
    return note;
}

std::array<bool, 256> ramp_entries(std::span<const uint8_t> ramp) {
    std::array<bool, 256> taken{};
    for (const uint8_t e : ramp) {
        taken[e] = true;
    }
    return taken;
}

} // namespace session
