// host/start_palette.cpp — the colours the editor starts in.
#include "host/start_palette.h"

#include "palette/vga_colours.h"
#include "pc/machine.h"

#include <cstdint>
#include <vector>

namespace host {

files::Outcome set_start_palette(const Options &options) {
    std::vector<uint8_t> colours;
    if (options.palette) {
        if (files::Outcome failed =
                palconv::read_vga_colours(*options.palette, colours, nullptr, options.bank);
            !failed) {
            return failed.why;
        }
    } else if (options.preview) {
        // A raw screen has no palette of its own: the editor then starts in the defaults.
        if (!palconv::read_vga_colours(*options.preview, colours, palconv::format_named("png"))) {
            colours.clear();
        }
    }
    pc::machine().resident_palette().set(colours);
    return {};
}

} // namespace host
