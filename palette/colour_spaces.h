// palette/colour_spaces.h — a 6-bit entry seen as hue, saturation and value, as OKLab, as light.
//
// The colour tools sort, ramp and grey entries by how people see them. A 6-bit component v is the
// sRGB value v / 63 (the DAC drives 63 as full output); its light is that value through the sRGB
// transfer curve. HSV works on the sRGB values as they stand (hue in degrees 0..360, saturation
// and value 0..1); OKLab and luminance work on the light. Luminance is the relative luminance of
// sRGB (0.2126 R + 0.7152 G + 0.0722 B of the light); OKLab is Björn Ottosson's perceptual space,
// whose L orders colours by lightness.
#pragma once

#include <array>
#include <cstdint>

namespace palconv {

// Red, green and blue of one entry, each 0..63.
using Rgb6 = std::array<uint8_t, 3>;
// Red, green and blue as 8-bit values, each 0..255 (v / 255 the sRGB value).
using Rgb8 = std::array<uint8_t, 3>;
// Red, green and blue in 0..1, sRGB-encoded or light as the function says.
using RgbUnit = std::array<double, 3>;

struct Hsv {
    double hue = 0;        // degrees, 0 ≤ hue < 360; 0 for a grey, which has no hue
    double saturation = 0; // 0..1; 0 for a grey (black included)
    double value = 0;      // 0..1
};

struct Oklab {
    double l = 0; // lightness 0..1
    double a = 0; // green (−) to red (+)
    double b = 0; // blue (−) to yellow (+)
};

RgbUnit unit_from_6bit(const Rgb6 &colour);
// Each component rounded to the nearest 6-bit value, clamped into 0..63 first.
Rgb6 unit_to_6bit(const RgbUnit &colour);

double srgb_to_light(double encoded);
double light_to_srgb(double light);

Hsv to_hsv(const RgbUnit &srgb);
RgbUnit from_hsv(const Hsv &hsv);

Oklab light_to_oklab(const RgbUnit &light);
RgbUnit oklab_to_light(const Oklab &lab);

double luminance(const Rgb6 &colour);
Oklab to_oklab(const Rgb6 &colour);
// The same conversion from an 8-bit colour (the lookup tables search 8-bit colours).
Oklab to_oklab_8bit(const Rgb8 &colour);
Hsv to_hsv(const Rgb6 &colour);

} // namespace palconv
