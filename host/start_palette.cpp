// host/start_palette.cpp — the colours the editor starts in.
#include "host/start_palette.h"

#include "palette/vga_colours.h"
#include "pc/machine.h"

#include <cstdint>
#include <vector>

namespace host {

std::string set_start_palette(const Options &options) {
    std::vector<uint8_t> colours;
    if (options.palette) {
        if (std::string failed = palconv::read_vga_colours(*options.palette, colours);
            !failed.empty()) {
            return failed;
        }
    } else if (options.preview) {
        // A raw screen has no palette of its own: the editor then starts in the defaults.
        if (!palconv::read_vga_colours(*options.preview, colours, palconv::format_named("png"))
                 .empty()) {
            colours.clear();
        }
    }
    pc::machine().resident_palette().set(colours);
    return {};
}

} // namespace host
