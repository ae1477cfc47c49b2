// tests/palconv/heap_meter.cpp — operator new and delete that count the bytes live.
#include "palconv/heap_meter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

// Counts the heap bytes the program holds through its replaced operator new and delete, and keeps
// a high mark for HeapMeter to read. Blocks come from malloc and go back to free, each adding and
// subtracting its usable size. The high mark moves only while a meter exists.
std::atomic<std::size_t> live{0};
std::atomic<std::size_t> highest{0};
std::atomic<int> meters{0};

void *allocate(std::size_t size) {
    void *block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    // The result of += is this thread's own new total, so a peak is not missed by a later load
    // after another thread frees.
    const std::size_t now = live += malloc_usable_size(block);
    if (meters.load(std::memory_order_relaxed) > 0) {
        std::size_t seen = highest.load();
        // A failed exchange reloads seen, so the loop ends once the mark is at least now.
        while (now > seen && !highest.compare_exchange_weak(seen, now)) {
        }
    }
    return block;
}

void release(void *block) noexcept {
    if (block != nullptr) {
        live -= malloc_usable_size(block);
        std::free(block);
    }
}

} // namespace

void *operator new(std::size_t size) {
    return allocate(size);
}
void *operator new[](std::size_t size) {
    return allocate(size);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}
void operator delete(void *block) noexcept {
    release(block);
}
void operator delete[](void *block) noexcept {
    release(block);
}
void operator delete(void *block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void *block, std::size_t) noexcept {
    release(block);
}
void operator delete(void *block, const std::nothrow_t &) noexcept {
    release(block);
}
void operator delete[](void *block, const std::nothrow_t &) noexcept {
    release(block);
}

namespace palconv_test {

HeapMeter::HeapMeter() : start_(live.load()) {
    highest = start_;
    ++meters;
}

HeapMeter::~HeapMeter() {
    --meters;
}

std::size_t HeapMeter::peak() const {
    const std::size_t top = highest.load();
    // The subtraction is unsigned; a mark below start_ would wrap to a huge peak.
    return top > start_ ? top - start_ : 0;
}

} // namespace palconv_test
