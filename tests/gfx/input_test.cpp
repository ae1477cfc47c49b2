// Tests of the mouse and keyboard services: the driver's half-pixel x, visibility counting,
// motion counts, the DOS key codes, and the timer, typematic and cursor settings.
#include "input/keyboard.h"
#include "input/mouse.h"

#include "gfx_fixture.h"
#include "support/step_host.h"

namespace {

class Mouse : public gfxtest::GfxTest {
  protected:
    // The base set-up runs first, then the mouse is reset, so each test starts from a reset driver
    // with the cursor hidden.
    void SetUp() override {
        GfxTest::SetUp();
        initmouse();
    }
    pc::MouseDriver &driver() { return pc::machine().mouse(); }
};

TEST_F(Mouse, ReadsHalveTheDriverXAndPassY) {
    struct Case {
        int16_t driver_x, driver_y;
        int16_t x, y;
    };
    // The screen x is the driver's x shifted right by one: 639 and 638 both give 319, and 321
    // gives 160. The y value is not scaled.
    const Case cases[] = {
        {639, 199, 319, 199}, {638, 0, 319, 0}, {1, 5, 0, 5}, {0, 0, 0, 0}, {321, 100, 160, 100},
    };
    for (const auto &c : cases) {
        driver().move_to(c.driver_x, c.driver_y);
        EXPECT_EQ(mousex(), c.x) << "driver x " << c.driver_x;
        EXPECT_EQ(mousey(), c.y) << "driver y " << c.driver_y;
    }
    // The lower limit is moved below zero so that the driver accepts a negative x. The assertion
    // makes sure -3 was not clamped; the shift then gives -2, where a division would give -1.
    setmouselimits(-10, 0, 319, 199);
    driver().move_to(-3, 0);
    ASSERT_EQ(driver().x(), -3);
    EXPECT_EQ(mousex(), -2) << "an arithmetic shift rounds down";
}

// Only x is doubled, for positions and limits alike: limits of 10 to 100 become 20 to 200, while y
// stays 20 to 150.
TEST_F(Mouse, WritesDoubleTheScreenX) {
    setmousepos(319, 199);
    EXPECT_EQ(driver().x(), 638);
    EXPECT_EQ(driver().y(), 199);
    setmousepos(0, 7);
    EXPECT_EQ(driver().x(), 0);
    EXPECT_EQ(driver().y(), 7);
    setmouselimits(10, 20, 100, 150);
    EXPECT_EQ(driver().min_x(), 20);
    EXPECT_EQ(driver().max_x(), 200);
    EXPECT_EQ(driver().min_y(), 20);
    EXPECT_EQ(driver().max_y(), 150);
}

TEST_F(Mouse, ShowAndHideAreCountedByTheDriver) {
    struct Case {
        std::vector<int16_t> calls; // showmouse arguments, after the reset
        bool visible;
    };
    // The counter starts at -1 and the cursor shows at 0. The calls 1, 0, 0, 1 take it through 0,
    // -1, -2 and back to -1, still hidden, and one more show brings it to 0. Any argument but zero
    // counts as a show, -1 included.
    const Case cases[] = {
        {{}, false},
        {{1}, true},
        {{5}, true},
        {{-1}, true},
        {{1, 0}, false},
        {{1, 0, 0, 1}, false},
        {{1, 0, 0, 1, 1}, true},
        {{1, 1, 1, 0}, false}, // shows do not pile up above visible
    };
    for (const auto &c : cases) {
        // Hides add up in the driver, so without this reset the count from one case would carry
        // into the next.
        initmouse();
        std::string label;
        for (int16_t onoff : c.calls) {
            showmouse(onoff);
            label += std::to_string(onoff) + ' ';
        }
        EXPECT_EQ(driver().visible(), c.visible) << label;
    }
}

TEST_F(Mouse, ButtonsComeUnmasked) {
    // Values 4 and 7 show that bits above the first two come through as well.
    for (uint8_t bits : {0, 1, 2, 3, 4, 7}) {
        driver().set_buttons(bits);
        EXPECT_EQ(buttonpressed(), bits) << int(bits);
    }
}

TEST_F(Mouse, ReadmousediffStoresOnlyTheDifferences) {
    // This first read throws away motion counted before the test, so the next one reports just the
    // -7, -3 moved here.
    readmousediff();
    driver().move_mickeys(-7, -3);
    readmousediff();
    EXPECT_EQ(mousediff.deltax, -7);
    EXPECT_EQ(mousediff.deltay, -3);
    EXPECT_EQ(mousediff.x1, 0);
    EXPECT_EQ(mousediff.y1, 0);
    EXPECT_EQ(mousediff.x2, 0);
    EXPECT_EQ(mousediff.y2, 0);
    driver().move_mickeys(40, 12);
    readmousediff();
    // The read before took 40, 12 and cleared the counts; with no motion since, this one must
    // store zeros over them.
    readmousediff();
    EXPECT_EQ(mousediff.deltax, 0) << "the counts were cleared by the first read";
    EXPECT_EQ(mousediff.deltay, 0);
}

TEST_F(Mouse, ResetAndDisable) {
    setmousepos(10, 10);
    showmouse(1);
    initmouse();
    // This is the driver's own x, twice the screen's: 320 stands for screen column 160. The
    // position set above was 20 in these units.
    EXPECT_EQ(driver().x(), 320);
    EXPECT_FALSE(driver().visible());
    EXPECT_EQ(turnoffmouse(), 0x1F);
    EXPECT_FALSE(driver().enabled());
}

class Keyboard : public gfxtest::GfxTest {
  protected:
    pc::Keyboard &keys() { return pc::machine().keyboard(); }
};

TEST_F(Keyboard, GetchGivesAnExtendedKeyAsZeroThenItsScanCode) {
    // A key is pushed as scan code, then character. A character of 0 makes getch return 0 and keep
    // the scan code for the next call, so these two keys take three reads.
    keys().push({0x4B, 0});  // left arrow
    keys().push({0x1C, 13}); // Enter
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 0x4B);
    EXPECT_EQ(getch(), 13);
    EXPECT_EQ(kbhit(), 0);
}

TEST_F(Keyboard, KbhitAnswersOneWithoutTakingTheKey) {
    EXPECT_EQ(kbhit(), 0);
    keys().push({0x1E, 'a'});
    EXPECT_EQ(kbhit(), 1);
    EXPECT_EQ(kbhit(), 1);
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(kbhit(), 0);
}

TEST_F(Keyboard, GetchWaitsForAKey) {
    // Idling is switched on so that the host can step in while getch waits. The queue starts empty
    // and the key arrives from the host, so at least one idle proves that getch waited.
    pc::machine().idle().set_enabled(true);
    test::StepHost host;
    host.key('x');
    uint8_t got = 0;
    EXPECT_TRUE(host.run([&] { got = getch(); }));
    EXPECT_EQ(got, 'x');
    EXPECT_GE(host.idles(), 1);
}

TEST_F(Keyboard, ReadkbdRequeuesTheLatchedScanCodeOnlyWhenNoKeyWaits) {
    struct Case {
        uint8_t port60;
        bool key_waiting;
        uint8_t result;
        bool more_after;
    };
    // 9Eh is 1Eh with the top bit set, the release of the same key. In the last row Enter is
    // waiting, so 1Eh must not be queued behind it: kbhit has to answer 0 after the read.
    const Case cases[] = {
        {0x9E, false, 0, false},   // the last code was a release: nothing
        {0x1E, false, 'a', false}, // a key still down is queued once more
        {0x1E, true, 13, false},   // a waiting key is read instead
    };
    for (const auto &c : cases) {
        // Keys left by an earlier case would count as waiting and change which path readkbd takes.
        keys().clear();
        if (c.key_waiting) {
            keys().push({0x1C, 13});
        }
        keys().set_port60(c.port60);
        EXPECT_EQ(readkbd(), c.result) << std::hex << int(c.port60);
        EXPECT_EQ(kbhit(), c.more_after ? 1 : 0) << std::hex << int(c.port60);
    }
}

TEST_F(Keyboard, ShiftFlagsAndScanCodeAreSignedBytes) {
    // Bytes of 80h and up come back negative: 83h is 131 - 256 = -125, and 9Eh is 158 - 256 = -98.
    keys().set_shift_flags(0x83);
    EXPECT_EQ(blackcharstatus(), -125);
    keys().set_port60(0x9E);
    EXPECT_EQ(kbscan(), -98);
    keys().set_port60(0x1E);
    EXPECT_EQ(kbscan(), 0x1E);
}

TEST_F(Keyboard, KeyboardRateKeepsRateModulo32AndDelayModulo4) {
    struct Case {
        uint8_t rate, delay, sent_rate, sent_delay;
    };
    // 33 leaves 1 modulo 32 and 6 leaves 2 modulo 4; too large a value wraps round and is not held
    // at the maximum.
    const Case cases[] = {{33, 6, 1, 2}, {31, 3, 31, 3}, {32, 4, 0, 0}, {255, 255, 31, 3}};
    for (const auto &c : cases) {
        set_keyboard_rate(c.rate, c.delay);
        EXPECT_EQ(keys().typematic_rate(), c.sent_rate) << int(c.rate) << ',' << int(c.delay);
        EXPECT_EQ(keys().typematic_delay(), c.sent_delay) << int(c.rate) << ',' << int(c.delay);
    }
}

class Services : public gfxtest::GfxTest {};

TEST_F(Services, CountRateProgramsTheTimerWithAtLeastNineteenTicks) {
    struct Case {
        int16_t rate;
        uint16_t divisor;
    };
    // The divisor is 1193180 / rate, rounded down: 1000 gives 1193. Rates below 19, negative ones
    // included, count as 19, giving 62798; a rate of 18 would need 66287, which does not fit the
    // 16-bit divisor.
    const Case cases[] = {{0, 62798},   {-5, 62798}, {18, 62798},    {19, 62798},
                          {1000, 1193}, {32767, 36}, {-32768, 62798}};
    for (const auto &c : cases) {
        set_count_rate(c.rate);
        EXPECT_EQ(pc::machine().timer().divisor(), c.divisor) << c.rate;
        EXPECT_EQ(pc::machine().timer().command(), 0x34) << c.rate;
    }
}

TEST_F(Services, CounterIsTheLowWordOfTheTickCount) {
    set_count_rate(1000);
    pc::machine().timer().advance_us(70'000'000); // 70 s at 1193180 / 1193 Hz
    const uint32_t ticks = pc::machine().timer().ticks();
    // About 70010 ticks have passed, so the low word has wrapped once, to about 4474. Without the
    // wrap the comparison would not show that the high word is dropped.
    ASSERT_GT(ticks, 65535u);
    EXPECT_EQ(counter(), ticks & 0xFFFF);
}

TEST_F(Services, CharacterOutputAndTextCursor) {
    drawchar('H');
    // Code 7 must reach the console as a plain byte, like a letter.
    drawchar(7);
    EXPECT_EQ(pc::machine().console(), std::string("H\x07"));
    // The column comes first, then the row.
    locate(5, 7);
    EXPECT_EQ(pc::machine().video().cursor_column(), 5);
    EXPECT_EQ(pc::machine().video().cursor_row(), 7);
}

TEST_F(Services, SgnGivesTheSign) {
    struct Case {
        int16_t val;
        int8_t sign;
    };
    const Case cases[] = {{-32768, -1}, {-1, -1}, {0, 0}, {1, 1}, {32767, 1}};
    for (const auto &c : cases) {
        EXPECT_EQ(sgn(c.val), c.sign) << c.val;
    }
}

} // namespace
