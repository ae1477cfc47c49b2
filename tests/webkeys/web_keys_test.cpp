// The page's keys as DOS delivers them: characters from the typed text, control and extended
// keys from the key's place, with the modifiers held.
#include "host/web/web_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using web_host::KeyMods;
using web_host::keystroke_for;

// The fields are given by position: Shift, Ctrl, Alt, Num Lock and Caps Lock. A change in the
// order of KeyMods would still compile here and silently test other modifiers.
constexpr KeyMods kNone{};
constexpr KeyMods kShift{true, false, false, false, false};
constexpr KeyMods kCtrl{false, true, false, false, false};
constexpr KeyMods kAlt{false, false, true, false, false};
constexpr KeyMods kNumLock{false, false, false, true, false};

TEST(WebKeys, DeliverWhatDosDelivers) {
    struct Case {
        const char *code;
        const char *key;
        KeyMods mods;
        std::optional<pc::Keystroke> want; // scan, character
    };
    // The scan code follows the key's place and the character follows the typed text: on the
    // Semicolon key, é gives scan 0x27 with 0x82, its byte in code page 437. Ctrl with a letter
    // gives the letter's number in the alphabet, so C is 3 and Q is 17. Extended keys carry
    // character 0, and there a modifier shows in the scan code instead: F1 is 0x3B alone and 0x54
    // with Shift.
    const Case cases[] = {
        {"KeyA", "a", kNone, pc::Keystroke{0x1E, 'a'}},
        {"KeyA", "A", kShift, pc::Keystroke{0x1E, 'A'}},
        {"Period", ".", kNone, pc::Keystroke{0x34, '.'}},
        {"Space", " ", kNone, pc::Keystroke{0x39, ' '}},
        {"Semicolon", "\xC3\xA9", kNone, pc::Keystroke{0x27, 0x82}}, // é on a French layout
        {"Semicolon", "\xE2\x82\xAC", kNone, std::nullopt},          // € has no byte
        {"Enter", "Enter", kNone, pc::Keystroke{0x1C, 13}},
        {"NumpadEnter", "Enter", kNone, pc::Keystroke{0x1C, 13}},
        {"Escape", "Escape", kNone, pc::Keystroke{0x01, 27}},
        {"Backspace", "Backspace", kNone, pc::Keystroke{0x0E, 8}},
        {"Tab", "Tab", kNone, pc::Keystroke{0x0F, 9}},
        {"Tab", "Tab", kShift, pc::Keystroke{0x0F, 0}},
        {"KeyC", "c", kCtrl, pc::Keystroke{0x2E, 3}},
        {"BracketLeft", "[", kCtrl, pc::Keystroke{0x1A, 27}},
        {"KeyX", "x", kAlt, pc::Keystroke{0x2D, 0}},
        {"Digit1", "1", kAlt, pc::Keystroke{0x78, 0}},
        {"ArrowLeft", "ArrowLeft", kNone, pc::Keystroke{0x4B, 0}},
        {"ArrowLeft", "ArrowLeft", kCtrl, pc::Keystroke{0x73, 0}},
        {"F1", "F1", kNone, pc::Keystroke{0x3B, 0}},
        {"F1", "F1", kShift, pc::Keystroke{0x54, 0}},
        {"F12", "F12", kAlt, pc::Keystroke{0x8C, 0}},
        {"Delete", "Delete", kNone, pc::Keystroke{0x53, 0}},
        {"Numpad8", "ArrowUp", kNone, pc::Keystroke{0x48, 0}}, // Num Lock off: a cursor key
        {"Numpad8", "8", kNumLock, pc::Keystroke{0x48, '8'}},
        {"ShiftLeft", "Shift", kShift, std::nullopt},
        {"KeyQ", "q", kCtrl, pc::Keystroke{0x10, 17}},
        {"Digit5", "5", kCtrl, std::nullopt}, // Ctrl types no character of its own
    };
    for (const auto &c : cases) {
        const auto got = keystroke_for(c.code, c.key, c.mods);
        // Both sides must agree on whether there is a keystroke at all before either is
        // dereferenced; a disagreement ends the test at that case.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.code << " " << c.key;
        if (got) {
            EXPECT_EQ(got->scan, c.want->scan) << c.code << " " << c.key;
            EXPECT_EQ(got->character, c.want->character) << c.code << " " << c.key;
        }
    }
}

TEST(WebKeys, ScanCodesAndShiftFlagsForPort60AndTheBios) {
    EXPECT_EQ(web_host::scan_code_for("KeyZ"), 0x2C);
    // The right Ctrl gives the same 0x1D as the left one, with no sign of the prefix byte a real
    // keyboard sends before it.
    EXPECT_EQ(web_host::scan_code_for("ControlRight"), 0x1D);
    // Zero stands for a key that has no scan code here.
    EXPECT_EQ(web_host::scan_code_for("MediaPlayPause"), 0);
    EXPECT_EQ(web_host::shift_flags_for(kShift), 0x02);
    // The bits are those of the BIOS shift-flag byte: Ctrl 0x04, Alt 0x08, Num Lock 0x20 and Caps
    // Lock 0x40. Shift alone, above, sets 0x02, the bit of the left Shift key.
    EXPECT_EQ(web_host::shift_flags_for({false, true, true, true, true}),
              0x04 | 0x08 | 0x20 | 0x40);
}

// The colour tools' keys as the README lists them, pressed as the browser names their places.
TEST(WebKeys, EachToolKeyOfTheReadmeGivesItsTool) {
    struct Case {
        const char *code, *line;
    };
    const Case cases[] = {
        {"KeyS", "swap"},       {"KeyC", "copy"},           {"KeyR", "reverse"},
        {"KeyH", "sort hue"},   {"KeyL", "sort lightness"}, {"KeyU", "sort luminance"},
        {"KeyM", "ramp hsv"},   {"KeyK", "ramp oklab"},     {"KeyN", "negative"},
        {"KeyG", "grey"},       {"Equal", "lighter"},       {"Minus", "darker"},
        {"Period", "rotate 1"}, {"Comma", "rotate -1"},
    };
    for (const Case &c : cases) {
        const session::ToolButton *button = web_host::tool_button_for(c.code, kAlt);
        // Stops before the null pointer would be dereferenced on the next line.
        ASSERT_NE(button, nullptr) << c.code;
        // Making a std::string of the expected line compares the text, not the addresses of two
        // literals.
        EXPECT_EQ(button->line, std::string(c.line)) << c.code;
        // The same key without Alt, or with Ctrl in its place, must find no tool, so plain typing
        // and Ctrl combinations are not taken for tool keys.
        EXPECT_EQ(web_host::tool_button_for(c.code, kNone), nullptr) << c.code;
        EXPECT_EQ(web_host::tool_button_for(c.code, kCtrl), nullptr) << c.code;
    }
}

} // namespace
