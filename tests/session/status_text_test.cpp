// Tests of the status line's words, as the window draws them and the page writes them.
#include "host/session/status_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StatusLine, ReadsTheEntryAndTheFileWithItsMark) {
    struct Case {
        session::StatusInfo info;
        int columns;
        std::string text;
    };
    const session::StatusEntry orange{17, 63, 21, 0};
    const std::string entry = "entry  17  r 63 g 21 b  0  #FF5500"; // 34 characters
    const auto blanks = [](std::size_t n) { return std::string(n, ' '); };
    const Case cases[] = {
        {{orange, "mine.gpl", false, ""}, 53, entry + blanks(11) + "mine.gpl"},
        {{orange, "mine.gpl", true, ""}, 53, entry + blanks(9) + "mine.gpl \x07"},
        {{session::StatusEntry{255, 1, 16, 32}, "", false, ""},
         53,
         "entry 255  r  1 g 16 b 32  #044182" + blanks(11) + "untitled"},
        {{std::nullopt, "", true, ""}, 20, blanks(10) + "untitled \x07"},
        // Too narrow for the whole name: it keeps its end, after two blanks.
        {{orange, "a-very-long-name.gpl", false, ""}, 45, entry + blanks(2) + "..ame.gpl"},
        {{orange, "x.gpl", false, ""}, 10, "entry  17 "},
        {{orange, "x.gpl", false, ""}, 0, ""},
        // The session's note follows the entry, or stands alone; the name still keeps its end.
        {{orange, "mine.gpl", false, "saved mine.gpl"},
         60,
         entry + "  saved mine.gpl" + blanks(2) + "mine.gpl"},
        {{std::nullopt, "mine.gpl", false, "no file yet"},
         24,
         "no file yet" + blanks(5) + "mine.gpl"},
    };
    for (const Case &c : cases) {
        const std::string text = session::status_text(c.info, c.columns);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.size(), static_cast<std::size_t>(c.columns)) << c.text;
    }
    EXPECT_EQ(session::status_text({std::nullopt, "caf\xC3\xA9.pal", false, ""}, 12),
              "    caf\x82.pal")
        << "a name in the PC's code page";
}

} // namespace
