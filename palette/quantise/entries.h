// palette/quantise/entries.h — which entries a picture may take under the quantising options.
#pragma once

#include "palette/quantise/quantise.h"

#include <array>
#include <vector>

namespace palconv {

inline constexpr int kEntries = 256;

// Which entries the picture may take: the span's, each either free for a new colour or kept.
struct Entries {
    std::array<bool, kEntries> kept{};
    std::vector<int> free;      // span entries not kept, in order
    std::vector<int> kept_list; // every kept entry, in order
};

Entries entries_for(const QuantiseOptions &options);

} // namespace palconv
