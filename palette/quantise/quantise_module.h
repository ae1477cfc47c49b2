// palette/quantise/quantise_module.h — the quantiser as a module, for the editor and palconv to
// load.
//
// libimagequant brings the OpenMP runtime with it; linked into hue13, the two cost every start
// memory (bench_process headless: 5.1 MB of peak resident set against 4.8 MB without them, past
// its 5 MB goal) for the one case that needs them, a truecolour `--preview`. And the runtime reads
// its wait policy once, when it is loaded (threads.h): only a process that sets the policy before
// it loads the library has threads that never spin. So both hue13 and palconv load
// libhue13-quantise.so, beside the executable or in ../lib/hue13 (files/module_loader.h), when
// they first quantise, and palconv's conversions start without it.
#pragma once

#include "palette/quantise/quantise.h"

#include <filesystem>
#include <string>

namespace palconv {

inline constexpr const char *kQuantiseModule = "libhue13-quantise.so";
inline constexpr const char *kQuantiseEntry = "hue13_quantise";

// palconv::quantise with hue13's way (SixBit::least_error); `error` receives its result.
using QuantiseEntry = void (*)(const png::RgbaImage &picture,
                               std::span<const uint8_t, pc::kDacBytes> base,
                               const QuantiseOptions &options, const Progress &progress,
                               Quantised &out, std::string &error);

// Sets the passive wait policy (threads.h) and loads the module found beside `executable`: its
// entry, or nullptr with `error` saying what was tried and why it failed. Call it while no other
// thread of the process runs.
QuantiseEntry load_quantiser(const std::filesystem::path &executable, std::string &error);

} // namespace palconv
