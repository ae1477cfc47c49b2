// palette/colour_spaces.cpp — sRGB, HSV and OKLab conversions for the colour tools.
#include "palette/colour_spaces.h"

#include <algorithm>
#include <cmath>

namespace palconv {

// Converts colours between 6-bit or 8-bit components, unit sRGB, linear light, HSV and OKLab. HSV
// is computed on the encoded sRGB values, whereas luminance and OKLab need them turned into linear
// light first. The way back from OKLab is oklab_to_light, light_to_srgb for each component, then
// unit_to_6bit. Only that last step clamps, so values in between may lie outside 0 to 1.
RgbUnit unit_from_6bit(const Rgb6 &colour) {
    return {colour[0] / 63.0, colour[1] / 63.0, colour[2] / 63.0};
}

Rgb6 unit_to_6bit(const RgbUnit &colour) {
    Rgb6 out{};
    for (std::size_t i = 0; i < 3; ++i) {
        // Clamped before rounding so that an out-of-range colour cannot wrap in the byte. Halves
        // round up: 0.5 gives 31.5 and is stored as 32.
        out[i] = static_cast<uint8_t>(std::lround(std::clamp(colour[i], 0.0, 1.0) * 63.0));
    }
    return out;
}

double srgb_to_light(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double light_to_srgb(double light) {
    // Negative light, which oklab_to_light can produce, takes the linear branch, so pow is not
    // given a negative base here.
    return light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1.0 / 2.4) - 0.055;
}

Hsv to_hsv(const RgbUnit &srgb) {
    const auto [r, g, b] = srgb;
    const double high = std::max({r, g, b});
    const double spread = high - std::min({r, g, b});
    Hsv out;
    out.value = high;
    // A grey has no hue. Returning here also avoids dividing by a spread of 0, and for black by a
    // `high` of 0.
    if (spread <= 0) {
        return out;
    }
    out.saturation = spread / high;
    double sector = 0;
    // Exact comparison works because `high` is a copy of one of the three. On a tie the earlier
    // branch wins.
    if (high == r) {
        sector = (g - b) / spread;
    } else if (high == g) {
        sector = 2 + (b - r) / spread;
    } else {
        sector = 4 + (r - g) / spread;
    }
    out.hue = 60 * sector;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives sector -0.5, hue -30 and finally
    // 330.
    if (out.hue < 0) {
        out.hue += 360;
    }
    return out;
}

RgbUnit from_hsv(const Hsv &hsv) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs the turn added below.
    double hue = std::fmod(hsv.hue, 360.0);
    if (hue < 0) {
        hue += 360;
    }
    const double v = hsv.value;
    const double s = hsv.saturation;
    const double sector = hue / 60;
    // Adding 360 to a tiny negative hue can round to exactly 360, which makes the sector 6. Held
    // at 5, it gives f = 1 and q = p, which is the colour of hue 0.
    const int whole = std::min(static_cast<int>(sector), 5);
    const double f = sector - whole;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    // Hue 90 at full saturation and value has whole = 1 and f = 0.5, so q is 0.5, p is 0 and the
    // result is (0.5, 1, 0).
    switch (whole) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

// The matrices from linear sRGB to cone responses and from their cube roots to OKLab, and back.
Oklab light_to_oklab(const RgbUnit &light) {
    const auto [r, g, b] = light;
    // Each row's weights add up to 1, so white gives 1 for all three roots and ends at a lightness
    // of 1 with a and b at about 0.
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

RgbUnit oklab_to_light(const Oklab &lab) {
    // Cubing undoes the cube root and keeps the sign, so a colour beyond sRGB comes out with
    // components below 0 or above 1.
    const double l = std::pow(lab.l + 0.3963377774 * lab.a + 0.2158037573 * lab.b, 3);
    const double m = std::pow(lab.l - 0.1055613458 * lab.a - 0.0638541728 * lab.b, 3);
    const double s = std::pow(lab.l - 0.0894841775 * lab.a - 1.2914855480 * lab.b, 3);
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

namespace {

RgbUnit light_of(const Rgb6 &colour) {
    const RgbUnit srgb = unit_from_6bit(colour);
    return {srgb_to_light(srgb[0]), srgb_to_light(srgb[1]), srgb_to_light(srgb[2])};
}

// The light of an 8-bit sRGB value, from a table worked out once: a table of 65,536 blends
// converts 196,608 components.
double light_of_8bit(uint8_t value) {
    // Built on the first call and shared by all later ones; the index is a byte, so it cannot
    // leave the 256 entries.
    static const std::array<double, 256> light = [] {
        std::array<double, 256> out{};
        for (std::size_t v = 0; v < out.size(); ++v) {
            out[v] = srgb_to_light(static_cast<double>(v) / 255.0);
        }
        return out;
    }();
    return light[value];
}

} // namespace

double luminance(const Rgb6 &colour) {
    const RgbUnit light = light_of(colour);
    // The weights add up to 1 and apply to linear light: full green alone gives 0.7152, white
    // gives 1.
    return 0.2126 * light[0] + 0.7152 * light[1] + 0.0722 * light[2];
}

Oklab to_oklab(const Rgb6 &colour) {
    return light_to_oklab(light_of(colour));
}

// Divides by 255 where the 6-bit version divides by 63, so full scale is 1 in both and their
// results can be compared.
Oklab to_oklab_8bit(const Rgb8 &colour) {
    return light_to_oklab(
        {light_of_8bit(colour[0]), light_of_8bit(colour[1]), light_of_8bit(colour[2])});
}

Hsv to_hsv(const Rgb6 &colour) {
    return to_hsv(unit_from_6bit(colour));
}

} // namespace palconv
