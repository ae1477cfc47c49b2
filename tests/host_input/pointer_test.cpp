// Tests of the pointer and its buttons as input steps: moves to the screen pixel under it, a
// drag's whole mickeys, and presses that land where they were made.
#include "host/input/pointer.h"

#include "pc/mouse.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host_input::InputStep;

struct Seen {
    InputStep::Kind kind;
    int x, y;
    uint8_t buttons;
    bool operator==(const Seen &) const = default;
};

std::vector<Seen> steps_of(const host_input::InputQueue &queue) {
    std::vector<Seen> seen;
    for (const InputStep &s : queue.steps()) {
        seen.push_back({s.kind, s.x, s.y, s.buttons});
    }
    return seen;
}

TEST(Pointer, MovesPressesWhereTheyWereMadeAndADragsWholeMickeys) {
    // --scale 2 (640x480): a window unit is half a screen pixel across, 5/12 of one down.
    const host_input::Layout layout(640, 480, 640, 480, true);
    host_input::InputQueue queue;
    host_input::Pointer pointer;
    pointer.moved(queue, layout, 101, 241);
    ASSERT_EQ(queue.steps().back().x, 50);
    ASSERT_EQ(queue.steps().back().y, 100);
    pointer.button(queue, pc::kLeftButton, true, &layout, 300, 120); // no motion reported it
    // The drag: 2 mickeys a screen pixel, so a window unit across is one mickey and one down 5/6
    // of one, kept until it makes a whole one. (The queue puts a move in the place of the move
    // just before it, and adds mickeys to mickeys.)
    pointer.start_drag();
    pointer.motion(queue, layout, 3, 0);
    pointer.motion(queue, layout, 0, 1);
    pointer.motion(queue, layout, 0, 1);
    pointer.button(queue, pc::kRightButton, true, nullptr, 0, 0);
    pointer.button(queue, pc::kLeftButton, false, nullptr, 0, 0);
    EXPECT_EQ(pointer.held(), pc::kRightButton);
    pointer.button(queue, pc::kRightButton, false, &layout, 20, 24); // the drag is over
    EXPECT_EQ(pointer.held(), 0);
    using K = InputStep::Kind;
    EXPECT_EQ(steps_of(queue), (std::vector<Seen>{
                                   {K::Move, 150, 50, 0},
                                   {K::Buttons, 0, 0, pc::kLeftButton},
                                   {K::Mickeys, 3, 1, 0},
                                   {K::Buttons, 0, 0, pc::kLeftButton | pc::kRightButton},
                                   {K::Buttons, 0, 0, pc::kRightButton},
                                   {K::Move, 10, 10, 0},
                                   {K::Buttons, 0, 0, 0},
                               }));
}

TEST(Pointer, WithoutAPictureNothingMoves) {
    host_input::InputQueue queue;
    host_input::Pointer pointer;
    const host_input::Layout none;
    pointer.moved(queue, none, 10, 10);
    pointer.motion(queue, none, 5, 5);
    pointer.button(queue, pc::kLeftButton, true, &none, 10, 10);
    ASSERT_EQ(queue.size(), 1u) << "the button alone";
    EXPECT_EQ(queue.steps().front().buttons, pc::kLeftButton);
}

} // namespace
