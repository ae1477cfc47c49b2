// bench/candidate_frame.cpp — frame conversion eight pixels at a time (see candidate_frame.h).
#include "bench/candidate_frame.h"

#include <cstring>

namespace candidate {

void convert8(std::span<const uint8_t, pc::kDisplayBytes> pixels, const frame::Palette32 &palette,
              std::span<uint32_t, pc::kDisplayBytes> out) {
    static_assert(pc::kDisplayBytes % 8 == 0);
    const uint8_t *src = pixels.data();
    uint32_t *dst = out.data();
    const uint32_t *table = palette.data();
    for (std::size_t i = 0; i < pc::kDisplayBytes; i += 8) {
        uint64_t eight = 0;
        std::memcpy(&eight, src + i, sizeof eight); // pixel i in the low byte (little-endian)
        for (std::size_t k = 0; k < 8; ++k) {
            dst[i + k] = table[(eight >> (8 * k)) & 0xFF];
        }
    }
}

} // namespace candidate
