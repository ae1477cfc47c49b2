// host/session/quantised_picture.h — a picture quantised while the editor runs, taken into the
// session.
//
// A truecolour picture dropped on the page is quantised beside the running editor, and its
// colours arrive later, when the person may have edited the palette meanwhile. They go into the
// entries the picture took, every other entry staying as it is then (the editor's own entries
// among them), as one undo step; the picture is shown beside the editor in them, as an indexed
// picture dropped is. Undo takes the colours back; the picture stays.
#pragma once

#include "host/preview/picture.h"
#include "host/preview/quantising.h"
#include "host/session/session.h"

#include <bitset>
#include <filesystem>
#include <span>

namespace session {

struct QuantisedPicture {
    preview::Picture picture;
    pc::Registers colours{};    // the picture's colours, in the entries it took
    std::bitset<256> took;      // those entries
    std::filesystem::path file; // the picture's file, beside which a saved picture is written
};

// A picture quantised onto `base` (the registers as they were when it started), its file `file`:
// the entries it took are those whose colours the quantiser changed.
QuantisedPicture quantised_onto(const preview::Quantising &done, std::span<const uint8_t, 768> base,
                                std::filesystem::path file);

// `now` with the entries the picture took set to its colours.
pc::Registers with_picture_colours(Colours now, const QuantisedPicture &quantised);

// Shows the picture and sets its colours through `set` as one undo step; only while the program
// waits in its main loop (false else: nothing is done, and the host tries again at a later wait).
bool take_quantised(Session &session, const pc::Machine &machine, const QuantisedPicture &quantised,
                    const SetPalette &set);

} // namespace session
