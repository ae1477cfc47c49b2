// palette/quantise/quantise_module.cpp — libhue13-quantise.so's one entry (quantise_module.h).
#include "palette/quantise/quantise_module.h"

extern "C" __attribute__((visibility("default"))) void
hue13_quantise(const png::RgbaImage &picture, std::span<const uint8_t, pc::kDacBytes> base,
               const palconv::QuantiseOptions &options, const palconv::Progress &progress,
               palconv::Quantised &out, std::string &error) {
    error =
        palconv::quantise(picture, base, options, out, palconv::SixBit::least_error, progress).why;
}

// The entry's type is the one hue13 calls it by.
static_assert(std::is_same_v<decltype(&hue13_quantise), palconv::QuantiseEntry>);
