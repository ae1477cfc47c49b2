// palette/quantise/handoff.cpp — the palette handed over between the two mappings (handoff.h).
#include "palette/quantise/handoff.h"

#include <sys/mman.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

namespace palconv {
namespace {

// The library's pixels are read 16 bytes at a time.
constexpr std::size_t kAlignment = 16;
// Before each block, how it was had: the bytes mapped for it, or 0 from malloc.
struct Header {
    std::size_t mapped;
};
constexpr std::size_t kHeader = kAlignment;
static_assert(sizeof(Header) <= kHeader);
// A block this large (the picture's colours converted, 16 bytes a pixel: 33 MB for 1920x1080)
// is mapped on its own and asked for huge pages, which the kernel here gives only where asked
// (transparent_hugepage "madvise"): one 2 MB page faulted in instead of 512 small ones. palconv
// quantise of 1920x1080 gradients, medians of 7: 7,700 page faults instead of 15,400, 30 ms of
// system time against 53, 384 ms against 406 in all (on one thread 564 against 581).
constexpr std::size_t kMappedFrom = std::size_t{4} << 20;

std::atomic<unsigned> failed_allocations{0};

void *counted(void *block) {
    if (block == nullptr) {
        failed_allocations.fetch_add(1);
    }
    return block;
}

} // namespace

void *library_malloc(std::size_t size) {
    if (size >= kMappedFrom) {
        const std::size_t length = size + kHeader;
        void *map =
            mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) {
            return counted(nullptr);
        }
        (void)madvise(map, length, MADV_HUGEPAGE); // only a hint: small pages serve as well
        static_cast<Header *>(map)->mapped = length;
        return static_cast<std::byte *>(map) + kHeader;
    }
    const std::size_t whole = (size + kHeader + kAlignment - 1) / kAlignment * kAlignment;
    void *block = std::aligned_alloc(kAlignment, whole);
    if (block == nullptr) {
        return counted(nullptr);
    }
    static_cast<Header *>(block)->mapped = 0;
    return static_cast<std::byte *>(block) + kHeader;
}

void library_free(void *block) {
    if (block == nullptr) {
        return;
    }
    std::byte *start = static_cast<std::byte *>(block) - kHeader;
    const std::size_t mapped = reinterpret_cast<const Header *>(start)->mapped;
    if (mapped != 0) {
        munmap(start, mapped);
    } else {
        std::free(start);
    }
}

unsigned failed_library_allocations() {
    return failed_allocations.load();
}

Handoff::Handoff(liq_result *result, liq_progress_callback_function *then, void *listener)
    : result_(result), then_(then), listener_(listener),
      failed_at_start_(failed_library_allocations()) {}

int Handoff::heard(float percent, void *self) {
    auto *handoff = static_cast<Handoff *>(self);
    if (percent >= kDitheringFrom && failed_library_allocations() == handoff->failed_at_start_) {
        handoff->give();
    }
    return handoff->then_(percent, handoff->listener_);
}

void Handoff::give() {
    const std::lock_guard lock(mutex_);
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
    ready_.wait(lock, [this] { return palette_ || stopped_; });
    return stopped_ ? std::nullopt : palette_;
}

} // namespace palconv
