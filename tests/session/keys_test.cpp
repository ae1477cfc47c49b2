// Tests of the one key table: how DOS delivers each key with Shift, Ctrl and Alt, whichever host
// names it, and the keys hosts keep for themselves.
#include "host/session/dos_keys.h"
#include "host/session/host_keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using session::Key;
using session::Mods;

// Sets left_shift alone for Shift and leaves right_shift and caps_lock at their defaults; a test
// that needs those sets them on the result. The arguments are positional, so held(false, false,
// false, true) is AltGr with alt still false.
Mods held(bool shift, bool ctrl, bool alt, bool alt_gr = false, bool num_lock = false) {
    Mods m;
    m.left_shift = shift;
    m.ctrl = ctrl;
    m.alt = alt;
    m.alt_gr = alt_gr;
    m.num_lock = num_lock;
    return m;
}

const Mods kNone = held(false, false, false);
const Mods kShift = held(true, false, false);
const Mods kCtrl = held(false, true, false);
const Mods kAlt = held(false, false, true);
// The alt_gr flag stays false here, so a function given this value can recognise AltGr only from
// ctrl and alt both being set.
const Mods kAltGr = held(false, true, true); // Ctrl and Alt together, as some keyboards send it
const Mods kRightAlt = held(false, false, false, true); // AltGr as its own key

// Each row goes through keystroke_for with the key's own scan_code, so key and place agree here;
// the next test pulls them apart.
TEST(DosKeys, DeliverControlAndExtendedKeysAndLeaveCharactersToTheText) {
    struct Case {
        const char *what;
        Key key;
        Mods mods;
        // Empty means the key delivers no keystroke by this route, as for a plain letter, which
        // comes as text, or for Shift alone. A character of 0 marks an extended key, told apart by
        // its scan code alone.
        std::optional<pc::Keystroke> want;
    };
    // Ctrl turns a letter into its place in the alphabet, A to 1 and Z to 26, and Shift does not
    // alter that. Modifiers can change the scan code too: F1 is 0x3B plain but 0x68 with Alt, even
    // when Shift is also held.
    const Case cases[] = {
        {"Enter", Key::Enter, kNone, pc::Keystroke{0x1C, 13}},
        {"Shift+Enter", Key::Enter, kShift, pc::Keystroke{0x1C, 13}},
        {"Ctrl+Enter", Key::Enter, kCtrl, pc::Keystroke{0x1C, 10}},
        {"Ctrl+keypad Enter", Key::KeypadEnter, kCtrl, pc::Keystroke{0x1C, 10}},
        {"Alt+Backspace", Key::Backspace, kAlt, pc::Keystroke{0x0E, 8}},
        {"Ctrl+Backspace", Key::Backspace, kCtrl, pc::Keystroke{0x0E, 127}},
        {"Ctrl+Esc", Key::Escape, kCtrl, pc::Keystroke{0x01, 27}},
        {"Tab", Key::Tab, kNone, pc::Keystroke{0x0F, 9}},
        {"Shift+Tab", Key::Tab, kShift, pc::Keystroke{0x0F, 0}},
        {"Ctrl+Shift+Tab", Key::Tab, held(true, true, false), pc::Keystroke{0x0F, 0}},
        {"Ctrl+A", Key::A, kCtrl, pc::Keystroke{0x1E, 1}},
        {"Ctrl+Shift+Z", Key::Z, held(true, true, false), pc::Keystroke{0x2C, 26}},
        {"Ctrl+]", Key::RightBracket, kCtrl, pc::Keystroke{0x1B, 29}},
        {"Ctrl+6", Key::Digit6, kCtrl, pc::Keystroke{0x07, 30}},
        {"Ctrl+5", Key::Digit5, kCtrl, std::nullopt},
        {"Alt+X", Key::X, kAlt, pc::Keystroke{0x2D, 0}},
        {"Alt+0", Key::Digit0, kAlt, pc::Keystroke{0x81, 0}},
        {"Alt+=", Key::Equals, kAlt, pc::Keystroke{0x83, 0}},
        {"Alt+,", Key::Comma, kAlt, std::nullopt},
        {"F1", Key::F1, kNone, pc::Keystroke{0x3B, 0}},
        {"Shift+F10", Key::F10, kShift, pc::Keystroke{0x5D, 0}},
        {"Alt+Shift+F1: Alt wins", Key::F1, held(true, false, true), pc::Keystroke{0x68, 0}},
        {"Ctrl+F12", Key::F12, kCtrl, pc::Keystroke{0x8A, 0}},
        {"Ctrl+Home", Key::Home, kCtrl, pc::Keystroke{0x77, 0}},
        {"Alt+Del", Key::Delete, kAlt, pc::Keystroke{0xA3, 0}},
        {"keypad 8, Num Lock off", Key::Keypad8, kNone, pc::Keystroke{0x48, 0}},
        {"Ctrl+keypad 4, Num Lock off", Key::Keypad4, kCtrl, pc::Keystroke{0x73, 0}},
        {"keypad 8, Num Lock on", Key::Keypad8, held(false, false, false, false, true),
         std::nullopt},
        {"a", Key::A, kNone, std::nullopt},
        {"Shift+A", Key::A, kShift, std::nullopt},
        {"AltGr+Q", Key::Q, kAltGr, std::nullopt},
        {"right Alt+E", Key::E, held(false, false, false, true), std::nullopt},
        {"Shift alone", Key::LeftShift, kShift, std::nullopt},
        {"no key", Key::None, kCtrl, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto got = session::keystroke_for(c.key, session::scan_code(c.key), c.mods);
        // This must be an assertion that ends the test: the lines below dereference want whenever
        // got has a value, which is valid only once both are known to be present or absent
        // together.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(int{got->scan}, int{c.want->scan}) << c.what;
            EXPECT_EQ(int{got->character}, int{c.want->character}) << c.what;
        }
    }
}

TEST(DosKeys, TakeTheScanCodeFromThePlaceAndTheMeaningFromTheLayout) {
    // On a French layout the key marked A sits where a US keyboard has Q (scan 10h).
    const auto ctrl_a = session::keystroke_for(Key::A, 0x10, kCtrl);
    // Stops here if nothing was delivered, since the next two lines dereference the result.
    ASSERT_TRUE(ctrl_a);
    EXPECT_EQ(int{ctrl_a->scan}, 0x10);
    // The 1 follows from Key::A, while the scan code is the 0x10 passed in. Looked up from the key
    // instead, it would be 0x1E, as in the Ctrl+A row above.
    EXPECT_EQ(int{ctrl_a->character}, 1);
    // A place the PC has no key at gives Alt nothing to deliver.
    EXPECT_FALSE(session::keystroke_for(Key::A, 0, kAlt));
}

TEST(DosKeys, ScanCodesTextAndShiftFlags) {
    EXPECT_EQ(session::scan_code(Key::Z), 0x2C);
    EXPECT_EQ(session::scan_code(Key::RightCtrl), 0x1D);
    // This is the key's place, without modifiers; the 0x73 of Ctrl+keypad 4 comes from
    // keystroke_for.
    EXPECT_EQ(session::scan_code(Key::Keypad4), 0x4B);
    EXPECT_EQ(session::scan_code(Key::F11), 0x57);
    EXPECT_EQ(session::scan_code(Key::None), 0);
    EXPECT_TRUE(session::types_text(kNone));
    EXPECT_TRUE(session::types_text(kShift));
    // Ctrl and Alt each stop text on their own, yet together they let it through, because that
    // pair stands for AltGr.
    EXPECT_TRUE(session::types_text(kAltGr));
    EXPECT_FALSE(session::types_text(kCtrl));
    EXPECT_FALSE(session::types_text(kAlt));
    // Alt is left false on purpose: the 0x08 expected below can then come only from alt_gr. Right
    // Shift gives 0x01, left Shift 0x02, Ctrl 0x04, Num Lock 0x20 and Caps Lock 0x40, 0x6F
    // together.
    Mods all = held(true, true, false, true, true);
    all.right_shift = true;
    all.caps_lock = true;
    EXPECT_EQ(session::shift_flags(all), 0x01 | 0x02 | 0x04 | 0x08 | 0x20 | 0x40);
    EXPECT_EQ(session::shift_flags(kNone), 0);
}

TEST(HostKeys, AreTheHostsOwnAndEveryOtherKeyIsTheProgramsOwn) {
    using session::HostKey;
    struct Case {
        Key key;
        Mods mods;
        // None means the host leaves the key to the program.
        HostKey want;
    };
    // Shift counts for some keys and not for others: Ctrl+Z is Undo but Ctrl+Shift+Z is Redo,
    // Ctrl+Shift+S is no longer Save, and Ctrl+F5 takes a screenshot with or without it. The rows
    // giving None guard these limits.
    const Case cases[] = {
        {Key::Enter, kAlt, HostKey::Fullscreen},
        {Key::KeypadEnter, held(false, false, false, true), HostKey::Fullscreen},
        {Key::F5, kCtrl, HostKey::Screenshot},
        {Key::F5, held(true, true, false), HostKey::Screenshot},
        {Key::Z, kCtrl, HostKey::Undo},
        {Key::Z, held(true, true, false), HostKey::Redo},
        {Key::Y, kCtrl, HostKey::Redo},
        {Key::F6, kCtrl, HostKey::StatusLine},
        {Key::F7, kCtrl, HostKey::SteadyScreens},
        {Key::S, kCtrl, HostKey::Save},
        {Key::S, kNone, HostKey::None},
        {Key::S, held(true, true, false), HostKey::None},
        {Key::F7, kNone, HostKey::None},
        {Key::F4, kAlt, HostKey::Close},
        {Key::Z, kNone, HostKey::None},
        {Key::Z, kAlt, HostKey::None},
        {Key::Z, kAltGr, HostKey::None},
        {Key::Y, held(true, true, false), HostKey::None},
        {Key::Enter, kNone, HostKey::None},
        {Key::F4, kCtrl, HostKey::None},
        {Key::A, kCtrl, HostKey::None},
        // A letter or a sign with the left Alt is the host's; with AltGr it types a character
        // (AltGr+E: a euro sign), which is the program's. Enter and F4 take either Alt.
        {Key::V, kAlt, HostKey::TypedValue},
        {Key::Y, kAlt, HostKey::Cycling},
        {Key::LeftBracket, kAlt, HostKey::CycleSlower},
        {Key::RightBracket, kAlt, HostKey::CycleFaster},
        {Key::E, kAlt, HostKey::UsedEntries},
        {Key::V, kRightAlt, HostKey::None},
        {Key::Y, kRightAlt, HostKey::None},
        {Key::LeftBracket, kRightAlt, HostKey::None},
        {Key::RightBracket, kRightAlt, HostKey::None},
        {Key::E, kRightAlt, HostKey::None},
        {Key::E, held(false, false, true, true), HostKey::None}, // both Alts
        {Key::E, kAltGr, HostKey::None},
        {Key::F4, kRightAlt, HostKey::Close},
        {Key::Enter, kRightAlt, HostKey::Fullscreen},
    };
    // A mismatch does not stop the loop, so one run reports every row that differs.
    for (const Case &c : cases) {
        EXPECT_EQ(session::host_key_for(c.key, c.mods), c.want)
            << "key " << static_cast<int>(c.key);
    }
    // Repeating is asked of the HostKey, not of the keys pressed, so Ctrl+Y and Ctrl+Shift+Z, both
    // Redo, get the same answer.
    EXPECT_TRUE(session::host_key_repeats(HostKey::Undo));
    EXPECT_TRUE(session::host_key_repeats(HostKey::Redo));
    EXPECT_FALSE(session::host_key_repeats(HostKey::Screenshot));
}

} // namespace
