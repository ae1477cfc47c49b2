// Tests of the BIOS keyboard buffer and the DOS character reads over it.
#include "pc/keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using pc::Keyboard;
using pc::Keystroke;

// Empties the buffer, a pending scan code included. Dereferencing read_char() is valid because
// char_ready() has just said that a byte is there.
std::vector<int> drain(Keyboard &kb) {
    std::vector<int> bytes;
    while (kb.char_ready()) {
        bytes.push_back(*kb.read_char());
    }
    // The two ways of asking must agree: once char_ready() is false, read_char() has to be empty
    // too.
    EXPECT_FALSE(kb.read_char().has_value());
    return bytes;
}

TEST(Keyboard, DeliversBytesAsDosCharacterInputDoes) {
    struct Case {
        const char *what;
        std::vector<Keystroke> keys;
        std::vector<int> bytes;
    };
    // A keystroke is a scan code and a character. With character 0 it is read as two bytes, so
    // {0x4B, 0} gives 0 and then 0x4B. If the scan code is 0 as well, no second byte follows.
    const Case cases[] = {
        {"characters", {{0x1E, 'a'}, {0, 'B'}, {0x1C, 13}}, {'a', 'B', 13}},
        {"left arrow: 0 then scan", {{0x4B, 0}}, {0, 0x4B}},
        {"delete between characters", {{0, 'x'}, {0x53, 0}, {0, 'y'}}, {'x', 0, 0x53, 'y'}},
        {"lone 0", {{0, 0}, {0, 'z'}}, {0, 'z'}},
        {"character with scan is just the character", {{0x01, 27}}, {27}},
    };
    for (const auto &c : cases) {
        Keyboard kb;
        for (const auto &k : c.keys) {
            ASSERT_TRUE(kb.push(k));
        }
        EXPECT_EQ(drain(kb), c.bytes) << c.what;
        EXPECT_FALSE(kb.scan_pending()) << c.what;
    }
}

TEST(Keyboard, PendingScanCodeCountsAsWaiting) {
    Keyboard kb;
    kb.push({0x4B, 0});
    EXPECT_EQ(kb.waiting(), 1u);
    // This compares an optional: it passes only when a byte of value 0 was read, not when nothing
    // was.
    EXPECT_EQ(kb.read_char(), 0);
    // waiting() counts whole keystrokes, and this one has left the buffer although its second byte
    // is unread. Code that must not miss that byte has to ask char_ready().
    EXPECT_EQ(kb.waiting(), 0u);
    EXPECT_TRUE(kb.scan_pending());
    EXPECT_TRUE(kb.char_ready());
    kb.push({0, 'q'}); // a key typed in between does not overtake the scan code
    EXPECT_EQ(kb.read_char(), 0x4B);
    EXPECT_EQ(kb.read_char(), 'q');
}

TEST(Keyboard, HoldsFifteenKeystrokesAndDropsTheRest) {
    Keyboard kb;
    // Move the ring's start away from slot 0 first.
    for (int i = 0; i < 7; ++i) {
        kb.push({0, 'x'});
    }
    drain(kb);
    std::vector<int> typed;
    for (int i = 0; i < 15; ++i) {
        EXPECT_TRUE(kb.push({0, static_cast<uint8_t>('a' + i)})) << i;
        typed.push_back('a' + i);
    }
    EXPECT_FALSE(kb.push({0, '!'}));
    // An extended key needs a place like any other, and a refused key leaves the fifteen already
    // queued as they were.
    EXPECT_FALSE(kb.push({0x4B, 0}));
    EXPECT_EQ(kb.waiting(), 15u);
    EXPECT_EQ(drain(kb), typed);
    EXPECT_TRUE(kb.push({0, '!'})); // room again
}

TEST(Keyboard, Port60HoldsTheLastScanCodeAndInt09QueuesPresses) {
    struct Case {
        uint8_t latched;
        std::vector<int> bytes;
    };
    // Bit 7 marks a key's release: 0x9E is 0x1E with 0x80 added, so letting go of 'a' queues
    // nothing. Arrow and function keys queue character 0, read as 0 and then the scan code.
    const Case cases[] = {
        {0x1E, {'a'}},     {0x02, {'1'}}, {0x0B, {'0'}}, {0x1C, {13}},  {0x01, {27}},
        {0x0E, {8}},       {0x0F, {9}},   {0x39, {' '}}, {0x32, {'m'}}, {0x48, {0, 0x48}},
        {0x3B, {0, 0x3B}}, {0x9E, {}},    {0x80, {}},    {0xC8, {}},
    };
    for (const auto &c : cases) {
        Keyboard kb;
        kb.set_port60(c.latched);
        kb.process_port60();
        EXPECT_EQ(drain(kb), c.bytes) << std::hex << int{c.latched};
        EXPECT_EQ(kb.port60(), c.latched);
    }
    Keyboard kb;
    kb.push({0x2C, 'z'});
    // push() also sets the port, which is why processing it next queues a second 'z'.
    EXPECT_EQ(kb.port60(), 0x2C);
    kb.process_port60(); // a key still held is queued once more
    EXPECT_EQ(drain(kb), (std::vector<int>{'z', 'z'}));
}

TEST(Keyboard, ClearEmptiesEverythingButTheShiftFlags) {
    Keyboard kb;
    kb.set_shift_flags(0x03);
    kb.push({0x4B, 0});
    kb.push({0, 'a'});
    (void)kb.read_char();
    // At this point 0x4B is pending from the half-read key and 'a' is still queued, so clear() has
    // both kinds of input to drop.
    kb.clear();
    EXPECT_FALSE(kb.char_ready());
    EXPECT_EQ(kb.waiting(), 0u);
    EXPECT_EQ(kb.port60(), 0);
    EXPECT_EQ(kb.shift_flags(), 0x03);
}

} // namespace
