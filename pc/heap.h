// pc/heap.h — the program's heap, with every block counted.
//
// A test can make the Nth allocation from now fail, as a DOS program meets a full memory; the
// machine can release every block a program still holds when a host ends it early; a test can
// ask how many blocks are live.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>

namespace pc {

class Heap {
  public:
    Heap() = default;
    Heap(const Heap &) = delete;
    Heap &operator=(const Heap &) = delete;
    ~Heap();

    void *allocate(std::size_t bytes); // nullptr when this allocation is made to fail
    void release(void *block);         // nullptr is ignored

    // The nth allocation from now (1 = the next) fails, and only that one; 0 disarms.
    void fail_nth(uint64_t n);
    // Every allocation from the nth on fails; 0 disarms.
    void fail_from(uint64_t n);
    uint64_t allocations() const { return allocations_; } // attempts since power-on
    std::size_t live_blocks() const { return live_.size(); }
    void release_all();
    void reset_counters();

  private:
    std::unordered_set<void *> live_;
    uint64_t allocations_ = 0;
    uint64_t fail_at_ = 0;   // absolute attempt number that fails, 0 none
    uint64_t fail_from_ = 0; // absolute attempt number from which all fail, 0 none
};

} // namespace pc
