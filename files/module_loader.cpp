// files/module_loader.cpp — dlopen beside the executable or in ../lib/hue13.
#include "files/module_loader.h"

#include <dlfcn.h>

#include <array>
#include <system_error>

namespace files {

// Finds the running binary through its /proc link, derives two folders from its path and returns
// the address of one symbol from a module there. Only a module that is not found in the first
// folder leads on to the second; one that is found but does not load, or lacks the symbol, ends
// the search with the reason in the error text. On success the handle is dropped without a
// dlclose, which keeps the returned address valid.
std::filesystem::path executable_path(const char *argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) {
        return self;
    }
    const std::filesystem::path given = argv0 != nullptr ? argv0 : "";
    std::filesystem::path absolute = std::filesystem::absolute(given, error);
    return error ? given : absolute;
}

void *load_module_entry(const std::filesystem::path &executable, const char *name,
                        const char *entry, std::string &error) {
    error.clear();
    const std::filesystem::path bin = executable.parent_path();
    // For /opt/x/bin/app these are /opt/x/bin and /opt/x/lib/hue13; the ".." is resolved in the
    // text alone, without asking the disk.
    const std::array<std::filesystem::path, 2> folders{
        bin, (bin / ".." / "lib" / "hue13").lexically_normal()};
    for (const std::filesystem::path &folder : folders) {
        const std::filesystem::path file = folder / name;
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
        if (void *found = dlsym(module, entry); found != nullptr) {
            return found;
        }
        error = file.string() + " has no " + entry;
        dlclose(module);
        return nullptr;
    }
    error = std::string(name) + " is neither in " + folders[0].string() + " nor in " +
            folders[1].string();
    return nullptr;
}

} // namespace files
