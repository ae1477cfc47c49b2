// geoclass/geoclass.cpp — a directed segment: start point, end point and their difference.
#include "geoclass/geoclass.h"

#include <cmath>

vectortype::vectortype() : x1(0), y1(0), x2(0), y2(0), deltax(0), deltay(0) {}

void vectortype::init(int16_t nx1, int16_t ny1, int16_t nx2, int16_t ny2) {
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    deltax = static_cast<int16_t>(x2 - x1);
    deltay = static_cast<int16_t>(y2 - y1);
}

// Only the other vector's differences are read, so a vector whose points were never set (as
// mousediff) adds correctly.
void vectortype::operator+=(vectortype v2) {
    x2 = static_cast<int16_t>(x2 + v2.deltax);
    y2 = static_cast<int16_t>(y2 + v2.deltay);
    deltax = static_cast<int16_t>(deltax + v2.deltax);
    deltay = static_cast<int16_t>(deltay + v2.deltay);
}

// The product of a 16-bit value and a float is exact in double; it is truncated toward zero,
// and a product beyond the 16-bit range is held at its nearest end.
static int16_t scaled(int16_t value, float scalar) {
    const double product = std::trunc(static_cast<double>(value) * static_cast<double>(scalar));
    if (std::isnan(product)) {
        return 0;
    }
    if (product > 32767.0) {
        return 32767;
    }
    if (product < -32768.0) {
        return -32768;
    }
    return static_cast<int16_t>(product);
}

void vectortype::operator*=(float scalar) {
    deltax = scaled(deltax, scalar);
    deltay = scaled(deltay, scalar);
    x2 = static_cast<int16_t>(x1 + deltax);
    y2 = static_cast<int16_t>(y1 + deltay);
}
