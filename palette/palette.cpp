// palette/palette.cpp — filling a palette from the colours a reader found.
#include "palette/palette.h"

#include <algorithm>

namespace palconv {

files::Outcome take_colours(std::span<const Rgb> found, const std::string &file, Palette &out) {
    if (found.empty()) {
        return file + ": holds no colours";
    }
    // This must come before the copy: the array has exactly 256 entries, and a longer list would
    // be written past its end.
    if (found.size() > static_cast<std::size_t>(kMaxColours)) {
        return file + ": holds " + std::to_string(found.size()) +
               " colours; a palette holds at most 256";
    }
    // A fresh palette resets name, transparent and first and leaves the entries after count black;
    // `out` changes only on success.
    Palette palette;
    std::copy(found.begin(), found.end(), palette.colours.begin());
    palette.count = static_cast<int>(found.size());
    out = palette;
    return {};
}

} // namespace palconv
