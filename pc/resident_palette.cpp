// pc/resident_palette.cpp — colours put into the registers at each switch to mode 13h.
#include "pc/resident_palette.h"

#include "pc/dac.h"

#include <algorithm>

namespace pc {

void ResidentPalette::set(std::span<const uint8_t> colours) {
    const std::size_t kept = std::min(colours.size() / 3 * 3, kDacBytes);
    colours_.assign(colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(kept));
}

void ResidentPalette::load_into(Dac &dac) const {
    for (std::size_t entry = 0; entry < colours_.size() / 3; ++entry) {
        dac.set_register(static_cast<uint8_t>(entry), colours_[3 * entry], colours_[3 * entry + 1],
                         colours_[3 * entry + 2]);
    }
}

} // namespace pc
