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
    // 50 characters: the index, 6-bit red, green and blue, #RRGGBB, hue, saturation and value
    const std::string entry = "entry  17  r 63 g 21 b  0  #FF5500  h 20 s100 v100";
    const auto blanks = [](std::size_t n) { return std::string(n, ' '); };
    const Case cases[] = {
        {{orange, "mine.gpl", false, "", {}, {}}, 64, entry + blanks(6) + "mine.gpl"},
        {{orange, "mine.gpl", true, "", {}, {}}, 64, entry + blanks(4) + "mine.gpl \x07"},
        // a hue of 210.97 degrees shows as 211, a saturation of 31/32 as 97 %
        {{session::StatusEntry{255, 1, 16, 32}, "", false, "", {}, {}},
         64,
         "entry 255  r  1 g 16 b 32  #044182  h211 s 97 v 51" + blanks(6) + "untitled"},
        // a grey has no hue and no saturation
        {{session::StatusEntry{7, 42, 42, 42}, "", false, "", {}, {}},
         60,
         "entry   7  r 42 g 42 b 42  #AAAAAA  h  0 s  0 v 67" + blanks(2) + "untitled"},
        {{std::nullopt, "", true, "", {}, {}}, 20, blanks(10) + "untitled \x07"},
        // Too narrow for the whole name: it keeps its end, after two blanks.
        {{orange, "a-very-long-name.gpl", false, "", {}, {}}, 61, entry + blanks(2) + "..ame.gpl"},
        // Too narrow for any of the name beside the entry: the name gives way.
        {{orange, "mine.gpl", false, "", {}, {}}, 52, entry + blanks(2)},
        {{orange, "x.gpl", false, "", {}, {}}, 10, "entry  17 "},
        {{orange, "x.gpl", false, "", {}, {}}, 0, ""},
        // The session's note stands in the entry's place; the name keeps its end.
        {{std::nullopt, "mine.gpl", false, "saved mine.gpl", {}, {}},
         30,
         "saved mine.gpl" + blanks(8) + "mine.gpl"},
        {{orange, "mine.gpl", false, "no file yet", {}, {}},
         73,
         entry + "  no file yet" + blanks(2) + "mine.gpl"},
        // With a picture: whether it follows, at the right end; the name gives way before it.
        {{std::nullopt, "mine.gpl", true, "", "picture follows", {}},
         30,
         blanks(3) + "mine.gpl \x07  picture follows"},
        {{std::nullopt, "a-long-name.gpl", false, "", "picture stays", {}},
         24,
         blanks(2) + "..e.gpl  picture stays"},
        // While cycling runs: its pace, at the right end after the picture's words.
        {{std::nullopt, "mine.gpl", false, "", "picture follows", "cycling 12/s"},
         42,
         blanks(3) + "mine.gpl  picture follows  cycling 12/s"},
    };
    for (const Case &c : cases) {
        const std::string text = session::status_text(c.info, c.columns);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.size(), static_cast<std::size_t>(c.columns)) << c.text;
    }
    EXPECT_EQ(session::status_text({std::nullopt, "caf\xC3\xA9.pal", false, "", {}, {}}, 12),
              "    caf\x82.pal")
        << "a name in the PC's code page";
}

} // namespace

namespace {

TEST(StatusLine, SaysHowFarATruecolourPreviewsQuantisingIs) {
    EXPECT_EQ(session::quantising_note("art.png", 42), "quantising art.png 42%");
    EXPECT_EQ(session::quantising_note("big photo.png", 0), "quantising big photo.png 0%");
    EXPECT_EQ(session::quantising_title(100), "quantising 100%");
    // In the note's place, beside the file the palette is in.
    EXPECT_EQ(session::status_text(
                  {std::nullopt, "", false, session::quantising_note("art.png", 7), {}, {}}, 40),
              "quantising art.png 7%" + std::string(11, ' ') + "untitled");
}

} // namespace
