// files/module_loader.h — finding and loading one of hue13's modules, and its entry point.
//
// A module is looked for beside the executable (a build tree), then in ../lib/hue13 relative to
// it (an installed tree). It is opened with every symbol bound at once, so a module that does not
// fit fails here with the loader's reason, and it stays loaded until the process ends.
#pragma once

#include <filesystem>
#include <string>

namespace files {

// The path of the running binary (falls back to argv0 when the system cannot tell).
std::filesystem::path executable_path(const char *argv0);

// The address of `entry` in the module `name`, or nullptr with `error` saying what was tried and
// why it failed.
void *load_module_entry(const std::filesystem::path &executable, const char *name,
                        const char *entry, std::string &error);

} // namespace files
