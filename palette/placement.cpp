// palette/placement.cpp — placing the colours read and filling the other entries.
#include "palette/placement.h"

#include "pc/dac.h"

namespace palconv {

bool fill_named(std::string_view name, Fill &fill) {
    if (name == "black") {
        fill = Fill::black;
    } else if (name == "vga") {
        fill = Fill::vga;
    } else if (name == "none") {
        fill = Fill::none;
    } else {
        return false;
    }
    return true;
}

files::Outcome place_colours(const Palette &read, const Placement &placement,
                             const std::string &file, Palette &out) {
    const int end = placement.at + read.count;
    if (placement.at < 0 || end > kMaxColours) {
        return file + ": its " + std::to_string(read.count) + " colours do not fit at entry " +
               std::to_string(placement.at) + " (entries 0..255)";
    }
    if (placement.fill == Fill::none && placement.at != 0) {
        return "--fill none writes the colours alone, from entry 0; it cannot place them at "
               "entry " +
               std::to_string(placement.at);
    }
    Palette placed;
    placed.name = read.name;
    if (placement.fill == Fill::vga) {
        for (std::size_t i = 0; i < kMaxColours; ++i) {
            placed.colours[i] = {to_8bit(pc::kVgaDefaultPalette[3 * i]),
                                 to_8bit(pc::kVgaDefaultPalette[3 * i + 1]),
                                 to_8bit(pc::kVgaDefaultPalette[3 * i + 2])};
        }
    }
    for (int i = 0; i < read.count; ++i) {
        placed.colours[static_cast<std::size_t>(placement.at + i)] =
            read.colours[static_cast<std::size_t>(i)];
    }
    // A list format writes the entries up to the last colour, or every entry when the rest are
    // the VGA defaults asked for.
    placed.count = placement.fill == Fill::vga ? kMaxColours : end;
    // Black entries before the colours count among the black ones; the VGA's defaults do not.
    placed.first = placement.fill == Fill::black ? placement.at : 0;
    placed.just_used = placement.fill == Fill::none;
    if (read.transparent != kNoTransparent) {
        placed.transparent = placement.at + read.transparent;
    }
    out = placed;
    return {};
}

} // namespace palconv
