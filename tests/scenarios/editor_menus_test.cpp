// The menus end to end: every change of the menu state, and what a press does in each.
#include "editor_scenario.h"

#include <gtest/gtest.h>

namespace {

using editor::at;
using editor::Menus;
using editor::Point;
using test::Dump;
using test::lines_of;
using test::Scenario;

bool dropdown_shown(const Dump &d, const Menus &m, int i) {
    int x1 = m.menux(i), y1 = m.menuy(), x2 = x1 + m.width(i) - 1, y2 = y1 + m.height(i) - 1;
    return d.pixel(x1, y1) == 23 && d.pixel(x1, y2 - 1) == 23 && d.pixel(x2, y1 + 1) == 17 &&
           d.pixel(x2, y2) == 17 && d.pixel(x1 + 1, y2) == 17 && d.pixel(x1 + 1, y1 + 1) == 20;
}

// Each script starts with a dump of the start-up screen as start.bin.
class Menu : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_GE(menus.titles.size(), 2u) << "the tests need two menus";
        ASSERT_FALSE(menus.items[0].empty());
    }
    test::RunResult run(const std::string &script) {
        auto r = scenario.run_script("dump start.bin\n" + script);
        start = scenario.read_dump("start.bin");
        return r;
    }
    Dump dump(const std::string &name) const { return scenario.read_dump(name); }
    const Menus menus = Menus::startup();
    const Scenario scenario;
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
    for (int y = menus.menuy(); y < menus.menuy() + menus.height(0); ++y) {
        for (int x = menus.menux(0); x < menus.menux(1); ++x) {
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
    const Point border{menus.menux(m) + 1, menus.menuy() + 1}; // above the first item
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
    auto [m, k] = menus.find("Exit");
    ASSERT_GE(m, 0) << "no Exit item";
    // A point of the Exit item that lies over the grid, if the menu reaches that far.
    const int x = std::max(21, menus.menux(m) + 2);
    const int y = std::max(21, menus.item(m, k).y);
    if (x >= menus.menux(m) + menus.width(m) - 1 || y > menus.menuy() + 2 + k * menus.yf) {
        GTEST_SKIP() << "Exit does not lie over the grid with these start-up files";
    }
    const auto r = run(at("click", menus.title(m)) + "click " + std::to_string(x) + ' ' +
                       std::to_string(y) + "\nstate\n");
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(lines_of(r.out).size(), 1u);
    EXPECT_NE(r.out.find("\"running\":false"), std::string::npos) << "Exit was chosen";
}

TEST_F(Menu, APressInTheOpenMenuOverAnotherTitleDoesNotOpenIt) {
    const int title1_left = menus.title_x(1) - menus.h() + 1;
    const int right = menus.menux(0) + menus.width(0) - 1;
    if (right < title1_left) {
        GTEST_SKIP() << "the first menu does not reach under the second title";
    }
    const auto r = run(at("click", menus.title(0)) + "click " + std::to_string(title1_left) + ' ' +
                       std::to_string(menus.menuy() + 1) + "\ndump after.bin\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Dump after = dump("after.bin");
    EXPECT_FALSE(dropdown_shown(after, menus, 1));
    EXPECT_EQ(after.screen, start.screen);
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
