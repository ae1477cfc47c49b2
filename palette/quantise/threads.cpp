// palette/quantise/threads.cpp — the library's thread count from the machine's load.
#include "palette/quantise/threads.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace palconv {

// Derives a thread count from the picture's size and the machine's load, and reads or sets the
// OpenMP variables in the environment. threads_for takes the lower of what the size is worth (8 at
// most) and the free cores, but at least 1: 40000 pixels are worth 40000 / 8192 = 4 threads, cut
// to 2 when two cores are free. free_cores finds its number from the affinity mask and from
// running_threads, which parses the text of /proc/stat.
int threads_for(std::size_t pixels, int free_cores) {
    const std::size_t worth = pixels / kPixelsPerThread;
    const auto most = static_cast<int>(std::min<std::size_t>(worth, kMostThreads));
    return std::max(1, std::min(most, free_cores));
}

bool mappings_side_by_side(int threads, bool chosen, std::size_t pixels) {
    // Passing 2 as the free cores leaves the size alone to decide: true from 16384 pixels on.
    return threads > 1 || (!chosen && threads_for(pixels, 2) > 1);
}

int running_threads(std::string_view proc_stat) {
    constexpr std::string_view kKey = "procs_running ";
    std::size_t at = proc_stat.find(kKey);
    // The key counts only at the start of a line; a match inside a longer word is passed over.
    while (at != std::string_view::npos && at != 0 && proc_stat[at - 1] != '\n') {
        at = proc_stat.find(kKey, at + 1);
    }
    if (at == std::string_view::npos) {
        return -1;
    }
    const std::string_view rest = proc_stat.substr(at + kKey.size());
    int running = -1;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), running);
    return error == std::errc{} && running >= 0 ? running : -1;
}

int free_cores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    std::ifstream stat("/proc/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)),
                           std::istreambuf_iterator<char>());
    const int running = running_threads(text);
    // The caller is one of the running threads and is not counted against itself: 8 cores with 3
    // running leave 6. When /proc/stat cannot be read, `running` is -1 and no others are assumed.
    const int others = running > 0 ? running - 1 : 0;
    return std::max(1, cores - others);
}

bool threads_chosen_by_user() {
    const char *chosen = std::getenv("OMP_NUM_THREADS");
    // A variable set to nothing counts as not chosen.
    return chosen != nullptr && *chosen != '\0';
}

void prefer_passive_wait() {
    setenv("OMP_WAIT_POLICY", "passive", 0);
}

} // namespace palconv
