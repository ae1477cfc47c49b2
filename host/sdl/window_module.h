// host/sdl/window_module.h — the window host as a module that hue13 loads when it opens a window.
//
// SDL brings some fifty libraries with it, which a headless run has no use for; so the window
// host lives in libhue13-window.so and the executable links no SDL. bench_process headless: a
// script run starts in 4.6 ms and 4.5 MB this way; with SDL's libraries loaded at exec, 12 ms
// and 9.2 MB, past the goals of 10 ms and 5 MB. The module is looked for beside the executable
// (a build tree) and then in ../lib/hue13 relative to it (an installed tree). Its one entry
// point is run_window (window_host.h) under the name kWindowEntry. The module takes the PC, the
// PNG writer and the preview's pictures from the executable, which exports them (exports.list),
// so the program and its window share the one machine. The executable carries its own pieces of
// the C++ runtime (the top CMakeLists.txt) and the module uses the shared libstdc++, so the module
// ends the program with pc::end_program, never with a throw of its own (pc/host_link.h).
#pragma once

#include "host/sdl/window_host.h"

#include <filesystem>
#include <functional>
#include <string>

namespace sdl_host {

inline constexpr const char *kWindowModule = "libhue13-window.so";
inline constexpr const char *kWindowEntry = "hue13_run_window";

using RunWindow = int (*)(const WindowOptions &options, const std::function<void()> &program);

// Loads the module found first beside `executable` or in ../lib/hue13 and returns its entry; on
// failure nullptr, with `error` saying what was tried and why it failed.
RunWindow load_window_host(const std::filesystem::path &executable, std::string &error);

} // namespace sdl_host
