// palette/quantise/threads.h — how many threads libimagequant is given, and that they never spin.
//
// libimagequant parallelises its colour search and its mapping with OpenMP, which by default starts
// a thread per core and lets each spin for a while whenever it waits. On a machine others share
// that is the worst of both: the spinning threads take the cores the working ones need (a 13 s
// quantise once took 80 s of CPU beside six other builds). So hue13 gives the library about the
// cores that are free (those it may run on, less the other threads that want to run right now)
// and no more than the picture's size makes worth it, and sets a passive wait policy, under
// which a waiting thread sleeps at once.
//
// The OpenMP runtime reads its wait policy from the environment once, when it is loaded; so the
// policy is set in the environment before the quantiser's module is loaded (quantiser.h), which
// is why palconv and the editor both load the quantiser as a module rather than link it. An
// OMP_NUM_THREADS or OMP_WAIT_POLICY the user set is theirs and is left as it is.
#pragma once

#include <cstddef>
#include <string_view>

namespace palconv {

// Pixels each thread must have to itself to pay for its start and its share of the merging, and
// the most threads worth starting, on a machine whose cores are free (in-process quantise of the
// bench's pictures, 3, 4, 6 and 8 threads: photo-like 320x200 75, 69, 63, 60 ms; photo-like
// 1920x1080 (4 threads on) 688, 641, 632 ms; gradients 1920x1080 302, 294, 294 ms). Beside a
// load of 15 on 15 cores past four threads nothing was gained, and free_cores() gives no more.
inline constexpr std::size_t kPixelsPerThread = 8 * 1024;
inline constexpr int kMostThreads = 8;

// Beside a spinning process per core no thread count did better in every run (palconv quantise
// of 1920x1080 gradients, medians of 9 to 15, interleaved): with little else running, one thread
// alone, one with the remapping beside it and four took 600 to 790 ms each, their order changing
// from run to run; with a load of 20 besides, four took 802 ms against 910 for hue13's choice
// and 1180 on one. So hue13 keeps to the free cores.
//
// The threads for a picture of `pixels` when `free_cores` cores are free: at least 1.
int threads_for(std::size_t pixels, int free_cores);

// Whether the picture's two mappings (quantise.h) run side by side, the second on a thread of its
// own besides the `threads`: where there are two or more, and where hue13 chose one only for want
// of free cores (not `chosen` by the user or the caller) for a picture worth two. The two never
// wait for each other, so on a busy machine each takes one thread's share of it like any other
// program's, for the same work: palconv quantise of 1920x1080 gradients beside a spinning
// process per core, medians of 7, 0.65 s side by side against 0.70 to 1.11 s on one thread.
bool mappings_side_by_side(int threads, bool chosen, std::size_t pixels);

// The cores this process may run on (its affinity), less the other threads the kernel has ready
// to run at this moment (`procs_running` of /proc/stat, which counts the caller too); at least 1.
int free_cores();

// `procs_running` read from the text of /proc/stat; -1 when it is not there.
int running_threads(std::string_view proc_stat);

// Whether the user chose the number of threads themselves (OMP_NUM_THREADS set).
bool threads_chosen_by_user();

// Sets the passive wait policy in this process's environment unless the user set one; call it
// before the OpenMP runtime is loaded, and while no other thread runs.
void prefer_passive_wait();

} // namespace palconv
