// host/sdl/window_loader.cpp — finding and loading libhue13-window.so (window_module.h).
//
// The module is opened with every symbol bound at once, so a module that does not fit the
// executable fails here, with the loader's reason, and not in the middle of a session. It stays
// loaded until the process ends.
#include "host/sdl/window_module.h"

#include <dlfcn.h>

#include <array>
#include <system_error>

namespace sdl_host {

RunWindow load_window_host(const std::filesystem::path &executable, std::string &error) {
    error.clear();
    const std::filesystem::path bin = executable.parent_path();
    const std::array<std::filesystem::path, 2> folders{
        bin, (bin / ".." / "lib" / "hue13").lexically_normal()};
    for (const std::filesystem::path &folder : folders) {
        const std::filesystem::path file = folder / kWindowModule;
        std::error_code missing;
        if (!std::filesystem::exists(file, missing)) {
            continue;
        }
        void *module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char *why = dlerror(); // names the file
            error = why != nullptr ? why : file.string() + " cannot be loaded";
            return nullptr;
        }
        if (void *entry = dlsym(module, kWindowEntry); entry != nullptr) {
            return reinterpret_cast<RunWindow>(entry);
        }
        error = file.string() + " has no " + kWindowEntry;
        dlclose(module);
        return nullptr;
    }
    error = std::string(kWindowModule) + " is neither in " + folders[0].string() + " nor in " +
            folders[1].string();
    return nullptr;
}

} // namespace sdl_host
