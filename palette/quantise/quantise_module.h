// palette/quantise/quantise_module.h — the quantiser as a module, for the editor to load.
//
// libimagequant brings the OpenMP runtime with it; linked into hue13, the two cost every start
// memory (bench_process headless: 5.1 MB of peak resident set against 4.8 MB without them, past
// its 5 MB goal) for the one case that needs them, a truecolour `--preview`. So hue13 loads
// libhue13-quantise.so, beside the executable or in ../lib/hue13, only then
// (host/module_loader.h); palconv, which is there to quantise or convert, links the quantiser.
#pragma once

#include "palette/quantise/quantise.h"

#include <string>

namespace palconv {

inline constexpr const char *kQuantiseModule = "libhue13-quantise.so";
inline constexpr const char *kQuantiseEntry = "hue13_quantise";

// palconv::quantise with hue13's way (SixBit::least_error); `error` receives its result.
using QuantiseEntry = void (*)(const png::RgbaImage &picture,
                               std::span<const uint8_t, pc::kDacBytes> base,
                               const QuantiseOptions &options, Quantised &out, std::string &error);

} // namespace palconv
