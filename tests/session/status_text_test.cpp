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

namespace {

TEST(StatusLine, KeepsANoteWholeWhereTheEntryAndTheNoteDoNotBothFit) {
    const session::StatusEntry orange{17, 63, 21, 0};
    const std::string entry = "entry  17  r 63 g 21 b  0  #FF5500  h 20 s100 v100";
    const std::string note = session::quantising_note("art.png", 42); // 22 characters
    struct Case {
        int columns;
        std::string text;
    };
    const Case cases[] = {
        // Room for both: the whole readout, then the note, then the file.
        {84, entry + "  " + note + "  mine.gpl"},
        // At scale 2 (52 columns) the whole readout leaves the note no room: the entry is
        // shortened to its index and colour.
        {52, "entry  17 #FF5500  " + note + "   mine.gpl"},
        {41, "entry  17 #FF5500  " + note},
        // Narrower still: the note first, then what fits of the entry.
        {40, note + "  entry  17 #FF550"},
        {20, note.substr(0, 20)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(session::status_text({orange, "mine.gpl", false, note, {}, {}}, c.columns),
                  c.text)
            << c.columns << " columns";
    }
}

TEST(StatusLine, TheFieldKeepsItsEndInViewAndTheHexIsWhereItsClickOpensIt) {
    EXPECT_EQ(session::field_text("63 32", 52), "set #RRGGBB or R G B, Enter: 63 32_");
    EXPECT_EQ(session::field_text("#FF8000", 20), "G B, Enter: #FF8000_");
    const std::string line = "entry  17  r 63 g 21 b  0  #FF5500  h 20 s100 v100";
    EXPECT_FALSE(session::colour_code_at(line, 26));
    EXPECT_TRUE(session::colour_code_at(line, 27));
    EXPECT_TRUE(session::colour_code_at(line, 33));
    EXPECT_FALSE(session::colour_code_at(line, 34));
    EXPECT_FALSE(session::colour_code_at(line, -1));
    EXPECT_FALSE(session::colour_code_at("saved mine.gpl", 3)) << "a line without one";
}

} // namespace

namespace {

TEST(StatusLine, ALongNoteIsReadWholeItsPathShortenedInTheMiddleOrOnASecondRow) {
    struct Case {
        const char *what;
        std::string note;
        int columns;
        session::StatusLines lines;
    };
    const std::string failed = "/home/ann/palettes-for-the-demo/second-level/sunset.pal: cannot "
                               "create it: Permission denied";
    const auto padded = [](std::string text, std::size_t width) {
        return text + std::string(width - text.size(), ' ');
    };
    const Case cases[] = {
        {"a note that fits stays as it is, beside the file",
         "saved mine.pal",
         30,
         {"", "saved mine.pal        untitled"}},
        {"a failed save at scale 1, 2, 3 (52 columns): the folders lose their middle, the name "
         "and the reason stay whole",
         failed,
         52,
         {"", "/.../sunset.pal: cannot create it: Permission denied"}},
        {"in full screen (80 columns) more of the folders",
         failed,
         80,
         {"", "/home/ann/palet...o/second-level/sunset.pal: cannot create it: Permission denied"}},
        {"a name and a reason too long for one row together: the path loses no more than it "
         "needs to fit a row, and the reason goes on the second",
         "/palettes-for-the-demo/sunset-over-the-northern-sea.pal: cannot create it: No space "
         "left on device",
         52,
         {"/palette...he-demo/sunset-over-the-northern-sea.pal:",
          "cannot create it: No space left on device   untitled"}},
        {"a failed load: the file's line and its wrong value whole, on a second row where the "
         "line is too short",
         "cannot load bad.gpl: bad.gpl:2: red '300' is out of range 0..255",
         52,
         {padded("cannot load bad.gpl: bad.gpl:2: red '300' is out of", 52),
          "range 0..255" + std::string(32, ' ') + "untitled"}},
        {"the recent files wrap at a blank between them",
         "recent:  1 sunset.pal  2 sea-at-night.gpl  3 forest.act  4 lava.pal  5 ice.hex",
         52,
         {padded("recent:  1 sunset.pal  2 sea-at-night.gpl  3", 52),
          "forest.act  4 lava.pal  5 ice.hex" + std::string(11, ' ') + "untitled"}},
        {"a list of names longer than two rows: the longest lose their middle, and what still "
         "does not fit gives way at its end",
         "recent:  1 desert-dunes.pal  2 forest-in-autumn.pal  3 ice-cave.pal  4 lava.pal  5 "
         "sea-at-night.pal  6 sunset-over-the-sea.pal",
         52,
         {padded("recent:  1 dese...s.pal  2 fore...n.pal  3", 52),
          "ice-cave.pal  4 lava.pal  5 sea-...t.pal  6 suns...."}},
        {"a word longer than a row breaks in it",
         std::string(60, 'x'),
         52,
         {std::string(52, 'x'), std::string(8, 'x') + std::string(36, ' ') + "untitled"}},
        {"a word longer than two rows loses its middle",
         std::string(120, 'y'),
         52,
         {std::string(51, 'y') + ".", ".." + std::string(50, 'y')}},
    };
    for (const Case &c : cases) {
        session::StatusInfo info;
        info.note = c.note; // a note stands in the entry's place (session.h)
        const session::StatusLines lines = session::status_lines(info, c.columns);
        EXPECT_EQ(lines.strip, c.lines.strip) << c.what;
        EXPECT_EQ(lines.line, c.lines.line) << c.what;
        EXPECT_EQ(lines.line.size(), static_cast<std::size_t>(c.columns)) << c.what;
    }
}

} // namespace
