// Tests of the colours the clipboard carries: what Ctrl+C and Ctrl+Shift+C give, and what Ctrl+V
// takes from another program (one colour in three forms, hex lines) and refuses.
#include "host/session/clipboard_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using palconv::Rgb6;

TEST(ClipboardText, ColoursAreWrittenAsTheDacShowsThem) {
    EXPECT_EQ(session::colour_text({63, 32, 0}), "#FF8200");
    EXPECT_EQ(session::colour_text({0, 0, 42}), "#0000AA");
    pc::Registers registers{};
    registers[3 * 4] = 63;     // entry 4: 63 0 0
    registers[3 * 6 + 2] = 21; // entry 6: 0 0 21
    registers[3 * 5 + 1] = 1;  // entry 5: 0 1 0
    EXPECT_EQ(session::range_text(registers, {6, 4}), "#FF0000\n#000400\n#000055\n")
        << "from the lower end up, whichever end is active";
    EXPECT_EQ(session::range_text(registers, {5, 5}), "#000400\n");
}

TEST(ClipboardText, PastedTextGivesOneColourOrLinesOfThem) {
    const struct {
        const char *text;
        std::vector<Rgb6> colours;
        bool lines;
    } cases[] = {
        {"#FF8000", {{63, 32, 0}}, false},
        {"ff8000", {{63, 32, 0}}, false},      // a hex value without its #
        {"  63 32 0\n", {{63, 32, 0}}, false}, // the registers' own numbers
        {"#000000\r\n#FFFFFF\r\n", {{0, 0, 0}, {63, 63, 63}}, true},
        {"0000AA\n\n#AA0000\n", {{0, 0, 42}, {42, 0, 0}}, true}, // a blank line passed over
    };
    for (const auto &c : cases) {
        std::string why;
        const std::optional<session::Pasted> pasted = session::parse_pasted(c.text, why);
        ASSERT_TRUE(pasted) << c.text << ": " << why;
        EXPECT_EQ(pasted->colours, c.colours) << c.text;
        EXPECT_EQ(pasted->lines, c.lines) << c.text;
    }
}

TEST(ClipboardText, TextThatIsNoColourIsRefusedWithTheReason) {
    const struct {
        const char *text;
        const char *why;
    } cases[] = {
        {"", "the clipboard holds no colour: #RRGGBB, RRGGBB, R G B (0..63) or hex lines"},
        {"hello", "the clipboard holds no colour: #RRGGBB, RRGGBB, R G B (0..63) or hex lines"},
        {"64 0 0", "the clipboard holds no colour: #RRGGBB, RRGGBB, R G B (0..63) or hex lines"},
        {"#FF8000\n63 32 0\n", "the clipboard's line 2 is no #RRGGBB"},
        {"#FF8000\n#FF80\n", "the clipboard's line 2 is no #RRGGBB"},
    };
    for (const auto &c : cases) {
        std::string why;
        EXPECT_FALSE(session::parse_pasted(c.text, why)) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
}

} // namespace
