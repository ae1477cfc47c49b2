// tools/palconv/quantised_palette.cpp — the quantised registers as the palette written.
#include "tools/palconv/quantised_palette.h"

#include "palette/quantise/quantise_files.h"

namespace palconv_cli {

// Widens the registers into a palette, then goes over the base's entries and lets
// kept_or_widened() settle each channel from the base's 8-bit value and the register.
palconv::Palette quantised_palette(const pc::Registers &registers, const palconv::Palette *base,
                                   int colours) {
    palconv::Palette palette = palconv::palette_of(registers);
    if (base != nullptr) {
        palette.name = base->name;
        for (int i = 0; i < base->count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const palconv::Rgb &was = base->colours[at];
            palconv::Rgb &c = palette.colours[at];
            // Registers lie as red, green, blue per entry, so entry 5 is at 15, 16 and 17.
            c.r = palconv::kept_or_widened(was.r, registers[3 * at]);
            c.g = palconv::kept_or_widened(was.g, registers[3 * at + 1]);
            c.b = palconv::kept_or_widened(was.b, registers[3 * at + 2]);
        }
    }
    if (colours > 0) {
        // Only the count drops; the colours above it stay in the array.
        palette.count = colours;
        palette.just_used = true;
    }
    return palette;
}

} // namespace palconv_cli
