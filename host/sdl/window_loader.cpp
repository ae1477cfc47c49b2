// host/sdl/window_loader.cpp — finding and loading libhue13-window.so (window_module.h).
#include "host/sdl/window_module.h"

#include "files/module_loader.h"

namespace sdl_host {

RunWindow load_window_host(const std::filesystem::path &executable, std::string &error) {
    return reinterpret_cast<RunWindow>(
        files::load_module_entry(executable, kWindowModule, kWindowEntry, error));
}

} // namespace sdl_host
