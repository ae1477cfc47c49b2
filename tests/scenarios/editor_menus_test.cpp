// The menus end to end: every change of the menu state, and what a press does in each, with the
// tests' own menu file (editor_scenario.h) and its layout written out as numbers.
#include "editor_scenario.h"

#include <gtest/gtest.h>

namespace {

using editor::at;
using editor::Menus;
using editor::Point;
using test::Dump;
using test::lines_of;

bool dropdown_shown(const Dump &d, const Menus &m, int i) {
    const auto [x1, y1, x2, y2] = m.drop_down(i);
    return d.pixel(x1, y1) == 23 && d.pixel(x1, y2 - 1) == 23 && d.pixel(x2, y1 + 1) == 17 &&
           d.pixel(x2, y2) == 17 && d.pixel(x1 + 1, y2) == 17 && d.pixel(x1 + 1, y1 + 1) == 20;
}

// Each script starts with a dump of the start-up screen as start.bin.
class Menu : public ::testing::Test {
  protected:
    test::RunResult run(const std::string &script) {
        auto r = scenario.run_script("dump start.bin\n" + script);
        start = scenario.read_dump("start.bin");
        return r;
    }
    Dump dump(const std::string &name) const { return scenario.read_dump(name); }
    const Menus menus{};
    const editor::MenuScenario scenario;
    Dump start;
};

TEST_F(Menu, APressOnATitleOpensItsMenuAndWaitsForTheRelease) {
    const auto r = run(at("move", menus.title(0)) + "press left\ndump open.bin\n" +
                       "move 100 100\ndump held.bin\nrelease left\ndump released.bin\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Dump open = dump("open.bin");
    EXPECT_TRUE(dropdown_shown(open, menus, 0));
    EXPECT_FALSE(dropdown_shown(start, menus, 0));
    EXPECT_EQ(dump("held.bin").screen, open.screen) << "the press over the grid is not taken";
    EXPECT_EQ(dump("released.bin").screen, open.screen) << "the menu stays open";
}

TEST_F(Menu, ItsOwnTitleLeavesItOpenWithoutWaitingAndAPressElsewhereClosesItAndActs) {
    const auto r = run(at("click", menus.title(0)) + at("move", menus.title(0)) +
                       "press left\ndump same.bin\n"
                       "move 100 100\ndump elsewhere.bin\nrelease left\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Dump same = dump("same.bin"), elsewhere = dump("elsewhere.bin");
    EXPECT_TRUE(dropdown_shown(same, menus, 0));
    EXPECT_FALSE(dropdown_shown(elsewhere, menus, 0));
    // Not waiting for the release, the press closed the menu and then selected cell 170.
    EXPECT_EQ(elsewhere.pixel(100, 100), 14);
    EXPECT_EQ(elsewhere.pixel(290, 15), 170);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 150; ++x) {
            ASSERT_EQ(elsewhere.pixel(x, y), start.pixel(x, y)) << "put back at " << x << ',' << y;
        }
    }
}

TEST_F(Menu, AnotherTitleClosesTheOpenMenuOpensItsOwnAndWaits) {
    const auto r = run(at("click", menus.title(0)) + at("move", menus.title(1)) +
                       "press left\ndump other.bin\nmove 100 100\ndump held.bin\n"
                       "release left\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Dump other = dump("other.bin");
    EXPECT_TRUE(dropdown_shown(other, menus, 1));
    for (int y = 6; y <= 27; ++y) { // drop-down 0, left of drop-down 1
        for (int x = 3; x < 33; ++x) {
            ASSERT_EQ(other.pixel(x, y), start.pixel(x, y)) << "menu 0 gone at " << x << ',' << y;
        }
    }
    EXPECT_EQ(dump("held.bin").screen, other.screen);
}

TEST_F(Menu, APressAnywhereElseClosesTheMenu) {
    const auto r =
        run(at("click", menus.title(0)) + "click 250 150\ndump closed.bin\n" +
            at("click", menus.title(1)) + "click 165 180 right\ndump closed2.bin\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dump("closed.bin").screen, start.screen);
    EXPECT_EQ(dump("closed2.bin").screen, start.screen);
}

TEST_F(Menu, APressInTheMenuClosesItCarriesOutTheItemAndWaits) {
    auto [m, k] = menus.find("Dither");
    ASSERT_GE(m, 0) << "no Dither item";
    const Point item = menus.item(m, k);
    const Point border{menus.drop_down(m).x1 + 1, 7}; // above the first item
    const auto r = run(at("click", menus.title(m)) + at("move", item) +
                       "press left\nmove 100 100\ndump held.bin\nrelease left\n" +
                       at("click", menus.title(m)) + at("click", border) + "dump border.bin\n" +
                       "state\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dump("held.bin").screen, start.screen)
        << "closed, Dither of one entry did nothing, and the press over the grid waited";
    EXPECT_EQ(dump("border.bin").screen, start.screen) << "the border is no item";
    EXPECT_EQ(dump("border.bin").dac, start.dac);
}

TEST_F(Menu, APressInTheOpenMenuWinsOverWhatLiesUnderIt) {
    // Exit, item 3 of the first menu, answers in the rows 21..26 of x 3..66: (30, 24) is also
    // a point of cell 16 of the grid.
    const auto r = run(at("click", menus.title(0)) + "click 30 24\nstate\n");
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(lines_of(r.out).size(), 1u);
    EXPECT_NE(r.out.find("\"running\":false"), std::string::npos) << "Exit was chosen";
}

TEST_F(Menu, APressInTheOpenMenuOverAnotherTitleDoesNotOpenIt) {
    // (30, 7): the first column of the second title's zone and the second row of the first
    // drop-down, above its first item: the press closes the menu and chooses nothing.
    const auto r = run(at("click", menus.title(0)) + "click 30 7\ndump after.bin\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Dump after = dump("after.bin");
    EXPECT_FALSE(dropdown_shown(after, menus, 1));
    EXPECT_EQ(after.screen, start.screen);
}

TEST_F(Menu, ItemsAnswerOneRowBelowTheirTextAndTheDropDownEndsAtItsLastColumn) {
    // Drop-down 0 covers x 3..66, y 6..27; Exit, item 3, is written at y 20 and answers in the
    // rows 21..26; y 27, the bottom row, is no item.
    struct Case {
        int x, y;
        bool exits;
        const char *what;
    };
    const Case cases[] = {
        {10, 21, true, "Exit's first row"},
        {10, 26, true, "Exit's last row"},
        {66, 24, true, "the drop-down's last column"},
        {10, 20, false, "the row Exit is written in answers for Save as..."},
        {10, 27, false, "the bottom row: no item"},
        {67, 24, false, "right of the drop-down: the menu closes"},
    };
    for (const auto &c : cases) {
        const auto r = run(at("click", menus.title(0)) + at("click", {c.x, c.y}) + "state\n");
        ASSERT_EQ(lines_of(r.out).size(), 1u) << c.what << r.err;
        EXPECT_EQ(r.out.find("\"running\":false") != std::string::npos, c.exits) << c.what;
    }
}

TEST_F(Menu, ExitEndsTheProgramInTheModeItFound) {
    const auto r = run(menus.choose("Exit") + "state\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(R"({"mode":3,"cursor":-1,)", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(R"("running":false})"), std::string::npos) << lines[0];
}

} // namespace
