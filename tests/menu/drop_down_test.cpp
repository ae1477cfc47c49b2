// tests/menu/drop_down_test.cpp — opening a drop-down under its title, the hit tests inside it,
// and closing it.
#include "input/mouse.h"
#include "menu/menu_test_support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using test::MenuTest;

// Titles of 4 and 5 letters with 6x6 glyphs; the second menu's longest item has 10 characters,
// so its drop-down covers x 33..96 and y 6..27, items written at y 8, 14 and 20.
class DropDown : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        test::set_menus({{"File", {"Exit"}}, {"Tools", {"Load", "Save as...", "Exit"}}});
        drawmenus();
        // The buffer holds a width byte and a height byte, then one byte per pixel. It has to be
        // sized after set_menus, because the largest area depends on the menus in place.
        undermenu.resize(maxmnuarea() + 2u);
    }
    std::vector<uint8_t> undermenu;
};

// Gives the colour expected at a pixel of the open "Tools" drop-down, and is meaningful only
// inside its box. The order of the checks settles the corners: the light edge, 23, stops one pixel
// short at the top right and bottom left, so (96, 6) and (33, 27) fall through to the dark edge,
// 17.
uint8_t expected_drop_down(int x, int y) {
    if (x == 33 && y < 27) {
        return 23;
    }
    if (y == 6 && x < 96) {
        return 23;
    }
    if (x == 96 || y == 27) {
        return 17;
    }
    const char *items[] = {"Load", "Save as...", "Exit"};
    int row = (y - 8) / 6;
    int cell = (x - 35) / 6;
    // The range checks must come before the array access: on y 26, just below the last item, row
    // is 3 and items[3] does not exist. They also keep out y 7 and x 34, whose negative offsets
    // round to row or cell 0.
    if (y >= 8 && y < 26 && x >= 35 && cell < static_cast<int>(std::strlen(items[row])) &&
        test::test_glyph_pixel(static_cast<unsigned char>(items[row][cell]), (x - 35) % 6,
                               (y - 8) % 6, 6, 6)) {
        return 80;
    }
    return 20;
}

TEST_F(DropDown, OpensUnderItsTitleOverTheBar) {
    // Taken before the menu opens, this copy serves twice: as the expected picture outside the box
    // and as the expected content of the saved block.
    std::vector<uint8_t> before = test::screen_copy();
    int16_t menux = 0;
    int16_t menuy = 0;
    open_menu(1, undermenu.data(), &menux, &menuy);
    EXPECT_EQ(menux, 33);
    EXPECT_EQ(menuy, 6);
    // The block starts with its size: ten characters of 6 pixels plus 4 for the frame make 64,
    // three items of 6 rows plus 4 make 22.
    EXPECT_EQ(undermenu[0], 64);
    EXPECT_EQ(undermenu[1], 22);
    int wrong = 0;
    // The scan reaches past the box on every side, so drawing outside it is caught too. At most
    // ten wrong pixels are listed, but all are counted.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            bool inside = x >= 33 && x <= 96 && y >= 6 && y <= 27;
            uint8_t want = inside ? expected_drop_down(x, y) : before[y * 320 + x];
            uint8_t got = getpixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
            if (got != want && ++wrong <= 10) {
                ADD_FAILURE() << "pixel (" << x << ',' << y << ") is " << int{got} << ", not "
                              << int{want};
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // The saved block is the area as it was, the bar's lowest four rows at its top.
    for (int y = 6; y <= 27; ++y) {
        for (int x = 33; x <= 96; ++x) {
            // Pixels follow the two size bytes row by row, 64 to a row, so (33, 7) is at index 66.
            ASSERT_EQ(undermenu[2 + (y - 6) * 64 + (x - 33)], before[y * 320 + x]) << x << ',' << y;
        }
    }
}

TEST_F(DropDown, CloseRestoresTheScreenAndTheCursorCount) {
    for (int16_t shown : {0, 1}) {
        // The cursor stays shown from here on, so the hidden case has to run first.
        if (shown) {
            showmouse(1);
        }
        int16_t visibility = pc::machine().mouse().visibility();
        std::vector<uint8_t> before = test::screen_copy();
        int16_t menux = 0;
        int16_t menuy = 0;
        int16_t menu_open = 1;
        open_menu(1, undermenu.data(), &menux, &menuy);
        // Without this check, an open_menu that drew nothing would let the comparison after
        // closing pass.
        ASSERT_NE(test::screen_copy(), before);
        close_menu(undermenu.data(), menux, menuy, &menu_open);
        EXPECT_EQ(menu_open, -1);
        EXPECT_TRUE(test::screen_copy() == before) << "screen not restored, cursor " << shown;
        EXPECT_EQ(pc::machine().mouse().visibility(), visibility) << "cursor " << shown;
    }
}

// The frame alone remains: 0 items and 0 characters plus 4 pixels each way, so the buffer needs 4
// * 4 + 2 = 18 bytes.
TEST_F(MenuTest, MenuWithoutItemsOpensAsAFourByFourBox) {
    test::set_menus({{"File", {}}});
    drawmenus();
    std::vector<uint8_t> before = test::screen_copy();
    std::vector<uint8_t> undermenu(maxmnuarea() + 2u);
    ASSERT_EQ(undermenu.size(), 18u);
    int16_t menux = 0;
    int16_t menuy = 0;
    open_menu(0, undermenu.data(), &menux, &menuy);
    EXPECT_EQ(menux, 3);
    EXPECT_EQ(menuy, 6);
    EXPECT_EQ(undermenu[0], 4);
    EXPECT_EQ(undermenu[1], 4);
    const uint8_t want[4][4] = {
        {23, 23, 23, 17},
        {23, 20, 20, 17},
        {23, 20, 20, 17},
        {17, 17, 17, 17},
    };
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            bool inside = x >= 3 && x <= 6 && y >= 6 && y <= 9;
            uint8_t expected = inside ? want[y - 6][x - 3] : before[y * 320 + x];
            EXPECT_EQ(getpixel(static_cast<int16_t>(x), static_cast<int16_t>(y)), expected)
                << x << ',' << y;
        }
    }
}

// The far limits are start plus size and lie outside: 33 + 64 = 97 and 6 + 22 = 28, so 96 and 27
// are the last positions that count as inside.
TEST_F(DropDown, OnOpenMenuHoldsTheLeftAndTopEdgesOnly) {
    struct Case {
        int16_t mx, my;
        int8_t inside;
    };
    const Case cases[] = {
        {33, 6, 1}, {96, 27, 1}, {97, 6, 0}, {33, 28, 0}, {32, 6, 0}, {33, 5, 0}, {60, 15, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(on_open_menu(c.mx, c.my, 33, 6, 64, 22), c.inside) << c.mx << ',' << c.my;
    }
}

// Items count from 1, and 0 means none. With the menu at y 6, item n covers the six rows from 9 +
// 6 * (n - 1): item 1 has 9 to 14, although its text is at 8 to 13. Row 8 thus selects nothing,
// and a row past the last item gives 0, as 123 does with 19 items.
TEST_F(DropDown, CurrentOptionIsOneRowBelowTheItemText) {
    struct Case {
        int16_t my, length;
        int8_t item;
    };
    const Case cases[] = {
        {8, 3, 0},  {9, 3, 1},  {14, 3, 1},  {15, 3, 2},    {20, 3, 2},   {21, 3, 3},
        {26, 3, 3}, {27, 3, 0}, {-50, 3, 0}, {1000, 3, 0},  {9, 0, 0},    {100, 0, 0},
        {6, 1, 0},  {9, 1, 1},  {15, 1, 0},  {122, 19, 19}, {123, 19, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(current_option(c.my, 6, c.length), c.item) << c.my << " of " << c.length;
    }
}

} // namespace
