// geoclass/geoclass.h — a directed segment: start point, end point and their difference.
//
// Used to collect mouse motion. Arithmetic on the members is 16-bit and wraps. Scaling truncates
// toward zero (by 0.2 it divides by 5 exactly); a scaled difference beyond the 16-bit range is
// held at the nearest end of the range.
#pragma once

#include <cstdint>

class vectortype {
  public:
    int16_t x1, y1, x2, y2, deltax, deltay;
    vectortype();
    void init(int16_t nx1, int16_t ny1, int16_t nx2, int16_t ny2);
    void operator+=(vectortype v2);
    void operator*=(float scalar);
};
