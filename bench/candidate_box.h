// bench/candidate_box.h — box filled row by row, measured beside the box the program has.
//
// Every pixel of a filled box is visited once and each mode combines a pixel only with itself,
// so the order of the visits cannot show in the result: the rows can be filled as runs of
// bytes, with the mode chosen once per run instead of once per pixel. The outline (mode 4) is
// drawn as before. draw_bench checks that both give the same screen for every mode before it
// measures them.
#pragma once

#include <cstdint>

void box_rows(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, int8_t mode);
