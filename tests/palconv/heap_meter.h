// tests/palconv/heap_meter.h — the most heap a piece of code holds at once.
//
// The test program's operator new and delete count the bytes live on the heap; a HeapMeter in
// scope records the highest count above what was live when it began.
#pragma once

#include <cstddef>

namespace palconv_test {

class HeapMeter {
  public:
    HeapMeter();
    ~HeapMeter();
    HeapMeter(const HeapMeter &) = delete;
    HeapMeter &operator=(const HeapMeter &) = delete;

    // The most bytes live at once since the meter began, beyond those live then.
    std::size_t peak() const;

  private:
    std::size_t start_;
};

} // namespace palconv_test
