// tests/window/gated_quantiser.cpp — a stand-in for libhue13-quantise.so that holds the work at a
// gate, so a test can look at the windows while a truecolour preview is being quantised.
//
// It says it is 37% done, then waits until the FIFO "quantise.gate" in the current folder (the
// test's folder, which it made) has had a writer come and go, and then quantises as the real
// module does (quantise_module.h), its progress told on the way.
#include "palette/quantise/quantise_module.h"

#include <fstream>
#include <iterator>

extern "C" __attribute__((visibility("default"))) void
hue13_quantise(const png::RgbaImage &picture, std::span<const uint8_t, pc::kDacBytes> base,
               const palconv::QuantiseOptions &options, const palconv::Progress &progress,
               palconv::Quantised &out, std::string &error) {
    if (progress && !progress(37)) {
        error = "quantising was stopped";
        return;
    }
    {
        // Opening a FIFO for reading waits for a writer; reading ends when it closed.
        std::ifstream gate("quantise.gate");
        std::string({std::istreambuf_iterator<char>(gate), std::istreambuf_iterator<char>()});
    }
    error =
        palconv::quantise(picture, base, options, out, palconv::SixBit::least_error, progress).why;
}

static_assert(std::is_same_v<decltype(&hue13_quantise), palconv::QuantiseEntry>);
