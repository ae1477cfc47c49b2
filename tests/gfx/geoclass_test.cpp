// Tests of the vector used to collect mouse motion and of the image button.
#include "geoclass/button.h"
#include "geoclass/geoclass.h"
#include "input/mouse.h"

#include "gfx_fixture.h"

namespace {

using gfxtest::Bytes;
using gfxtest::changed;
using gfxtest::fill_pattern;
using gfxtest::snapshot;

// Checks the 16-bit arithmetic of vectortype and the extent, hit test and drawing of buttontype.
// The vector tests flatten a vectortype into a Six, so one comparison covers both points and both
// differences, and a failure prints all six values. The button tests run on the machine that
// GfxTest has just powered on: they place the emulated mouse and ask pressed(), or compare screen
// snapshots around draw(). Their picture buffers hold a width byte, a height byte and then the
// pixels row by row.
struct Six {
    int x1, y1, x2, y2, dx, dy;
    bool operator==(const Six &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Six &s) {
    return os << s.x1 << ',' << s.y1 << ' ' << s.x2 << ',' << s.y2 << " d " << s.dx << ',' << s.dy;
}
Six six(const vectortype &v) {
    return {v.x1, v.y1, v.x2, v.y2, v.deltax, v.deltay};
}

TEST(Vector, StartsAtZeroAndInitSetsTheDifferences) {
    vectortype v;
    EXPECT_EQ(six(v), (Six{0, 0, 0, 0, 0, 0}));
    v.init(3, 4, 10, 1);
    EXPECT_EQ(six(v), (Six{3, 4, 10, 1, 7, -3}));
    // 32767 - (-32768) is 65535, which reads as -1 in 16 bits.
    v.init(-32768, 0, 32767, 0);
    EXPECT_EQ(v.deltax, -1) << "the difference wraps at 16 bits";
    v.init(0, 0, 0, 0);
    EXPECT_EQ(six(v), (Six{0, 0, 0, 0, 0, 0}));
}

TEST(Vector, AddingReadsOnlyTheOtherDifferences) {
    vectortype motion; // as mousediff: differences only, points left at 0
    motion.deltax = 5;
    motion.deltay = -2;
    vectortype sum;
    sum += motion;
    EXPECT_EQ(six(sum), (Six{0, 0, 5, -2, 5, -2}));
    sum += motion;
    EXPECT_EQ(six(sum), (Six{0, 0, 10, -4, 10, -4}));

    vectortype far;
    far.init(100, 200, 90, 210); // its points do not count, only its differences -10, 10
    vectortype v;
    v.init(1, 2, 3, 4);
    v += far;
    // The differences become 2 - 10 = -8 and 2 + 10 = 12, and the end is then start plus
    // difference: 1 - 8 = -7 and 2 + 12 = 14.
    EXPECT_EQ(six(v), (Six{1, 2, -7, 14, -8, 12}));

    vectortype big;
    big.init(0, 0, 32767, 0);
    vectortype one;
    one.deltax = 1;
    big += one;
    EXPECT_EQ(big.x2, -32768) << "the sum wraps at 16 bits";
    EXPECT_EQ(big.deltax, -32768);
}

TEST(Vector, ScalingByPointTwoDividesByFiveTruncatingTowardZero) {
    struct Case {
        int16_t dy, scaled;
    };
    const Case cases[] = {{4, 0}, {5, 1}, {9, 1}, {10, 2}, {-4, 0}, {-5, -1}, {-9, -1}};
    for (const auto &c : cases) {
        vectortype v;
        v.deltay = c.dy;
        v *= 0.2f;
        EXPECT_EQ(v.deltay, c.scaled) << c.dy;
    }
    // Covers each 16-bit value. The counter is an int because an int16_t could not pass 32767 to
    // end the loop.
    for (int value = -32768; value <= 32767; ++value) {
        vectortype v;
        v.deltax = static_cast<int16_t>(value);
        v *= 0.2f;
        ASSERT_EQ(v.deltax, value / 5) << value;
    }
}

TEST(Vector, ScalingKeepsTheStartAndMovesTheEnd) {
    vectortype v;
    v.init(2, 3, 2, 13);
    v *= 0.2f;
    EXPECT_EQ(six(v), (Six{2, 3, 2, 5, 0, 2}));
    v.init(-7, 1, 20, -9);
    v *= -1.5f;
    // The differences 27 and -10 become -40.5, cut to -40, and 15; the end follows from the start:
    // -7 - 40 = -47 and 1 + 15 = 16.
    EXPECT_EQ(six(v), (Six{-7, 1, -47, 16, -40, 15}));
    v.init(0, 0, 20000, -20000);
    v *= 4.0f; // beyond the 16-bit range: held at its ends
    // 20000 * 4 = 80000 is held at 32767, whereas += wraps.
    EXPECT_EQ(six(v), (Six{0, 0, 32767, -32768, 32767, -32768}));
}

class Button : public gfxtest::GfxTest {
  protected:
    void SetUp() override {
        GfxTest::SetUp();
        // Must follow the base SetUp, which powers the machine on, so that the mouse is set up on
        // the fresh machine.
        initmouse();
    }
};

void nothing() {}

int actions_run = 0;
void count_action() {
    ++actions_run;
}

TEST_F(Button, InitTakesTheExtentFromTheSizeBytesOnceAndTheActionIsTheOneGiven) {
    Bytes pic(2 + 8 * 9, 3);
    pic[0] = 8;
    pic[1] = 9;
    buttontype b;
    b.init(160, 20, pic.data(), count_action);
    // The edges are inclusive: 160 + 8 - 1 = 167 and 20 + 9 - 1 = 28.
    EXPECT_EQ(b.x2, 167);
    EXPECT_EQ(b.y2, 28);
    pic[0] = 2; // a later change of the size bytes does not move the edges
    pic[1] = 2;
    pc::machine().mouse().set_buttons(pc::kLeftButton);
    // Mouse x counts two units per pixel in this 320-wide mode, so x is doubled and y is not.
    pc::machine().mouse().move_to(2 * 167, 28);
    EXPECT_EQ(b.pressed(), 1) << "the far corner of the 8 x 9 picture";
    pc::machine().mouse().move_to(2 * 168, 28);
    EXPECT_EQ(b.pressed(), 0);
    actions_run = 0;
    ASSERT_NE(b.action, nullptr);
    b.action();
    EXPECT_EQ(actions_run, 1);
}

TEST_F(Button, PressedNeedsThePointerInsideAndAnyButtonDown) {
    Bytes pic(2 + 8 * 9, 3);
    pic[0] = 8;
    pic[1] = 9;
    buttontype b;
    b.init(160, 20, pic.data(), nothing);
    struct Case {
        int16_t x, y;
        uint8_t buttons, pressed;
    };
    // The first six cases step on and just off the edges; the last four vary the button mask, and
    // pressed() gives 1 for any non-zero mask, not the mask itself.
    const Case cases[] = {
        {160, 20, 1, 1}, {167, 28, 1, 1}, {168, 28, 1, 0}, {159, 20, 1, 0}, {160, 19, 1, 0},
        {163, 29, 1, 0}, {163, 24, 0, 0}, {163, 24, 2, 1}, {163, 24, 4, 1}, {163, 24, 3, 1},
    };
    for (const auto &c : cases) {
        pc::machine().mouse().move_to(static_cast<int16_t>(2 * c.x), c.y);
        pc::machine().mouse().set_buttons(c.buttons);
        EXPECT_EQ(b.pressed(), c.pressed) << c.x << ',' << c.y << " buttons " << int(c.buttons);
    }
}

TEST_F(Button, EmptyPictureGivesAButtonNeverPressedThatDrawsNothing) {
    Bytes pic = {0, 0};
    buttontype b;
    b.init(50, 60, pic.data(), nothing);
    // With width 0 the end is 50 + 0 - 1 = 49, before the start, so no pointer position lies
    // between them.
    EXPECT_EQ(b.x2, 49);
    EXPECT_EQ(b.y2, 59);
    pc::machine().mouse().move_to(100, 60);
    pc::machine().mouse().set_buttons(1);
    EXPECT_EQ(b.pressed(), 0);
    fill_pattern();
    const Bytes before = snapshot();
    b.draw();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Button, DrawPutsEveryPixelClippedAndReadsThePixelsThen) {
    Bytes pic = {3, 2, 0, 1, 2, 3, 4, 5};
    buttontype b;
    b.init(318, 198, pic.data(), nothing);
    pic[2 + 1] = 9; // the pixels are read when drawing, not by init
    fill_pattern();
    const Bytes before = snapshot();
    b.draw();
    EXPECT_EQ(gfxtest::at(318, 198), 0) << "0 is copied too";
    EXPECT_EQ(gfxtest::at(319, 198), 9);
    EXPECT_EQ(gfxtest::at(318, 199), 3);
    EXPECT_EQ(gfxtest::at(319, 199), 4);
    // The third column falls at x = 320. Without clipping, its upper pixel would land at the start
    // of row 199 and raise the count.
    EXPECT_EQ(changed(before, snapshot()).size(), 4u);
}

} // namespace
