// tests/menu/menu_file_test.cpp — reading the menu file into the menu table, and the size of
// the buffer a drop-down saves the screen into.
#include "menu/menu_test_support.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

using test::MenuTest;
using test::MenuText;

// Writes chosen bytes to a temporary file, has load_menus read it, and compares the global table
// it fills: nummenus, menulength and menu, where entry 0 of a menu is the title and entries 1 to
// 19 are the items. expect_table checks exact contents, expect_within_limits checks bounds that
// hold whatever the input was. The table outlives a load, so the loops over several files clear it
// before each one. The last test fills the table by hand instead, to check maxmnuarea().
class MenuFile : public MenuTest {};

// A failed ASSERT leaves only this helper, so the caller's loop goes on to its next case. The
// sizes are asserted before the entries because the indexes below come from `want`, not from the
// table.
void expect_table(const std::vector<MenuText> &want, const std::string &name) {
    ASSERT_EQ(nummenus, want.size()) << name;
    for (std::size_t m = 0; m < want.size(); ++m) {
        int mi = static_cast<int>(m);
        EXPECT_EQ(test::entry_text(mi, 0), want[m].title) << name << ": title of menu " << m;
        ASSERT_EQ(menulength[m], static_cast<int16_t>(want[m].items.size()))
            << name << ": items of menu " << m;
        for (std::size_t j = 0; j < want[m].items.size(); ++j) {
            EXPECT_EQ(test::entry_text(mi, static_cast<int>(j) + 1), want[m].items[j])
                << name << ": menu " << m << " item " << j + 1;
        }
    }
}

// Looks at the unused menus and entries too, not just those that nummenus and menulength count. An
// entry is 20 bytes long, so a NUL among them means its text ends inside the entry.
void expect_within_limits(const std::string &name) {
    EXPECT_LE(nummenus, 3) << name;
    for (int m = 0; m < 3; ++m) {
        EXPECT_GE(menulength[m], 0) << name << ": menu " << m;
        EXPECT_LE(menulength[m], 19) << name << ": menu " << m;
        for (int j = 0; j < 20; ++j) {
            EXPECT_NE(memchr(menu[m][j], 0, 20), nullptr) << name << ": entry " << m << ',' << j;
        }
    }
}

// An entry has room for 19 characters and a NUL. After 18 characters the line feed is the 19th and
// is read with the text; after 19 it stays behind and is the whole of the next line read.
const std::string k18 = "abcdefghijklmnopqr";  // 18 characters: the longest line kept whole
const std::string k19 = "abcdefghijklmnopqrs"; // 19 characters: split before its terminator

TEST_F(MenuFile, ReadsLinesAsTheLineReadSplitsThem) {
    struct Case {
        const char *name;
        std::string file;
        std::vector<MenuText> menus;
    };
    // An item loses its last character whatever it is, normally the line feed, while a title keeps
    // it. A count read takes at most 4 characters: "  02" gives 2 and leaves its line feed to
    // become the next title or item. The menu count is cut to 8 bits, so 258 gives 258 - 256 = 2
    // menus.
    const Case cases[] = {
        {"two menus",
         "2\nFile\n2\nLoad\nExit\nColour\n1\nDither\n",
         {{"File\n", {"Load", "Exit"}}, {"Colour\n", {"Dither"}}}},
        {"first line 0", "0\nFile\n1\nExit\n", {}},
        {"count 0 goes on with the next title",
         "2\nA\n0\nB\n1\nExit\n",
         {{"A\n", {}}, {"B\n", {"Exit"}}}},
        {"item of 18 characters kept whole", "1\nT\n1\n" + k18 + "\n", {{"T\n", {k18}}}},
        {"item of 19 characters loses the 19th, its terminator is the next item",
         "1\nT\n2\n" + k19 + "\nNext\n",
         {{"T\n", {k18, ""}}}},
        {"item of 19 characters, its terminator is the next title",
         "2\nA\n1\n" + k19 + "\nB\n0\n",
         {{"A\n", {k18}}, {"\n", {}}}},
        {"title of 19 characters, its terminator is the count",
         "1\n" + k19 + "\n2\nX\n",
         {{k19, {}}}},
        {"count line of 5 characters after the first line",
         "  02\n1\nExit\nB\n0\n",
         {{"\n", {"Exit"}}, {"B\n", {}}}},
        {"count line of 5 characters after an item count",
         "1\nT\n  03\nA\nB\nC\n",
         {{"T\n", {"", "A", "B"}}}},
        {"empty items", "1\nT\n3\nA\n\nB\n", {{"T\n", {"A", "", "B"}}}},
        {"last line without terminator loses a letter",
         "1\nT\n2\nLoad\nExit",
         {{"T\n", {"Load", "Exi"}}}},
        {"count as atoi reads it", "1\nT\n 2x\nA\nB\nC\n", {{"T\n", {"A", "B"}}}},
        {"count that is not a number", "1\nT\nx3\nA\n", {{"T\n", {}}}},
        {"menu count keeps its low 8 bits", "258\nA\n0\nB\n0\nC\n0\n", {{"A\n", {}}, {"B\n", {}}}},
        {"menu count 256 is no menu", "256\nA\n0\n", {}},
        {"DOS line ends read as line feeds",
         "1\r\nFile\r\n2\r\nLoad\r\nExit\r\n",
         {{"File\n", {"Load", "Exit"}}}},
        {"a carriage return alone stays", "1\nT\r\n1\nA\rB\n", {{"T\n", {"A\rB"}}}},
    };
    for (const auto &c : cases) {
        test::clear_menu_table();
        test::load_menu_bytes(c.file);
        expect_table(c.menus, c.name);
    }
}

TEST_F(MenuFile, KeepsTheTableWithinItsLimits) {
    std::string items21;
    // Two items more than a menu holds. The loader still has to read past them, or "i20" would be
    // taken for the title of the second menu.
    for (int j = 1; j <= 21; ++j) {
        items21 += "i" + std::to_string(j) + "\n";
    }
    std::vector<std::string> first19;
    for (int j = 1; j <= 19; ++j) {
        first19.push_back("i" + std::to_string(j));
    }
    struct Case {
        const char *name;
        std::string file;
        std::vector<MenuText> menus;
    };
    // A file that stops early keeps the menus whose title and count were both read, with the items
    // that arrived. A negative menu count has to be caught before the cut to 8 bits, where -1
    // would become 255. An item starting with NUL has length 0 and so no last character to drop.
    const Case cases[] = {
        {"more than 3 menus: the first 3",
         "4\nA\n0\nB\n0\nC\n1\nX\nD\n0\n",
         {{"A\n", {}}, {"B\n", {}}, {"C\n", {"X"}}}},
        {"more than 19 items: the first 19, the next menu in step",
         "2\nA\n21\n" + items21 + "B\n1\nExit\n",
         {{"A\n", first19}, {"B\n", {"Exit"}}}},
        {"negative item count: no items", "2\nA\n-5\nB\n0\n", {{"A\n", {}}, {"B\n", {}}}},
        {"negative menu count: no menus", "-1\nA\n0\n", {}},
        {"empty file", "", {}},
        {"ends before a title", "3\nA\n1\nX\n", {{"A\n", {"X"}}}},
        {"ends before a count", "3\nA\n1\nX\nB\n", {{"A\n", {"X"}}}},
        {"ends within the items", "2\nA\n3\nX\nY\n", {{"A\n", {"X", "Y"}}}},
        {"ends before the first item", "2\nA\n1\nX\nB\n2\n", {{"A\n", {"X"}}, {"B\n", {}}}},
        {"item beginning with NUL is empty", "1\nA\n2\n\0xyz\nB\n"s, {{"A\n", {"", "B"}}}},
    };
    for (const auto &c : cases) {
        test::clear_menu_table();
        test::load_menu_bytes(c.file);
        expect_table(c.menus, c.name);
        expect_within_limits(c.name);
    }
}

TEST_F(MenuFile, FileThatCannotBeOpenedLeavesTheTable) {
    test::set_menus({{"File", {"Load", "Exit"}}});
    load_menus("/nonexistent-folder/MORWA.MNU");
    expect_table({{"File\n", {"Load", "Exit"}}}, "missing file");
}

// Whatever the file holds, the table stays within its limits and every menu of it can be drawn,
// opened into a buffer of maxmnuarea() + 2 bytes and closed again.
TEST_F(MenuFile, HostileFilesLoadWithinLimits) {
    std::string binary;
    for (int b = 0; b < 256; ++b) {
        binary += static_cast<char>(b);
    }
    const std::string long_line(300, 'W');
    std::vector<std::string> files = {
        "10\n" + std::string("M\n99\n") + binary + binary + "\nN\n-5\nO\n1234\n",
        "99\n" + long_line + "\n" + long_line + "\n" + long_line + "\n",
        "3\nA\n99\n" + long_line + "\n" + binary + "\nB\n-5\nC\n19\n" + long_line,
        "2\n\xff\xff\xff\n\xff"
        "5\n" +
            std::string(40, '\0') + "\nX\n",
        "\0\0\0\n3\n"s + binary,
        "3\n" + k19 + k19 + "\n9999\n" + long_line + long_line + "\nhalf a li",
        "-5\n-5\n-5\n",
        "3\r\nA\r\n2\r\nLoad\r\nExit\r\nB\r\n0\r\nC\r\n99\r\n",
    };
    // The seed is fixed and the C++ standard lays down this generator's sequence, so the same 200
    // files come up on each run. A file gets 0 to 39 pieces; with 0 it is empty.
    std::mt19937 random(13);
    const std::vector<std::string> pieces = {"0",  "1",    "3",       "19",   "20",  "99",
                                             "-5", "  12", "\n",      "\n\n", "\0"s, "\xff",
                                             k18,  k19,    long_line, "Exit"};
    for (int n = 0; n < 200; ++n) {
        std::string file;
        for (int p = static_cast<int>(random() % 40); p > 0; --p) {
            file += pieces[random() % pieces.size()];
        }
        files.push_back(file);
    }
    for (std::size_t f = 0; f < files.size(); ++f) {
        std::string name = "hostile file " + std::to_string(f);
        test::clear_menu_table();
        test::load_menu_bytes(files[f]);
        expect_within_limits(name);
        drawmenus();
        // Allocated after the load, since the size depends on the menus just read.
        std::vector<uint8_t> undermenu(maxmnuarea() + 2u);
        for (int16_t m = 0; m < nummenus; ++m) {
            int16_t x = 0;
            int16_t y = 0;
            // close_menu gets the menu number by pointer; a copy keeps the loop's counter out of
            // its reach.
            int16_t open = m;
            open_menu(m, undermenu.data(), &x, &y);
            close_menu(undermenu.data(), x, y, &open);
        }
    }
    // Ten menus announced, the first of 99 items: the file ends within them, after more than 19.
    test::clear_menu_table();
    test::load_menu_bytes(files[0]);
    EXPECT_EQ(nummenus, 1);
    EXPECT_EQ(menulength[0], 19);
}

TEST_F(MenuFile, MaxMenuAreaCoversTheLargestDropDown) {
    struct Case {
        const char *name;
        uint8_t glyph;
        std::vector<MenuText> menus;
        uint16_t area;
    };
    const std::vector<std::string> five = {"a", "b", "c", "d", "e"};
    const std::vector<std::string> nineteen(19, k18);
    // The areas follow (widest item * glyph width + 4) * (most items * glyph height + 4), and the
    // two maxima may come from different menus. Ten characters and five items at 6 pixels give 64
    // * 34 = 2176; no menus give 4 * 4 = 16. With 13-pixel glyphs 238 * 251 = 59738 still fits 16
    // bits, while 364 * 384 = 139776 comes back as 8704.
    const Case cases[] = {
        {"no menus: an empty drop-down", 6, {}, 16},
        {"widest item and longest menu apart",
         6,
         {{"File", {"Save as...", "0123456789"}}, {"Edit", five}},
         2176},
        {"title not measured", 6, {{"A very long title", {"ab"}}}, 160},
        {"longest item last", 6, {{"T", {"a", "abc", "abcdefg"}}}, 1012},
        {"largest menus with 13-pixel glyphs", 13, {{"T", nineteen}}, 238 * 251},
        {"wraps at 16 bits", 20, {{"T", nineteen}}, static_cast<uint16_t>(364 * 384)},
    };
    for (const auto &c : cases) {
        test::install_test_font(c.glyph, c.glyph);
        test::set_menus(c.menus);
        EXPECT_EQ(maxmnuarea(), c.area) << c.name;
    }
}

} // namespace
