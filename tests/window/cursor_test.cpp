// Tests of the mouse driver's arrow as it is composed onto the frame for display.
#include "pc/cursor.h"
#include "pc/video.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The default arrow over a screen: '#' the outline (entry 0), 'o' the body (entry 15), '.' the
// screen shows through.
const std::array<std::string, 16> kArrow = {
    "##..............", "#o#.............", "#oo#............", "#ooo#...........",
    "#oooo#..........", "#ooooo#.........", "#oooooo#........", "#ooooooo#.......",
    "#oooooooo#......", "#ooooo#####.....", "#oo#oo#.........", "#o###oo#........",
    "##..#oo#........", ".....#oo#.......", ".....#oo#.......", "......##........",
};

constexpr uint8_t kUnder = 0x55; // the screen under the cursor: not 0, 15 or a mask of them

// A frame with guard bytes on both sides, to see a write outside the 64,000 bytes.
struct Frame {
    static constexpr std::size_t kGuard = 4096;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(pc::kDisplayBytes + 2 * kGuard, kUnder);
    std::span<uint8_t> screen() { return {bytes.data() + kGuard, pc::kDisplayBytes}; }
    uint8_t at(int x, int y) { return screen()[static_cast<std::size_t>(y * 320 + x)]; }
    bool guards_intact() const {
        for (std::size_t i = 0; i < kGuard; ++i) {
            if (bytes[i] != kUnder || bytes[bytes.size() - 1 - i] != kUnder) {
                return false;
            }
        }
        return true;
    }
};

uint8_t expected(char c) {
    return c == '#' ? 0 : c == 'o' ? 15 : kUnder;
}

// Compares the frame with the arrow drawn with its top-left corner at (left, top), clipped.
void expect_arrow_at(Frame &frame, int left, int top, const std::string &what) {
    int mismatches = 0;
    for (int y = 0; y < pc::kScreenHeight; ++y) {
        for (int x = 0; x < pc::kScreenWidth; ++x) {
            const int row = y - top, col = x - left;
            const bool inside = row >= 0 && row < 16 && col >= 0 && col < 16;
            const uint8_t want = inside ? expected(kArrow[row][col]) : kUnder;
            if (frame.at(x, y) != want && mismatches++ < 5) {
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is "
                              << int{frame.at(x, y)} << ", not " << int{want};
            }
        }
    }
    EXPECT_TRUE(frame.guards_intact()) << what << ": written outside the screen";
}

TEST(Cursor, DefaultArrowShowsBodyFifteenOutlineZeroAndTheScreenElsewhere) {
    Frame frame;
    pc::compose_cursor(frame.screen(), 100, 50);
    expect_arrow_at(frame, 100, 50, "at (100, 50)");
}

TEST(Cursor, IsClippedAtEveryEdgeWithoutWrappingOrWritingOutside) {
    struct Case {
        int x, y;
    };
    const Case cases[] = {{319, 199}, {310, 190}, {315, 0}, {0, 195}, {-5, -7},     {-15, 100},
                          {100, -15}, {-16, 0},   {320, 0}, {0, 200}, {-3000, 3000}};
    for (const auto &c : cases) {
        Frame frame;
        pc::compose_cursor(frame.screen(), c.x, c.y);
        expect_arrow_at(frame, c.x, c.y,
                        "at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
    }
}

TEST(Cursor, HotSpotIsThePixelAtThePointer) {
    pc::CursorShape shape = pc::kDefaultCursor;
    shape.hot_x = 7;
    shape.hot_y = 3;
    Frame frame;
    pc::compose_cursor(frame.screen(), 100, 50, shape);
    expect_arrow_at(frame, 93, 47, "hot spot (7, 3) at (100, 50)");
}

TEST(Cursor, ScreenAndCursorBitsTogetherInvertThePixel) {
    // A shape whose only set bits in row 0 are both masks' leftmost: (pixel AND 1) XOR 0Fh.
    pc::CursorShape shape{};
    shape.screen_mask.fill(0xFFFF);
    shape.cursor_mask[0] = 0x8000;
    Frame frame;
    pc::compose_cursor(frame.screen(), 10, 10, shape);
    EXPECT_EQ(frame.at(10, 10), kUnder ^ 0x0F);
    EXPECT_EQ(frame.at(11, 10), kUnder);
}

} // namespace
