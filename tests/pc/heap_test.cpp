// Tests of the counted heap: made-to-fail allocations and releasing what a run left behind.
#include "pc/heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

namespace {

// One character per attempt: '+' allocated, '-' failed.
std::string attempts(pc::Heap &heap, int n) {
    std::string pattern;
    for (int i = 0; i < n; ++i) {
        pattern += heap.allocate(16) != nullptr ? '+' : '-';
    }
    return pattern;
}

TEST(Heap, ArmedAllocationsFail) {
    struct Case {
        const char *what;
        uint64_t nth, from;
        const char *pattern;
    };
    const Case cases[] = {
        {"unarmed", 0, 0, "++++++"},         {"next", 1, 0, "-+++++"},
        {"third", 3, 0, "++-+++"},           {"from the next", 0, 1, "------"},
        {"from the fourth", 0, 4, "+++---"}, {"both", 2, 5, "+-++--"},
    };
    for (const auto &c : cases) {
        pc::Heap heap;
        (void)heap.allocate(1); // arming counts from now, not from the first attempt
        heap.fail_nth(c.nth);
        heap.fail_from(c.from);
        EXPECT_EQ(attempts(heap, 6), c.pattern) << c.what;
        EXPECT_EQ(heap.allocations(), 7u) << c.what;
        const auto made = static_cast<std::size_t>(std::count(c.pattern, c.pattern + 6, '+'));
        EXPECT_EQ(heap.live_blocks(), 1 + made) << c.what;
    }
}

TEST(Heap, DisarmingAndResettingCounters) {
    pc::Heap heap;
    heap.fail_nth(2);
    heap.fail_from(3);
    heap.fail_nth(0);
    heap.fail_from(0);
    EXPECT_EQ(attempts(heap, 4), "++++");

    heap.fail_from(1);
    heap.reset_counters();
    EXPECT_EQ(heap.allocations(), 0u);
    EXPECT_EQ(attempts(heap, 2), "++");
    EXPECT_EQ(heap.live_blocks(), 6u); // blocks outlive the counters
}

TEST(Heap, EmptyRequestsGetBlocksOfTheirOwn) {
    pc::Heap heap;
    std::set<void *> blocks;
    for (int i = 0; i < 4; ++i) {
        void *b = heap.allocate(0);
        ASSERT_NE(b, nullptr);
        blocks.insert(b);
    }
    EXPECT_EQ(blocks.size(), 4u);
    EXPECT_EQ(heap.live_blocks(), 4u);
}

TEST(Heap, ReleaseAndReleaseAll) {
    pc::Heap heap;
    void *a = heap.allocate(10);
    void *b = heap.allocate(20);
    (void)heap.allocate(30);
    heap.release(a);
    heap.release(nullptr);
    heap.release(a); // a second release of the same block changes nothing
    EXPECT_EQ(heap.live_blocks(), 2u);
    heap.release_all();
    EXPECT_EQ(heap.live_blocks(), 0u);
    heap.release(b); // a block released by release_all is not freed twice
    EXPECT_EQ(heap.live_blocks(), 0u);
}

} // namespace
