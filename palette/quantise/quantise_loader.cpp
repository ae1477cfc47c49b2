// palette/quantise/quantise_loader.cpp — libhue13-quantise.so loaded, its threads made passive
// first (quantise_module.h).
#include "files/module_loader.h"
#include "palette/quantise/quantise_module.h"
#include "palette/quantise/threads.h"

namespace palconv {

QuantiseEntry load_quantiser(const std::filesystem::path &executable, std::string &error) {
    prefer_passive_wait();
    return reinterpret_cast<QuantiseEntry>(
        files::load_module_entry(executable, kQuantiseModule, kQuantiseEntry, error));
}

} // namespace palconv
