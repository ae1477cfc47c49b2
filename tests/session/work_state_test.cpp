// Tests of the editing session's palette states: the file and its unsaved mark behind the
// title, and the undo history.
#include "host/session/work_state.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using session::UndoHistory;

// The other registers stay zero, so the first byte alone tells the test's states apart.
pc::Registers palette_with(uint8_t first) {
    pc::Registers p{};
    p[0] = first;
    return p;
}

TEST(UndoHistory, StepsBackAndForthAndANewStateForgetsWhatWasAhead) {
    UndoHistory h;
    EXPECT_FALSE(h.undo()) << "nothing kept";
    EXPECT_TRUE(h.keep(palette_with(0)));
    EXPECT_FALSE(h.keep(palette_with(0))) << "the same palette again is no new state";
    EXPECT_FALSE(h.undo()) << "the start palette has nothing before it";
    h.keep(palette_with(1));
    h.keep(palette_with(2));
    // 99 is in no kept state, so an undo that returns nothing shows up as a wrong value here
    // rather than as a read of an empty optional.
    EXPECT_EQ(h.undo().value_or(palette_with(99))[0], 1);
    EXPECT_EQ(h.undo().value_or(palette_with(99))[0], 0);
    EXPECT_FALSE(h.undo());
    EXPECT_EQ(h.redo().value_or(palette_with(99))[0], 1);
    // Two undos went from 2 back to 0 and one redo came forward to 1, which leaves only state 2
    // ahead.
    EXPECT_EQ(h.steps_ahead(), 1u);
    // A change made after an undo: the state that was ahead is gone.
    EXPECT_FALSE(h.keep(palette_with(1))) << "the restored state is the current one";
    // Keeping 5 while at 1 replaces the 2 that was ahead: the history is now 0, 1, 5, so redo has
    // nothing and the undos give 1, then 0.
    EXPECT_TRUE(h.keep(palette_with(5)));
    EXPECT_FALSE(h.redo());
    EXPECT_EQ(h.undo().value_or(palette_with(99))[0], 1);
    EXPECT_EQ(h.undo().value_or(palette_with(99))[0], 0);
}

TEST(UndoHistory, KeepsTheLast1000StepsAndDropsTheOldestBeyond) {
    constexpr int kSteps = 1000; // as the README promises
    UndoHistory h;
    const int made = kSteps + 10;
    // The loop keeps 1011 states, 0 to 1010. A thousand steps back from 1010 end at 10, so states
    // 0 to 9 must have been dropped.
    for (int n = 0; n <= made; ++n) {
        pc::Registers p{};
        // The number is split over two registers because it passes 255; with the low byte alone,
        // states 10 and 266 would look the same when read back.
        p[0] = static_cast<uint8_t>(n);
        p[1] = static_cast<uint8_t>(n >> 8);
        h.keep(p);
    }
    int steps = 0;
    std::optional<pc::Registers> last;
    // Undo is called until it returns nothing, so `last` ends up as the oldest state that can be
    // reached.
    while (auto s = h.undo()) {
        last = s;
        ++steps;
    }
    EXPECT_EQ(steps, kSteps);
    ASSERT_TRUE(last);
    EXPECT_EQ((*last)[0] | (*last)[1] << 8, 10) << "the oldest state still kept";
}

TEST(WorkState, ChangedMeansTheRegistersDifferFromTheLastFileOrTheStartPalette) {
    session::WorkState work;
    const pc::Registers start = palette_with(1), edited = palette_with(2), file = palette_with(3);
    // Until a start or a file gives a palette to compare with, no registers count as changed.
    EXPECT_FALSE(work.changed(edited)) << "nothing to differ from before the start";
    work.start(start);
    work.start(edited); // only the first start counts
    EXPECT_EQ(work.title(start), "hue13 — untitled");
    EXPECT_EQ(work.title(edited), "hue13 — untitled •");
    // Naming a file also makes its palette the one compared against, so the start palette,
    // unmarked before, now gets the mark. The title shows the name without its folder.
    work.file("folder/mine.gpl", file);
    EXPECT_EQ(work.display_name(), "mine.gpl");
    EXPECT_EQ(work.title(file), "hue13 — mine.gpl");
    EXPECT_EQ(work.title(start), "hue13 — mine.gpl •") << "the start palette is no longer it";
}

} // namespace
