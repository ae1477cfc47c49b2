// Tests of the services' register conventions: INT 10h, 16h, 21h, 33h, 09h and the ports.
#include "pc/machine.h"
#include "pc/services.h"
#include "recording_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using test::call;
using test::MachineTest;
using test::RecordingHost;

// Calls the services as a DOS program would, by interrupt number and registers or by port, and
// checks the answer in the returned registers, in the machine's devices, or in both. Each test
// gets the one global machine freshly powered on, with a recording host attached that counts
// polls, waits and mode sets. Some tests put input straight into a device, such as the mouse or
// the keyboard, and then read it back through the service. Port and heap functions are called
// directly, without registers.
class Services : public MachineTest {
  protected:
    // The base set-up has to run first: it detaches whatever host the machine has, so a host
    // attached before it would be lost.
    void SetUp() override {
        MachineTest::SetUp();
        host_.idle_action = [](pc::Machine &) {}; // never end a test's polling
        m().attach(&host_);
    }
    // The base TearDown detaches it before the fixture is destroyed, so the machine is not left
    // pointing at a dead host.
    RecordingHost host_;
};

TEST_F(Services, VideoModesThroughInt10) {
    struct Case {
        uint8_t mode;
        uint16_t ax; // what function 0Fh answers
    };
    // Function 0Fh answers the text columns in AH and the mode byte in AL: 28h is 40 columns and
    // 50h is 80. Bit 7 of the mode stays in the answer, so 93h gives 2893h.
    const Case cases[] = {{0x13, 0x2813}, {0x93, 0x2893}, {0x03, 0x5003}};
    for (const auto &c : cases) {
        const int sets = host_.mode_sets;
        call(0x10, c.mode);
        EXPECT_EQ(host_.mode_sets, sets + 1);
        // BX goes in as 1234h to show that only BH is replaced by the page; BL keeps its 34h.
        const REGS r = call(0x10, 0x0F00, 0x1234);
        EXPECT_EQ(r.ax, c.ax) << std::hex << int{c.mode};
        EXPECT_EQ(r.bx, 0x0034); // page 0 in BH
    }
}

TEST_F(Services, TheResidentPaletteIsInTheRegistersWhenTheHostHearsOfMode13h) {
    // Two entries and a stray byte; 0x41 is kept as the DAC keeps it, in 6 bits.
    const uint8_t colours[] = {1, 2, 3, 0x41, 62, 63, 9};
    m().resident_palette().set(colours);
    std::vector<uint8_t> seen;
    // Copies the registers inside the callback, so the test sees what the host sees at that moment
    // and not what is loaded afterwards. It does not call the base version, so its mode_sets stays
    // 0.
    struct Watcher : RecordingHost {
        std::vector<uint8_t> *seen = nullptr;
        void on_mode_set(pc::Machine &machine) override {
            const auto registers = machine.dac().registers();
            seen->assign(registers.begin(), registers.end());
        }
    } watcher;
    watcher.seen = &seen;
    m().attach(&watcher);
    call(0x10, 0x13);
    ASSERT_EQ(seen.size(), 768u);
    EXPECT_EQ(std::vector<uint8_t>(seen.begin(), seen.begin() + 6),
              (std::vector<uint8_t>{1, 2, 3, 1, 62, 63}));
    // The two whole entries cover six bytes. The seventh, 9, is no full entry and must not reach
    // register 2.
    EXPECT_TRUE(std::equal(seen.begin() + 6, seen.end(), pc::kVgaDefaultPalette.begin() + 6))
        << "the other registers keep the standard set";

    // A text mode loads its own set alone; each new switch to mode 13h loads the colours again.
    call(0x10, 0x03);
    EXPECT_EQ(seen[0], 0);
    // Overwrites red of entry 0 so that finding 1 there after the next mode set proves a fresh
    // load.
    m().dac().set_register(0, 30, 30, 30);
    call(0x10, 0x13);
    EXPECT_EQ(seen[0], 1);
    m().resident_palette().clear();
    call(0x10, 0x13);
    EXPECT_TRUE(std::equal(seen.begin(), seen.end(), pc::kVgaDefaultPalette.begin()));
}

TEST_F(Services, TextCursorAndOneColourRegister) {
    // DH holds the row and DL the column, so 0C22h is row 0Ch, column 22h.
    call(0x10, 0x0200, 0, 0, 0x0C22);
    EXPECT_EQ(m().video().cursor_row(), 0x0C);
    EXPECT_EQ(m().video().cursor_column(), 0x22);

    call(0x10, 0x1010, 5, 0x4142, 0xFF00); // green 41h, blue 42h, red FFh
    const auto regs = m().dac().registers();
    // Register 5 starts at byte 3 * 5 = 15, in the order red, green, blue. Only the low six bits
    // are kept: FFh gives 63, 41h gives 1 and 42h gives 2.
    EXPECT_EQ(regs[15], 63);
    EXPECT_EQ(regs[16], 1);
    EXPECT_EQ(regs[17], 2);
}

TEST_F(Services, DacPortsAndUnknownPorts) {
    // The index is written once; each three data bytes then advance to the next register, so 768
    // bytes fill all 256.
    outportb(0x3C8, 0);
    for (int n = 0; n < 768; ++n) {
        outportb(0x3C9, static_cast<uint8_t>(n));
    }
    EXPECT_EQ(m().dac().registers()[767], 767 % 256 % 64);
    // Register 200 starts at byte 600 of the run. That byte was written as 88 and kept as 24, and
    // the next one is 25.
    outportb(0x3C7, 200);
    EXPECT_EQ(inportb(0x3C9), (600 % 256) & 63);
    EXPECT_EQ(inportb(0x3C9), (601 % 256) & 63);
    EXPECT_EQ(inportb(0x3C7), 3);
    EXPECT_EQ(inportb(0x3C8), 0);
    EXPECT_EQ(inportb(0x61), 0xFF);
    EXPECT_EQ(inportb(0x40), 0xFF);
}

TEST_F(Services, MouseResetAndPositionInDriverUnits) {
    REGS r = call(0x33, 0);
    EXPECT_EQ(r.ax, 0xFFFF);
    // Here BX is the number of buttons; after function 3 below it is a mask, where left and right
    // held together also make 3.
    EXPECT_EQ(r.bx, 3);

    m().mouse().set_buttons(pc::kLeftButton | pc::kRightButton);
    r = call(0x33, 3);
    EXPECT_EQ(r.cx, 320);
    EXPECT_EQ(r.dx, 100);
    EXPECT_EQ(r.bx, 3);

    call(0x33, 4, 0, 638, 199);
    r = call(0x33, 3);
    EXPECT_EQ(r.cx, 638);
    EXPECT_EQ(r.dx, 199);

    // The registers are read as signed: FFF0h is -16 and FFFFh is -1.
    call(0x33, 4, 0, 0xFFF0, 0xFFFF); // negative positions clamp to the range
    r = call(0x33, 3);
    EXPECT_EQ(r.cx, 0);
    EXPECT_EQ(r.dx, 0);
}

TEST_F(Services, MouseRangesVisibilityAndDisable) {
    call(0x33, 0);
    // Both ranges are passed with the larger end in CX, so this also checks that the order does
    // not matter.
    call(0x33, 7, 0, 600, 40);
    call(0x33, 8, 0, 150, 50);
    EXPECT_EQ(m().mouse().min_x(), 40);
    EXPECT_EQ(m().mouse().max_x(), 600);
    EXPECT_EQ(m().mouse().min_y(), 50);
    EXPECT_EQ(m().mouse().max_y(), 150);

    // The reset leaves -1; two hides make -3 and one show -2. Of the three shows that follow, the
    // last finds the count already at 0 and leaves it there.
    call(0x33, 2);
    call(0x33, 2);
    call(0x33, 1);
    EXPECT_EQ(m().mouse().visibility(), -2);
    call(0x33, 1);
    call(0x33, 1);
    call(0x33, 1);
    EXPECT_EQ(m().mouse().visibility(), 0);

    EXPECT_EQ(call(0x33, 0x1F).ax, 0x1F);
    EXPECT_FALSE(m().mouse().enabled());
}

TEST_F(Services, MotionCountsComeSignedInCxDxAndReadClears) {
    call(0x33, 0);
    m().mouse().move_mickeys(-3, -5);
    REGS r = call(0x33, 0x0B);
    // Two's complement in 16 bits: -3 is FFFDh and -5 is FFFBh.
    EXPECT_EQ(r.cx, 0xFFFD);
    EXPECT_EQ(r.dx, 0xFFFB);
    r = call(0x33, 0x0B);
    EXPECT_EQ(r.cx, 0);
    EXPECT_EQ(r.dx, 0);
    m().mouse().move_to(330, 110);
    r = call(0x33, 0x0B);
    // -3 mickeys left the pointer at x 317; -5 at row 98 (half a row still owed), so the move
    // to (330, 110) counts 13 across and 12 rows down.
    EXPECT_EQ(r.cx, 13);
    EXPECT_EQ(r.dx, 24);
}

// Each service that reads input must reach the host's on_poll exactly once a call. Services that
// set something or answer about the screen must not reach it at all.
TEST_F(Services, InputServicesArePolls) {
    struct Case {
        const char *what;
        void (*call)();
    };
    const Case cases[] = {
        {"mouse position", [] { call(0x33, 3); }},
        {"motion counters", [] { call(0x33, 0x0B); }},
        {"keyboard status", [] { call(0x21, 0x0B00); }},
        {"shift flags", [] { call(0x16, 0x0200); }},
        {"port 60h", [] { (void)inportb(0x60); }},
    };
    for (const auto &c : cases) {
        const int before = host_.polls;
        c.call();
        EXPECT_EQ(host_.polls, before + 1) << c.what;
    }
    const int before = host_.polls;
    call(0x33, 1);
    call(0x33, 4, 0, 10, 10);
    call(0x10, 0x0F00);
    EXPECT_EQ(host_.polls, before);
}

TEST_F(Services, CharacterInputWaitsAndDeliversExtendedKeysInTwoBytes) {
    // Queues a key only when the program waits, so the number of idles tells which reads had to
    // wait. The second field, 0, is delivered first and the scan code 4Bh after it.
    host_.idle_action = [](pc::Machine &mm) { mm.keyboard().push({0x4B, 0}); };
    REGS r = call(0x21, 0x0800);
    EXPECT_EQ(r.ax & 0xFF, 0);
    EXPECT_EQ(host_.idles, 1);
    r = call(0x21, 0x0B00);
    EXPECT_EQ(r.ax & 0xFF, 0xFF); // the scan code waits
    r = call(0x21, 0x0B00);
    EXPECT_EQ(r.ax & 0xFF, 0xFF); // and the status call took nothing
    r = call(0x21, 0x0800);
    EXPECT_EQ(r.ax & 0xFF, 0x4B);
    EXPECT_EQ(host_.idles, 1); // the second byte did not wait
    r = call(0x21, 0x0B00);
    EXPECT_EQ(r.ax & 0xFF, 0x00);
}

TEST_F(Services, CharacterOutputGoesToTheConsole) {
    call(0x21, 0x0200, 0, 0, 'H');
    call(0x21, 0x0200, 0, 0, 'i');
    EXPECT_EQ(m().console(), "Hi");
}

TEST_F(Services, KeyboardBiosServices) {
    m().keyboard().set_shift_flags(0x83);
    EXPECT_EQ(call(0x16, 0x0200).ax & 0xFF, 0x83);
    // BH carries the delay and BL the rate, so 0201h is delay 2 and rate 1.
    call(0x16, 0x0305, 0x0201);
    EXPECT_EQ(m().keyboard().typematic_rate(), 1);
    EXPECT_EQ(m().keyboard().typematic_delay(), 2);

    // 9Eh is the scan code 1Eh with bit 7 set, which marks a release. INT 09h takes its byte from
    // port 60h, so the port must be set before the call.
    m().keyboard().set_port60(0x9E); // a release: nothing queued
    call(0x09, 0);
    EXPECT_EQ(call(0x21, 0x0B00).ax & 0xFF, 0);
    EXPECT_EQ(inportb(0x60), 0x9E);
    m().keyboard().set_port60(0x1E);
    call(0x09, 0);
    EXPECT_EQ(call(0x21, 0x0800).ax & 0xFF, 'a');
}

TEST_F(Services, TimerPortsAndTickWord) {
    // Interrupts stay off over the command and both divisor bytes, so nothing can write to the
    // timer in between. The low byte A9h and then the high byte 04h make 04A9h = 1193.
    disable_interrupts();
    outportb(0x43, 0x34);
    outportb(0x40, 0xA9);
    outportb(0x40, 0x04);
    enable_interrupts();
    EXPECT_EQ(m().timer().divisor(), 1193);
    m().timer().advance_us(70'000'000); // 70010 ticks: the word shows the low 16 bits
    EXPECT_EQ(m().timer().ticks(), 70010u);
    // 70010 - 65536 = 4474, the count after one wrap of the 16-bit word.
    EXPECT_EQ(bios_tick_word(), 70010 - 65536);
}

TEST_F(Services, DisplayMemoryIsTheMachinesFrameBuffer) {
    EXPECT_EQ(display_memory(), m().video().memory());
    call(0x10, 0x13);
    EXPECT_EQ(display_memory(), m().video().memory()); // the address survives mode sets
}

TEST_F(Services, HeapCallsCountAndFail) {
    char *copy = mem_strdup("palette");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "palette");
    EXPECT_EQ(m().heap().live_blocks(), 1u);
    // The count starts at this call: 1 fails the very next request, and 2, further down, lets one
    // through and fails the second.
    m().heap().fail_nth(1);
    EXPECT_EQ(mem_strdup("x"), nullptr);
    EXPECT_EQ(m().heap().live_blocks(), 1u);
    m().heap().fail_nth(2);
    void *a = mem_alloc(3);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(mem_alloc(3), nullptr);
    mem_free(a);
    mem_free(copy);
    mem_free(nullptr);
    EXPECT_EQ(m().heap().live_blocks(), 0u);
    // Failed requests count too: two string copies and two allocations, of which two failed.
    EXPECT_EQ(m().heap().allocations(), 4u);
}

} // namespace
