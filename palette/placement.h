// palette/placement.h — where the colours read go among the 256 entries, and what the rest hold.
//
// The colours of a file go to entries `at` .. `at` + N − 1 (0 by default). The other entries are
// black (the default), the VGA's mode-13h defaults, or not written at all (`none`: the output
// holds the colours alone, which only works from entry 0). A placement that does not fit in 256
// entries is refused.
#pragma once

#include "files/outcome.h"
#include "palette/palette.h"

#include <string>
#include <string_view>

namespace palconv {

enum class Fill { black, vga, none };

struct Placement {
    int at = 0;
    Fill fill = Fill::black;
};

// False when no fill has that name (black, vga, none).
bool fill_named(std::string_view name, Fill &fill);

// `read`'s colours placed as `placement` says; `file` names the palette in messages. An empty
// string on success, else why the placement cannot be made.
files::Outcome place_colours(const Palette &read, const Placement &placement,
                             const std::string &file, Palette &out);

} // namespace palconv
