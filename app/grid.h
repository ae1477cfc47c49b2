// app/grid.h — the 16x16 palette grid, the two frames, the swatch and the readout.
#pragma once

#include <cstdint>

void draw_palette();
void set_colour(int16_t mx, int16_t my);
void set_range_marker(int16_t mx, int16_t my);
void drawrgbnums();
