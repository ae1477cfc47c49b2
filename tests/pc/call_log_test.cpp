// Tests of the call log: every service the program calls, in order, with its arguments and
// results, and the screen writes between the calls; nothing while it is off.
#include "pc/call_log.h"
#include "pc/machine.h"
#include "pc/services.h"
#include "recording_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using test::call;
using test::MachineTest;

// Calls the machine's services and ports as a program would and compares the call log with the
// expected lines. The fixture attaches a host to the machine; start() switches the log on with the
// current pixels, so whatever was drawn before is not reported, and lines() reads the entries
// back. Calls and port writes add entries directly, while a screen write is noticed only at the
// next call or when the list is read.
class CallLog : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        host_.idle_action = [](pc::Machine &) {}; // never end a test's polling
        m().attach(&host_);
    }
    void start() { m().call_log().start(m().video().pixels()); }
    Lines lines() { return m().call_log().lines(); }
    test::RecordingHost host_;
};

TEST_F(CallLog, EachServiceIsOneEntryWithItsArgumentsAndResultsInOrder) {
    struct Case {
        const char *what;
        // A plain function pointer: the lambdas capture nothing, so they reach the machine through
        // free functions and not through the fixture.
        void (*calls)();
        Lines want;
    };
    const Case cases[] = {
        {"mode set and got",
         [] {
             // The high byte of the second argument is the function and the low byte its
             // parameter: 0x0013 sets mode 13h, logged in decimal as 19.
             call(0x10, 0x0013);
             call(0x10, 0x0F00);
         },
         {"set mode 19", "get mode -> 19"}},
        {"the mouse driver",
         [] {
             call(0x33, 0x0000);
             call(0x33, 0x0001);
             call(0x33, 0x0002);
             call(0x33, 0x0004, 0, 100, 50);
             call(0x33, 0x0003);
             // The limits are logged as the program passed them, 639 before 10, with no sorting.
             call(0x33, 0x0007, 0, 639, 10);
             // 0xFFFF appears as -1, a signed 16-bit value, while the result of the reset above is
             // logged unsigned, as 65535.
             call(0x33, 0x0008, 0, 0xFFFF, 199);
             call(0x33, 0x000B);
             call(0x33, 0x001F);
         },
         {"mouse reset -> 65535 3", "mouse show", "mouse hide", "mouse set position 100 50",
          "mouse status -> 100 50 0", "mouse x range 639 10", "mouse y range -1 199",
          "mouse motion -> 0 0", "mouse disable -> 31"}},
        {"keyboard status and character input",
         [] {
             pc::machine().keyboard().push({0x1C, 13});
             // With a key waiting the status is 255; the character input takes the key, so the
             // second status is 0.
             call(0x21, 0x0B00);
             call(0x21, 0x0800);
             call(0x21, 0x0B00);
         },
         {"key status -> 255", "char input -> 13", "key status -> 0"}},
        {"the DAC's ports, one entry a byte",
         [] {
             outportb(0x3C8, 5);
             outportb(0x3C9, 63);
             // The log shows the byte as sent, 64, though the DAC keeps only its low six bits.
             outportb(0x3C9, 64);
             outportb(0x3C7, 5);
             (void)inportb(0x3C9); // reads are no entries
         },
         {"out 3C8h 5", "out 3C9h 63", "out 3C9h 64", "out 3C7h 5"}},
    };
    for (const auto &c : cases) {
        // Each case begins from a machine just powered on and an empty list, so no key, mode or
        // line carries over.
        m().power_on();
        start();
        c.calls();
        EXPECT_EQ(lines(), c.want) << c.what;
    }
}

TEST_F(CallLog, AWriteToDisplayMemoryShowsBetweenTheCallsAroundIt) {
    call(0x10, 0x0013);
    start();
    // Both writes after this call fall into one gap and make one entry. Nothing is written between
    // the two "mouse show" calls, so nothing stands between them.
    call(0x33, 0x0002);
    display_memory()[100] = 7;
    display_memory()[200] = 7; // one entry for everything written between two calls
    call(0x33, 0x0001);
    call(0x33, 0x0001);
    display_memory()[100] = 0; // written last, seen when the list is read
    EXPECT_EQ(lines(), (Lines{"mouse hide", "screen written", "mouse show", "mouse show",
                              "screen written"}));
}

TEST_F(CallLog, AModeSetClearsTheScreenWithoutAWriteOfTheProgram) {
    call(0x10, 0x0013);
    // A pixel that is not 0 makes the mode set really change the screen; the clearing must still
    // not count as a write.
    display_memory()[5] = 9;
    start();
    call(0x10, 0x0013);
    call(0x10, 0x0003);
    EXPECT_EQ(lines(), (Lines{"set mode 19", "set mode 3"}));
}

TEST_F(CallLog, OffUntilStartedAndAfterStopAndPowerOnEmptiesIt) {
    call(0x33, 0x0002);
    EXPECT_TRUE(lines().empty()) << "off at power-on";
    start();
    call(0x33, 0x0001);
    m().call_log().stop();
    call(0x33, 0x0002);
    // A port write after the stop must leave no line either, just as the mouse call before it.
    outportb(0x3C8, 0);
    EXPECT_EQ(lines(), (Lines{"mouse show"})) << "what came after the stop is not there";
    start();
    EXPECT_TRUE(lines().empty()) << "a start begins a fresh list";
    call(0x33, 0x0001);
    // Power-on does two things here that stop() does not do together: it switches the log off and
    // discards its lines.
    m().power_on();
    EXPECT_FALSE(m().call_log().on());
    EXPECT_TRUE(lines().empty());
}

TEST_F(CallLog, TheDiskReportsItsOpensAndCloses) {
    start();
    // The log's own functions are called directly, so no file is needed; the last argument is the
    // outcome, logged as 1 or 0.
    m().call_log().disk_open("PAL.BIN", "rb", true);
    m().call_log().disk_open("NONE.BIN", "rb", false);
    m().call_log().disk_close("PAL.BIN", true);
    EXPECT_EQ(lines(),
              (Lines{"open PAL.BIN rb -> 1", "open NONE.BIN rb -> 0", "close PAL.BIN -> 1"}));
}

} // namespace
