// host/session/quantised_picture.cpp — a quantised picture's colours among the registers.
#include "host/session/quantised_picture.h"

#include "pc/machine.h"

#include <algorithm>

namespace session {

QuantisedPicture quantised_onto(const preview::Quantising &done, std::span<const uint8_t, 768> base,
                                std::filesystem::path file) {
    QuantisedPicture quantised;
    quantised.picture = done.picture();
    const auto colours = done.registers();
    std::copy(colours.begin(), colours.end(), quantised.colours.begin());
    for (std::size_t entry = 0; entry < quantised.took.size(); ++entry) {
        // An entry counts as taken when one of its three values differs: entry 2 compares 6 to 8
        // of both sets. An entry whose colour came out equal to the base is left out, so its later
        // edits are not overwritten.
        quantised.took[entry] =
            !std::equal(colours.begin() + static_cast<std::ptrdiff_t>(3 * entry),
                        colours.begin() + static_cast<std::ptrdiff_t>(3 * entry + 3),
                        base.begin() + static_cast<std::ptrdiff_t>(3 * entry));
    }
    quantised.file = std::move(file);
    return quantised;
}

pc::Registers with_picture_colours(Colours now, const QuantisedPicture &quantised) {
    pc::Registers colours{};
    std::copy(now.begin(), now.end(), colours.begin());
    for (std::size_t entry = 0; entry < quantised.took.size(); ++entry) {
        // Everything else stays as copied from `now`, which keeps the edits made while the
        // quantiser worked.
        if (quantised.took[entry]) {
            std::copy_n(quantised.colours.begin() + static_cast<std::ptrdiff_t>(3 * entry), 3,
                        colours.begin() + static_cast<std::ptrdiff_t>(3 * entry));
        }
    }
    return colours;
}

bool take_quantised(Session &session, const pc::Machine &machine, const QuantisedPicture &quantised,
                    const SetPalette &set) {
    // Nothing has been changed at this point, so the host can call again with the same picture.
    if (!set || !machine.waits_on_pointer_alone()) {
        return false;
    }
    const pc::Registers colours = with_picture_colours(machine.dac().registers(), quantised);
    // The picture goes in before the colours: show_picture makes the history forget the last
    // picture's maps, and apply then keeps the new colours together with this picture's own map.
    session.show_picture(quantised.picture, quantised.file);
    session.apply(machine, colours, set); // false when the colours were there already
    return true;
}

} // namespace session
