// tests/menu/menu_bar_test.cpp — the menu bar's pixels and the title under the pointer.
#include "menu/menu_test_support.h"

#include <cstdint>
#include <string>

namespace {

using test::MenuTest;

// Two titles of 4 and 5 letters with 6x6 glyphs: light lines at x 0 and 30, text at x 2 and
// 32, dark lines at x 29 and 65, the bar over x 0..65 and y 0..9.
class MenuBar : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        test::set_menus({{"File", {"Load", "Exit"}}, {"Tools", {"Load", "Save as...", "Exit"}}});
    }
};

uint8_t text_pixel(const std::string &text, int left, int x, int y) {
    int cell = (x - left) / 6;
    if (x < left || cell >= static_cast<int>(text.size()) || y < 2 || y > 7) {
        return 0;
    }
    auto code = static_cast<unsigned char>(text[static_cast<std::size_t>(cell)]);
    return test::test_glyph_pixel(code, (x - left) % 6, y - 2, 6, 6) ? 80 : 0;
}

uint8_t expected_bar(int x, int y) {
    if (x > 65 || y > 9) {
        return 0;
    }
    if (x == 0 || x == 30) {
        return 23;
    }
    if (x == 29 || x == 65) {
        return 17;
    }
    if (y == 0) {
        return 23;
    }
    if (y == 9) {
        return 17;
    }
    if (uint8_t letter = text_pixel("File", 2, x, y) | text_pixel("Tools", 32, x, y)) {
        return letter;
    }
    return 20;
}

TEST_F(MenuBar, DrawsSeparatorsTitlesEdgesAndBackground) {
    drawmenus();
    int wrong = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 100; ++x) {
            uint8_t got = getpixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
            if (got != expected_bar(x, y) && ++wrong <= 10) {
                ADD_FAILURE() << "pixel (" << x << ',' << y << ") is " << int{got} << ", not "
                              << int{expected_bar(x, y)};
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // The cell after each title, its line feed, is background: no glyph is drawn for it.
    EXPECT_EQ(getpixel(26, 4), 20);
    EXPECT_EQ(getpixel(62, 4), 20);
}

TEST_F(MenuBar, FillsOnlyWhatIsStillBlank) {
    vmem[5 * 320 + 27] = 7; // in the empty cell after the first title
    vmem[0 * 320 + 10] = 9; // on the top edge
    drawmenus();
    EXPECT_EQ(getpixel(27, 5), 7);
    EXPECT_EQ(getpixel(10, 0), 9);
    EXPECT_EQ(getpixel(28, 5), 20);
}

// With no title the right edge falls left of the screen and is clamped onto column 0, so the
// bar leaves a small mark in the corner.
TEST_F(MenuTest, BarWithoutTitlesMarksTheCorner) {
    drawmenus();
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint8_t want = (x == 0 && y == 0)                           ? 23
                           : ((x == 0 && y <= 9) || (x == 1 && y == 9)) ? 17
                                                                        : 0;
            EXPECT_EQ(getpixel(static_cast<int16_t>(x), static_cast<int16_t>(y)), want)
                << x << ',' << y;
        }
    }
}

TEST_F(MenuBar, CurrentMenuFindsTheTitleUnderThePoint) {
    struct Case {
        int16_t mx, my;
        int8_t title;
    };
    const Case cases[] = {
        {0, 0, 0},    {29, 0, 0},   {30, 0, 1},    {65, 0, 1},   {66, 0, -1},
        {300, 5, -1}, {-100, 5, 0}, {10, 9, 0},    {10, 10, -1}, {40, 9, 1},
        {40, 10, -1}, {10, -50, 0}, {40, 200, -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(current_menu(c.mx, c.my), c.title) << c.mx << ',' << c.my;
    }
}

TEST_F(MenuTest, CurrentMenuWithoutTitlesFindsNone) {
    for (int16_t x : {-5, 0, 1, 10}) {
        EXPECT_EQ(current_menu(x, 0), -1) << x;
    }
}

} // namespace
