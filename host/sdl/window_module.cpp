// host/sdl/window_module.cpp — the entry point of libhue13-window.so (window_module.h).
#include "host/sdl/window_module.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) int
hue13_run_window(const sdl_host::WindowOptions &options, const std::function<void()> &program) {
    return sdl_host::run_window(options, program);
}

// The entry has the type the loader calls it through.
static_assert(std::is_same_v<decltype(&hue13_run_window), sdl_host::RunWindow>);
