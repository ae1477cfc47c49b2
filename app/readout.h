// app/readout.h — one figure of the red, green and blue readout beside the colour buttons.
//
// The figure is drawn as its decimal digits and one blank in text colour 127 over colour 0
// (drawing mode 0 paints whole character cells), so a one-digit value drawn where a two-digit
// one stood leaves no stray digit: the trailing blank covers it.
#pragma once

#include <cstdint>

inline constexpr int16_t readoutx = 200;             // left edge of all three figures
inline constexpr int16_t readouty[3] = {50, 60, 70}; // red, green, blue rows

void drawrgbnum(int16_t y, uint8_t value);
