// palette/quantise/handoff.cpp — the palette handed over between the two mappings (handoff.h).
#include "palette/quantise/handoff.h"

#include <atomic>
#include <cstdlib>

namespace palconv {
namespace {

// The library's pixels are read 16 bytes at a time.
constexpr std::size_t kAlignment = 16;

// Atomic because allocations may fail on one thread while another reads the count.
std::atomic<unsigned> failed_allocations{0};

} // namespace

void *library_malloc(std::size_t size) {
    // Rounds up to a multiple of the alignment, as aligned_alloc may require: 20 becomes 32. A
    // size of 0 becomes 16 below, so a null block means failure.
    const std::size_t whole = (size + kAlignment - 1) / kAlignment * kAlignment;
    void *block = std::aligned_alloc(kAlignment, whole == 0 ? kAlignment : whole);
    if (block == nullptr) {
        failed_allocations.fetch_add(1);
    }
    return block;
}

void library_free(void *block) {
    std::free(block);
}

unsigned failed_library_allocations() {
    return failed_allocations.load();
}

Handoff::Handoff(liq_result *result, liq_progress_callback_function *then, void *listener)
    : result_(result), then_(then), listener_(listener),
      failed_at_start_(failed_library_allocations()) {}

int Handoff::heard(float percent, void *self) {
    auto *handoff = static_cast<Handoff *>(self);
    // Only failures since this Handoff was built hold the palette back; the caller then gives it
    // after the mapping.
    if (percent >= kDitheringFrom && failed_library_allocations() == handoff->failed_at_start_) {
        handoff->give();
    }
    // The listener hears every report, and its answer is returned so that it can still stop the
    // mapping.
    return handoff->then_(percent, handoff->listener_);
}

void Handoff::give() {
    const std::lock_guard lock(mutex_);
    // Later reports and the final call find the palette already set and do nothing, so it is
    // copied once.
    if (!palette_ && !stopped_) {
        palette_ = *liq_get_palette(result_);
        ready_.notify_one();
    }
}

void Handoff::stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    ready_.notify_one();
}

std::optional<liq_palette> Handoff::wait() {
    std::unique_lock lock(mutex_);
    // The condition is checked before sleeping, so a give or stop that came first is not missed.
    ready_.wait(lock, [this] { return palette_ || stopped_; });
    // A stop wins even over a palette already given.
    return stopped_ ? std::nullopt : palette_;
}

} // namespace palconv
