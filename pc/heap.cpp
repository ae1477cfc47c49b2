// pc/heap.cpp — the program's heap, with every block counted.
#include "pc/heap.h"

#include <cstdlib>

namespace pc {

Heap::~Heap() {
    release_all();
}

void *Heap::allocate(std::size_t bytes) {
    ++allocations_;
    if (fail_at_ != 0 && allocations_ == fail_at_) {
        fail_at_ = 0;
        return nullptr;
    }
    if (fail_from_ != 0 && allocations_ >= fail_from_) {
        return nullptr;
    }
    // A request for nothing still gets a block of its own, so every block has its own address.
    void *block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block != nullptr) {
        live_.insert(block);
    }
    return block;
}

void Heap::release(void *block) {
    // A block this heap does not hold (one already released, or released by release_all when a
    // run was ended) is left alone rather than freed twice.
    if (block != nullptr && live_.erase(block) != 0) {
        std::free(block);
    }
}

void Heap::fail_nth(uint64_t n) {
    fail_at_ = n == 0 ? 0 : allocations_ + n;
}

void Heap::fail_from(uint64_t n) {
    fail_from_ = n == 0 ? 0 : allocations_ + n;
}

void Heap::release_all() {
    for (void *block : live_) {
        std::free(block);
    }
    live_.clear();
}

void Heap::reset_counters() {
    allocations_ = 0;
    fail_at_ = 0;
    fail_from_ = 0;
}

} // namespace pc
