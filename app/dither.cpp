// app/dither.cpp — the linear blend between the active colour and the range marker.
//
// The entries strictly between the two ends get a blend from the lower-numbered end to the
// higher one; the ends themselves keep their colours. The running values are single precision
// and accumulated (one rounded addition per entry, never start + k x increment), and each is
// truncated, not rounded, when stored: those roundings decide the result, so the arithmetic must
// stay in float.

#include "app/dither.h"

#include "app/editor.h"
#include "gfx/palette.h"

#include <cfloat>

static_assert(FLT_EVAL_METHOD == 0, "the blend must be computed in single precision");

void dither_colours() {
    int16_t c1 = range_marker;
    int16_t c2 = activecolour;
    if (c1 > c2) {
        int16_t t = c1;
        c1 = c2;
        c2 = t;
    }
    if (c1 == c2) {
        return;
    }
    int16_t numcolours = static_cast<int16_t>(c2 - c1);
    float r1 = pal[3 * c1];
    float g1 = pal[3 * c1 + 1];
    float b1 = pal[3 * c1 + 2];
    float r2 = pal[3 * c2];
    float g2 = pal[3 * c2 + 1];
    float b2 = pal[3 * c2 + 2];
    float ri = (r2 - r1) / static_cast<float>(numcolours);
    float gi = (g2 - g1) / static_cast<float>(numcolours);
    float bi = (b2 - b1) / static_cast<float>(numcolours);
    for (int16_t n = static_cast<int16_t>(c1 + 1); n < c2; ++n) {
        r1 = r1 + ri;
        g1 = g1 + gi;
        b1 = b1 + bi;
        pal[3 * n] = static_cast<uint8_t>(static_cast<int16_t>(r1));
        pal[3 * n + 1] = static_cast<uint8_t>(static_cast<int16_t>(g1));
        pal[3 * n + 2] = static_cast<uint8_t>(static_cast<int16_t>(b1));
    }
    set_palette(reinterpret_cast<const int8_t *>(pal));
}
