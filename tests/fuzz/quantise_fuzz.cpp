// tests/fuzz/quantise_fuzz.cpp — a picture from anywhere, read as RGBA and quantised for the VGA.
//
// The input's first byte picks the options (how many colours from which entry, whether entries
// 0..15 are kept, the dithering), the rest is the PNG file. A picture that reads (at most 64
// pixels a side, so a run stays quick) quantises; every pixel then takes a kept entry or one of
// the span, every register holds 6 bits, and kept entries and those outside the span are the
// base's.
#include "fuzz_support.h"

#include "palette/quantise/quantise.h"
#include "palette/quantise/quantise_files.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 1) {
        return -1;
    }
    const uint8_t pick = data[0];
    png::RgbaImage picture;
    if (!png::decode_rgba({data + 1, size - 1}, "p.png", picture, 64).why.empty()) {
        return 0;
    }
    fuzz::require(picture.rgba.size() == static_cast<std::size_t>(picture.width) *
                                             static_cast<std::size_t>(picture.height) * 4,
                  "four bytes a pixel");
    palconv::QuantiseOptions options;
    options.colours = 2 + pick % 7 * 40; // 2..242
    options.at = pick / 7 % 2 == 0 ? 0 : 256 - options.colours;
    if (pick & 0x40) {
        options.keep.push_back({0, 15});
    }
    options.dither = (pick & 0x80) != 0 ? 1.0f : 0.0f;
    if (!palconv::options_fault(options).why.empty()) {
        return 0;
    }
    const pc::Registers base = palconv::vga_default_registers();
    palconv::Quantised q;
    if (!palconv::quantise(picture, base, options, q).why.empty()) {
        return 0;
    }
    fuzz::require(q.pixels.size() == picture.rgba.size() / 4, "an entry a pixel");
    const auto kept = [&options](int e) { return !options.keep.empty() && e <= 15; };
    const auto in_span = [&options](int e) {
        return e >= options.at && e < options.at + options.colours;
    };
    for (const uint8_t p : q.pixels) {
        fuzz::require(kept(p) || in_span(p), "a pixel takes a kept entry or one of the span");
    }
    for (int e = 0; e < 256; ++e) {
        for (int c = 0; c < 3; ++c) {
            const auto at = static_cast<std::size_t>(3 * e + c);
            fuzz::require(q.registers[at] <= 63, "6-bit registers");
            if (kept(e) || !in_span(e)) {
                fuzz::require(q.registers[at] == base[at], "kept and outside entries unchanged");
            }
        }
    }
    return 0;
}
