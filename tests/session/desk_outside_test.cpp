// Tests of the desk's steps with what comes from outside the editor: the clipboard's keys (what
// Ctrl+C and Ctrl+Shift+C hand the host, what a paste does to the palette, one undo step), a file
// dropped or picked from the recent files (a palette loaded by the person's clicks and keys on
// the menu, a picture handed to the host), and the recent files' list on the status line.
#include "host/session/desk.h"

#include "pc/machine.h"
#include "pc/services.h"
#include "session/waiting_loop.h"
#include "support/step_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using session_test::main_loop;

// Entry 250 active, 253 marked.
void select_250_to_253(uint8_t *active, uint8_t *marker) {
    *active = 250;
    *marker = 253;
}

// Where the tests' menus have Load: the title at (14, 3), the item at (8, 12).
bool load_at_14_3(const char *item, session::MenuPoints &points) {
    // Items other than Load are reported as not found, and points is left alone.
    if (std::string(item) != "Load") {
        return false;
    }
    // The order is the title's x and y, then the item's x and y. The dropped palette's test looks
    // for the item's pair, (8, 12), in the queued steps.
    points = {14, 3, 8, 12};
    return true;
}

session::Mods ctrl(bool shift = false) {
    session::Mods mods;
    mods.ctrl = true;
    mods.left_shift = shift;
    return mods;
}

// The registers lie as red, green and blue triples, so entry 250 starts at byte 750.
std::array<uint8_t, 3> entry(const pc::Machine &m, int e) {
    const auto r = m.dac().registers();
    const auto at = static_cast<std::size_t>(3 * e);
    return {r[at], r[at + 1], r[at + 2]};
}

class DeskOutsideTest : public ::testing::Test {
  protected:
    // The machine is one object shared by all tests, so each starts it anew to lose the colours
    // and keys of the one before.
    void SetUp() override { pc::machine().power_on(); }
    // Steps queued with then() run in here while the loop waits. What a step leaves in the test's
    // locals can therefore be checked only after this call.
    void run() { EXPECT_FALSE(host_.run(main_loop)) << host_.why_not_returned(); }

    // Members are initialised in the order they are declared, so set_ has to stand above desk_,
    // whose bridge is built from it.
    session::SetPalette set_ = session_test::load_registers;
    test::StepHost host_;
    // The two empty places in the bridge include the one for saving, which these tests do not use;
    // the last place is how the desk finds the menu's points.
    session::Desk desk_{session::Bridge{set_, select_250_to_253, {}, {}, load_at_14_3}};
};

TEST_F(DeskOutsideTest, CopyingHandsTheHostTheActiveColourOrTheRangeAsHexLines) {
    session::Answer colour, lines;
    host_.then([&](pc::Machine &m) {
        m.dac().set_register(250, 63, 32, 0);
        m.dac().set_register(251, 0, 0, 42);
        m.dac().set_register(252, 1, 2, 3);
        m.dac().set_register(253, 63, 63, 63);
        desk_.note_wait(m);
        colour = desk_.key(m, session::Key::C, ctrl(), false);
        // With Shift the range 250..253 is copied, one line for each entry and a line end after
        // the last; the single colour has none. Six bits become eight with the full scale kept: 63
        // gives FF, 42 gives AA, 32 gives 82 and 1 gives 04.
        lines = desk_.key(m, session::Key::C, ctrl(true), false);
    });
    run();
    EXPECT_EQ(colour.request, session::Request::copy);
    EXPECT_EQ(colour.text, "#FF8200");
    EXPECT_EQ(lines.request, session::Request::copy);
    EXPECT_EQ(lines.text, "#FF8200\n#0000AA\n#04080C\n#FFFFFF\n");
}

TEST_F(DeskOutsideTest, APastedColourIsTheActiveOneAndHexLinesGoOnFromItEachOneUndoStep) {
    std::vector<std::array<uint8_t, 3>> seen;
    std::string note;
    session::Answer asked;
    host_
        .then([&](pc::Machine &m) {
            desk_.note_wait(m);
            // Ctrl+V changes nothing by itself. It asks the host for the clipboard, and the host
            // answers through paste(), as the next line does.
            asked = desk_.key(m, session::Key::V, ctrl(), false);
            desk_.paste("#FF8000");
            // The colours change when the desk delivers, and the result is a step because the
            // program has new colours to take in. 0x80 becomes 32 of 63.
            EXPECT_EQ(desk_.deliver(m), session::Desk::Delivered::step);
            seen.push_back(entry(m, 250));
        })
        .then([&](pc::Machine &m) {
            desk_.note_wait(m);
            // Six lines from entry 250: 250..255 take them, and none is left over.
            desk_.paste("#000000\n#111111\n#222222\n#333333\n#444444\n#555555\n#666666\n");
            // Seven lines were pasted but entries 250..255 are six, so the seventh has no entry
            // and is only counted in the note. 0x55 becomes 21 in entry 255.
            EXPECT_EQ(desk_.deliver(m), session::Desk::Delivered::step);
            seen.push_back(entry(m, 250));
            seen.push_back(entry(m, 255));
            note = desk_.status(m, false).note;
        })
        .then([&](pc::Machine &m) {
            desk_.note_wait(m);
            // One undo puts back both ends of the pasted run, and entry 250 returns to the first
            // paste's 63, 32, 0, not to what it held before that.
            EXPECT_EQ(desk_.run(m, session::command_of("undo")), session::Ran::changed);
            seen.push_back(entry(m, 250));
            seen.push_back(entry(m, 255));
        });
    run();
    EXPECT_EQ(asked.request, session::Request::paste);
    EXPECT_EQ(seen, (std::vector<std::array<uint8_t, 3>>{
                        {63, 32, 0}, {0, 0, 0}, {21, 21, 21}, {63, 32, 0}, {0, 0, 0}}));
    EXPECT_EQ(note, "pasted 6 colours into entries 250..255, 1 more past entry 255 left out");
}

TEST_F(DeskOutsideTest, ADroppedPaletteIsLoadedByClicksOnTheMenuAndItsNameTyped) {
    std::vector<host_input::InputStep> queued;
    session::Answer palette, picture;
    host_.then([&](pc::Machine &m) {
        desk_.note_wait(m);
        // The mouse is given x in double units: 200 here is the 100 that the last queued step
        // moves back to.
        m.mouse().move_to(2 * 100, 150);
        palette = desk_.open_file("/a/b.pal");
        // The ending is recognised in capitals too. A picture queues nothing: its path goes
        // straight back to the host.
        picture = desk_.open_file("/a/Art.PNG");
        EXPECT_EQ(desk_.deliver(m), session::Desk::Delivered::step);
        // Copied within the step, so that the checks after run() see the queue as one delivery
        // left it.
        queued.assign(desk_.input().steps().begin(), desk_.input().steps().end());
    });
    run();
    EXPECT_TRUE(palette.taken());
    EXPECT_EQ(picture.request, session::Request::open_picture);
    EXPECT_EQ(picture.text, "/a/Art.PNG");
    // The move to the title went to the PC; then the press and release there, the item's click,
    // the eight characters, Enter, and the pointer back where it was.
    ASSERT_EQ(queued.size(), 2u + 3u + 8u + 1u + 1u);
    using Kind = host_input::InputStep::Kind;
    EXPECT_EQ(queued[0].kind, Kind::Buttons);
    EXPECT_EQ(queued[0].buttons, pc::kLeftButton);
    EXPECT_EQ(queued[2].kind, Kind::Move);
    EXPECT_EQ(std::pair(queued[2].x, queued[2].y), std::pair(8, 12));
    std::string typed;
    // Places 0 and 1 are the title's press and release, 2 to 4 the item's move, press and release;
    // the name is in 5 to 12, Enter (13) in 13 and the way back in 14.
    for (std::size_t i = 5; i < 13; ++i) {
        typed += static_cast<char>(queued[i].key.character);
    }
    EXPECT_EQ(typed, "/a/b.pal");
    EXPECT_EQ(queued[13].key.character, 13);
    EXPECT_EQ(std::pair(queued[14].x, queued[14].y), std::pair(100, 150));
}

TEST_F(DeskOutsideTest, ANameTheLoadDialogCannotTakeIsRefusedOnTheStatusLine) {
    std::string note;
    host_.then([&](pc::Machine &m) {
        desk_.note_wait(m);
        // The accented letter is two bytes of UTF-8, both above the ASCII range. Nothing is
        // refused yet at this call; the reason comes with the delivery.
        desk_.open_file("/a/caf\xc3\xa9.pal");
        // The result is ran, not step: the desk dealt with the file itself and gave the program
        // nothing, so no half-typed name is left in the queue.
        EXPECT_EQ(desk_.deliver(m), session::Desk::Delivered::ran);
        note = desk_.status(m, false).note;
        EXPECT_TRUE(desk_.input().empty());
    });
    run();
    EXPECT_EQ(
        note,
        "/a/caf\xc3\xa9.pal: the editor's Load takes names of printable ASCII characters only");
}

TEST_F(DeskOutsideTest, CtrlOListsTheRecentFilesAndADigitOpensOne) {
    std::vector<std::string> notes;
    session::Answer picked, left;
    // The desk is given a function, not a list, and the paths it returns are shown by file name
    // alone.
    desk_.set_recent_files([] {
        return std::vector<std::filesystem::path>{"/p/sky.gpl", "/p/art.png", "/q/game.pal"};
    });
    host_.then([&](pc::Machine &m) {
        desk_.note_wait(m);
        EXPECT_TRUE(desk_.key(m, session::Key::O, ctrl(), false).taken());
        notes.push_back(desk_.status(m, false).note);
        EXPECT_FALSE(desk_.status(m, true).entry) << "the list has the whole line";
        // The digit counts from 1, so 2 picks the second path. The request carries the whole path,
        // though the line showed only art.png.
        picked = desk_.key(m, session::Key::Digit2, {}, false);
        notes.push_back(desk_.status(m, false).note);
        desk_.key(m, session::Key::O, ctrl(), false);
        left = desk_.key(m, session::Key::Escape, {}, false);
        notes.push_back(desk_.status(m, false).note);
    });
    run();
    EXPECT_EQ(notes[0], "recent:  1 sky.gpl  2 art.png  3 game.pal");
    EXPECT_EQ(picked.request, session::Request::open_picture);
    EXPECT_EQ(picked.text, "/p/art.png");
    // Taking six characters from the start is fine for an empty note too: substr then gives an
    // empty string, which differs from "recent".
    EXPECT_NE(notes[1].substr(0, 6), "recent") << "the list closed";
    EXPECT_TRUE(left.taken()) << "Esc is the list's, not the program's";
    EXPECT_NE(notes[2].substr(0, 6), "recent");
}

} // namespace
