// Start-up files crafted to break the editor: fonts of sizes it cannot lay out (their loading is
// tested case by case in tests/gfx/font_test.cpp, a picture larger than its array in
// tests/app/event_loop_test.cpp), a picture that fills its array, and the largest font with the
// longest menus and the program's own dialogs, where a buffer sized in 16 or 8 bits could come out
// smaller than what goes into it.
#include "hardening/editor_run.h"

#include "dialog/dialogs.h"
#include "gfx/graphics.h"
#include "input/mouse.h"
#include "menu/menus.h"
#include "pc/services.h"
#include "support/device_node.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using hardening::Bytes;
using hardening::EditorFolder;

// A font file of the given sizes with all its glyph bytes and the closing zero.
Bytes font_file(uint8_t width, uint8_t height) {
    Bytes bytes{width, height};
    bytes.resize(2 + 32u * width * height, 0x5A);
    bytes.push_back(0);
    return bytes;
}

struct CraftedFont {
    const char *what;
    Bytes bytes;
};

std::vector<CraftedFont> refused_fonts() {
    return {
        {"0 pixels wide", font_file(0, 6)},        {"0 pixels high", font_file(6, 0)},
        {"8 pixels wide", font_file(8, 6)},        {"14 pixels high", font_file(6, 14)},
        {"255 x 255", {255, 255, 1, 2, 3}},        {"an empty file", {}},
        {"a file that ends after the width", {6}},
    };
}

// The built program with a crafted font in place of its own: it ends at once, as without a font,
// back in text mode with the cursor never shown.
TEST(CraftedFont, TheProgramEndsAsWithoutAFont) {
    for (const CraftedFont &c : refused_fonts()) {
        const test::Scenario scenario;
        scenario.write_file("6x6.blf", std::string(c.bytes.begin(), c.bytes.end()));
        const test::RunResult run = scenario.run_script("state\n");
        // The process says which file and why, and fails.
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find("without its font: 6x6.blf: "), std::string::npos) << run.err;
        EXPECT_EQ(test::lines_of(run.out),
                  (std::vector<std::string>{
                      R"({"mode":3,"cursor":-1,"x":160,"y":100,"buttons":0,"running":false})"}))
            << c.what;
    }
}

// The editor's screen at its first wait, with the given button picture.
Bytes start_screen_with_picture(const Bytes &picture) {
    EditorFolder folder;
    folder.write("BUTTON.PIC", picture);
    hardening::fresh_machine();
    Bytes shown;
    test::StepHost host;
    host.then([&](pc::Machine &) { shown = hardening::screen(); });
    EXPECT_FALSE(hardening::run_editor(host));
    return shown;
}

TEST(CraftedPicture, APictureThatFillsTheArrayIsDrawnWhole) {
    Bytes full{12, 6};
    for (int n = 0; n < 72; ++n) {
        full.push_back(static_cast<uint8_t>(40 + n));
    }
    const Bytes shown = start_screen_with_picture(full);
    ASSERT_EQ(shown.size(), 64000u);
    // Button 2, drawn last, shows the whole picture at (180, 20).
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(shown[static_cast<std::size_t>((20 + y) * 320 + 180 + x)], 40 + y * 12 + x)
                << x << ',' << y;
        }
    }
}

// Three menus of long titles and more items than a menu takes, every item as long as an item can
// be: with the largest glyphs the drop-down buffer is at its largest.
std::string longest_menus() {
    std::string text = "3\n";
    for (char m : {'A', 'B', 'C'}) {
        text += std::string(18, m) + "\n25\n";
        for (int j = 0; j < 25; ++j) {
            text += std::string(18, static_cast<char>('a' + j)) + "\n";
        }
    }
    return text;
}

TEST(LargestFont, TheDropDownBufferHoldsEveryMenu) {
    EditorFolder folder(max_xfontsize, max_yfontsize);
    folder.write("MORWA.MNU", longest_menus());
    hardening::fresh_machine();
    initscrn(19);
    test::install_test_font(max_xfontsize, max_yfontsize);
    load_menus("MORWA.MNU");
    ASSERT_EQ(nummenus, 3);
    const uint16_t area = maxmnuarea();
    EXPECT_EQ(area, (18 * 7 + 4) * (19 * 13 + 4));

    constexpr std::size_t kGuard = 64;
    for (int16_t cm = 0; cm < nummenus; ++cm) {
        Bytes undermenu(area + 2u + kGuard, 0xA5);
        const Bytes before = hardening::screen();
        int16_t menux = 0;
        int16_t menuy = 0;
        open_menu(cm, undermenu.data(), &menux, &menuy);
        EXPECT_EQ(undermenu[0], 18 * 7 + 4) << cm;
        EXPECT_EQ(undermenu[1], 19 * 13 + 4) << cm;
        for (std::size_t n = area + 2u; n < undermenu.size(); ++n) {
            ASSERT_EQ(undermenu[n], 0xA5) << "menu " << cm << " wrote past the buffer at " << n;
        }
        int16_t menu_open = cm;
        close_menu(undermenu.data(), menux, menuy, &menu_open);
        EXPECT_EQ(hardening::screen(), before) << cm;
    }
    unload_font();
}

// The same menus through the editor's own loop and buffer: every menu opened, one after another.
TEST(LargestFont, TheEditorOpensEveryMenu) {
    EditorFolder folder(max_xfontsize, max_yfontsize);
    folder.write("MORWA.MNU", longest_menus());
    hardening::fresh_machine();
    Bytes base;
    std::vector<Bytes> open;
    test::StepHost host;
    host.then([&](pc::Machine &) { base = hardening::screen(); });
    for (int x : {10, 150, 280}) {
        host.click(x, 2).then([&](pc::Machine &) { open.push_back(hardening::screen()); });
    }
    host.click(300, 190).then([&](pc::Machine &) { open.push_back(hardening::screen()); });
    EXPECT_FALSE(hardening::run_editor(host));
    ASSERT_EQ(open.size(), 4u);
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_NE(open[n], base) << "menu " << n << " opened";
    }
    EXPECT_EQ(open[3], base) << "the last menu closed";
    EXPECT_EQ(pc::machine().heap().live_blocks(), 0u);
}

// The program's own dialogs with the largest glyphs, each answered: the screen comes back whole,
// which it would not if the saved block's sizes had wrapped.
TEST(LargestFont, TheProgramsDialogsSaveAndRestoreTheirWholeArea) {
    EditorFolder folder(max_xfontsize, max_yfontsize);
    hardening::fresh_machine();
    Bytes base;
    std::vector<Bytes> shown, after;
    auto show = [&](pc::Machine &) { shown.push_back(hardening::screen()); };
    auto back = [&](pc::Machine &) { after.push_back(hardening::screen()); };
    test::StepHost host;
    host.then([&](pc::Machine &) { base = hardening::screen(); });
    // Load of a file that is not there, then Save as into a folder that is not there and onto a
    // device that takes nothing: each text box, then each message.
    folder.choose(host, 0, hardening::kLoad);
    host.then(show).type("missing").key(13).then(show).key(13).then(back);
    folder.choose(host, 0, hardening::kSaveAs);
    host.then(show).type("nodir/x").key(13).then(show).key(13).then(back);
    folder.choose(host, 0, hardening::kSaveAs);
    // The device is the test's own, in its folder (a faulty save replaces only that); where
    // none can be made, a second missing folder shows a message box the same way.
    const bool device = test::make_device(folder.path() / "full", test::Device::full).empty();
    host.then(show).type(device ? "full" : "nodir/y").key(13).then(show).key(13).then(back);
    folder.choose(host, 0, hardening::kExit);
    EXPECT_TRUE(hardening::run_editor(host));
    ASSERT_EQ(shown.size(), 6u);
    ASSERT_EQ(after.size(), 3u);
    for (std::size_t n = 0; n < shown.size(); ++n) {
        EXPECT_NE(shown[n], base) << "dialog " << n << " shown";
    }
    for (std::size_t n = 0; n < after.size(); ++n) {
        EXPECT_EQ(after[n], base) << "screen after dialog pair " << n;
    }
    EXPECT_EQ(pc::machine().heap().live_blocks(), 0u);
}

} // namespace
