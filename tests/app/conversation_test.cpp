// tests/app/conversation_test.cpp — the cursor hidden around every drawing step and shown after
// it, read from the machine's call log: the cursor is drawn by the host, never into display
// memory, so only the order of the calls can show it.

#include "app_fixture.h"

#include "app/commands.h"
#include "app/event_loop.h"
#include "app/grid.h"
#include "dialog/dialogs.h"
#include "menu/menus.h"

#include <fstream>
#include <functional>

namespace {

using apptest::set_item;

using apptest::EditorInFolder;

// File (Load, Save as..., Exit) as the table and as the menu file; File's title is at (5, 3) and
// its item k answers in the rows 9 + 6 (k - 1) .. 14 + 6 (k - 1).
void menu_file_and_table() {
    std::ofstream("MORWA.MNU") << "1\nFile\n3\nLoad\nSave as...\nExit\n";
    nummenus = 1;
    set_item(0, 0, "File\n");
    set_item(0, 1, "Load");
    set_item(0, 2, "Save as...");
    set_item(0, 3, "Exit");
    menulength[0] = 3;
}

struct Case {
    const char *what;
    std::function<void(test::StepHost &)> steps; // the log is on from the start of the piece,
                                                 // or from a step that starts it
    std::function<void()> piece;
    bool log_from_start;
    const char *want;
};

void start_log(pc::Machine &) {
    apptest::start_call_log();
}
void stop_log(pc::Machine &m) {
    m.call_log().stop();
}

void exit_by_menu(test::StepHost &host) {
    host.click(5, 3).click(10, 23);
}

TEST_F(EditorInFolder, EveryDrawingStepHidesTheCursorAndShowsItAfter) {
    char used = 0;
    const Case cases[] = {
        {"selecting a colour", [](test::StepHost &) {}, [] { set_colour(30, 30); }, true,
         "hide draw show"},
        {"marking the range end", [](test::StepHost &) {}, [] { set_range_marker(30, 30); }, true,
         "hide draw show"},
        {"opening a drop-down in the main loop",
         [](test::StepHost &h) {
             h.then(start_log).move(5, 3).press().release().then(stop_log);
             exit_by_menu(h);
         },
         handle_menu_IO, false, "hide draw show"},
        {"closing a drop-down by a press elsewhere",
         [](test::StepHost &h) {
             h.click(5, 3).then(start_log).move(250, 150).press().release().then(stop_log);
             exit_by_menu(h);
         },
         handle_menu_IO, false, "hide draw show"},
        {"the main loop from its start to Exit", [](test::StepHost &h) { exit_by_menu(h); },
         handle_menu_IO, true,
         // drawn with the cursor shown; the menu opened, closed for the command; hidden at the end
         "show draw hide draw show hide draw show hide"},
        {"a message box answered by Enter", [](test::StepHost &h) { h.key(13); },
         [] { choose("Unable to open file.", 1, "Okay", 13); }, true,
         "hide draw show hide draw show"},
        {"the text-entry box, a key typed, left by Esc",
         [](test::StepHost &h) { h.key('a').key(27); },
         [&used] { taketext("What would you like to load", &used, 2, "Okay", 13, "Cancel", 27); },
         true,
         // the box; the first key: no cursor to erase yet, then the text; Esc: the cursor erased,
         // the field drawn again; the box taken away, the cursor left hidden for the caller
         "hide draw show hide show hide draw show hide draw show hide draw show hide draw"},
        {"Load of a missing file: the text box, its caller's show, the message box",
         [](test::StepHost &h) { h.type("x").key(13).key(13); }, [] { handle_option(0, 1); }, true,
         // the text box as above, left by Enter; the caller's show; the message box answered by
         // Enter; the caller's show again, on a cursor the message box left shown
         "hide draw show hide show hide draw show hide draw show hide draw show hide draw "
         "show "
         "hide draw show hide draw show "
         "show"},
    };
    for (const auto &c : cases) {
        pc::machine().power_on();
        initscrn(19);
        initmouse();
        apptest::install_distinct_font();
        menu_file_and_table();
        activecolour = 0;
        range_marker = 0;
        done = 0;
        draw_palette();
        showmouse(1);
        test::StepHost host;
        c.steps(host);
        if (c.log_from_start) {
            apptest::start_call_log();
        }
        EXPECT_TRUE(host.run(c.piece)) << c.what;
        EXPECT_EQ(apptest::cursor_and_drawing(), c.want) << c.what;
        unload_font();
    }
}

TEST_F(EditorInFolder, ReselectingTheSameCellTouchesNeitherScreenNorCursor) {
    draw_palette();
    showmouse(1);
    set_colour(30, 30);
    set_range_marker(50, 50);
    apptest::start_call_log();
    set_colour(35, 35);
    set_range_marker(45, 50);
    EXPECT_EQ(apptest::cursor_and_drawing(), "");
}

} // namespace
