// Tests of the keys as DOS would deliver them, from SDL's keyboard events.
#include "host/sdl/keymap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sdl_host::cp437_text;
using sdl_host::keystroke_for;
using sdl_host::suppresses_text;

// The tests feed hand-made SDL key events and UTF-8 text to the keymap functions and compare the
// results with fixed tables. A key press takes one of two routes. keystroke_for either returns a
// scan code and character for it, or returns nothing and leaves the key to SDL's text input, whose
// UTF-8 cp437_text turns into bytes. suppresses_text tells when the text of a key must be dropped,
// and the shift flags are checked on their own. This helper zeroes the fields a test does not
// name.
SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
    SDL_Keysym key{};
    key.scancode = scancode;
    key.sym = sym;
    key.mod = mod;
    return key;
}

TEST(Cp437Text, MapsWhatCodePage437HasAndDropsTheRest) {
    struct Case {
        std::string utf8;
        std::vector<uint8_t> bytes;
    };
    // Some literals are split because a hex escape takes in every hex digit after it: "\xAC"
    // followed directly by b would be read as one number too large for a char. "\xA9z" needs no
    // split, since z is no hex digit.
    const Case cases[] = {
        {"a", {'a'}},
        {" ~", {' ', '~'}},
        {"\xC3\xA9", {0x82}},     // é
        {"\xE2\x96\x91", {0xB0}}, // ░, a three-byte character
        {"\xE2\x82\xAC", {}},     // € is not in code page 437
        {"a\xC3\xA9\xE2\x82\xAC"
         "b",
         {'a', 0x82, 'b'}},
        {"\xC3\x87\xC2\xA0", {0x80, 0xFF}}, // the first and the last of the upper half
        {"\xF0\x9F\x98\x80", {}},           // four bytes, outside the BMP
        {"\t\x7F", {}},                     // control characters are no text
        {"\xC3"
         "a",
         {'a'}},          // a cut-off sequence does not swallow what follows
        {"\xA9z", {'z'}}, // nor does a stray continuation byte
    };
    for (const auto &c : cases) {
        EXPECT_EQ(cp437_text(c.utf8), c.bytes) << '"' << c.utf8 << '"';
    }
}

// A character of 0 marks a key known by its scan code alone. Ctrl with a letter gives the letter's
// place in the alphabet, so A is 1 and Z is 26, with or without Shift.
TEST(KeystrokeFor, GivesControlCodesAndExtendedKeysAsDosDelivers) {
    struct Case {
        const char *what;
        SDL_Keysym key;
        uint8_t scan, character;
    };
    // Modifiers may change the scan code too: Left is 0x4B alone and with Shift, but 0x73 with
    // Ctrl. F1 to F10 run on from 0x3B, so F10 is 0x3B + 9 = 0x44, while F11 starts anew at 0x85.
    // With Num Lock off, keypad 4 and the keypad point give the codes of Left and Del.
    const Case cases[] = {
        {"Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), 0x1C, 13},
        {"keypad Enter", keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), 0x1C, 13},
        {"Esc", keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), 0x01, 27},
        {"Backspace", keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), 0x0E, 8},
        {"Tab", keysym(SDL_SCANCODE_TAB, SDLK_TAB), 0x0F, 9},
        {"Shift+Tab", keysym(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT), 0x0F, 0},
        {"Ctrl+A", keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), 0x1E, 1},
        {"Ctrl+Shift+Z", keysym(SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL | KMOD_LSHIFT), 0x2C, 26},
        {"Ctrl+[", keysym(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LCTRL), 0x1A, 27},
        {"Ctrl+Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL), 0x1C, 10},
        {"Left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT), 0x4B, 0},
        {"Shift+Left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LSHIFT), 0x4B, 0},
        {"Ctrl+Left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL), 0x73, 0},
        {"Del", keysym(SDL_SCANCODE_DELETE, SDLK_DELETE), 0x53, 0},
        {"F1", keysym(SDL_SCANCODE_F1, SDLK_F1), 0x3B, 0},
        {"F10", keysym(SDL_SCANCODE_F10, SDLK_F10), 0x44, 0},
        {"F11", keysym(SDL_SCANCODE_F11, SDLK_F11), 0x85, 0},
        {"F12", keysym(SDL_SCANCODE_F12, SDLK_F12), 0x86, 0},
        {"Shift+F1", keysym(SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT), 0x54, 0},
        {"Ctrl+F10", keysym(SDL_SCANCODE_F10, SDLK_F10, KMOD_LCTRL), 0x67, 0},
        {"Alt+F12", keysym(SDL_SCANCODE_F12, SDLK_F12, KMOD_LALT), 0x8C, 0},
        {"Alt+X", keysym(SDL_SCANCODE_X, SDLK_x, KMOD_LALT), 0x2D, 0},
        {"Alt+1", keysym(SDL_SCANCODE_1, SDLK_1, KMOD_LALT), 0x78, 0},
        {"keypad 4, Num Lock off", keysym(SDL_SCANCODE_KP_4, SDLK_KP_4), 0x4B, 0},
        {"keypad . , Num Lock off", keysym(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), 0x53, 0},
    };
    for (const auto &c : cases) {
        const auto stroke = keystroke_for(c.key);
        // The optional must hold a value before the next lines read it, so an empty one ends the
        // test here and names the key.
        ASSERT_TRUE(stroke.has_value()) << c.what;
        // Widened to int so that a failure prints numbers and not characters.
        EXPECT_EQ(int{stroke->scan}, int{c.scan}) << c.what;
        EXPECT_EQ(int{stroke->character}, int{c.character}) << c.what;
    }
}

TEST(KeystrokeFor, LeavesTextToTextInput) {
    struct Case {
        const char *what;
        SDL_Keysym key;
    };
    // Which Alt is held decides: the table above expects a keystroke for left Alt+X, while right
    // Alt leaves the key to text input, even with Ctrl. Num Lock likewise turns keypad 4 from scan
    // code 0x4B into text. Shift alone gives neither a keystroke nor text.
    const Case cases[] = {
        {"a", keysym(SDL_SCANCODE_A, SDLK_a)},
        {"Shift+A", keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT)},
        {"space", keysym(SDL_SCANCODE_SPACE, SDLK_SPACE)},
        {"AltGr+Q (Ctrl and Alt together)", keysym(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT)},
        {"right Alt+E (AltGr on many layouts)", keysym(SDL_SCANCODE_E, SDLK_e, KMOD_RALT)},
        {"keypad 4, Num Lock on", keysym(SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM)},
        {"Shift alone", keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT)},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(keystroke_for(c.key).has_value()) << c.what;
    }
}

// This must agree with keystroke_for on AltGr: Ctrl+right Alt+Q yields no keystroke there, so its
// text has to pass here or the key would be lost.
TEST(SuppressesText, DropsTheTextOfCtrlAndLeftAltCombinationsOnly) {
    EXPECT_TRUE(suppresses_text(keysym(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL)));
    EXPECT_TRUE(suppresses_text(keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LALT)));
    EXPECT_FALSE(suppresses_text(keysym(SDL_SCANCODE_A, SDLK_a)));
    EXPECT_FALSE(suppresses_text(keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT)));
    EXPECT_FALSE(suppresses_text(keysym(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT)));
    EXPECT_FALSE(suppresses_text(keysym(SDL_SCANCODE_E, SDLK_e, KMOD_RALT)));
}

TEST(ShiftFlags, FollowTheBiosBitLayout) {
    struct Case {
        uint16_t mod;
        uint8_t flags;
    };
    // Each Shift key has its own bit, but either Ctrl sets 0x04. The last case adds up the bits of
    // three keys: 0x02 + 0x04 + 0x40 = 0x46.
    const Case cases[] = {{KMOD_NONE, 0},      {KMOD_RSHIFT, 0x01},
                          {KMOD_LSHIFT, 0x02}, {KMOD_LCTRL, 0x04},
                          {KMOD_RALT, 0x08},   {KMOD_NUM, 0x20},
                          {KMOD_CAPS, 0x40},   {KMOD_LSHIFT | KMOD_RCTRL | KMOD_CAPS, 0x46}};
    for (const auto &c : cases) {
        // Combined modifiers are a plain integer, which C++ does not turn into the SDL enum
        // without a cast.
        EXPECT_EQ(int{sdl_host::shift_flags_for(static_cast<SDL_Keymod>(c.mod))}, int{c.flags})
            << "mod " << c.mod;
    }
}

} // namespace
