// tests/dialog/taketext_test.cpp — the text-entry dialog: its layout, the line editor and its
// view, the text cursor, how it ends, and the screen, cursor and memory as it leaves them.
#include "dialog/dialog_fixture.h"
#include "dialog/dialogs.h"
#include "input/mouse.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using test::ButtonSpan;
using test::DialogTest;
using test::FieldView;
using test::Picture;
using test::Rect;
using test::StepHost;

// The load prompt with 6x6 glyphs: a field of 26 cells from x 82, glyph rows from y 98.
constexpr int kTextX1 = 82;
constexpr int kTextY = 98;
// The field's right end follows from these: 82 + 6 * 26 = 238, the column just after the last
// cell. An insert cursor may stand there, so a full field of 26 characters still shows its cursor.
constexpr int kCells = 26;

// The returned pointer leads into a buffer that the next call clears, so the text is copied into a
// string at once, up to its first zero byte. The button written to buttonused is an index in
// argument order: 0 for Okay (Enter), 1 for Cancel (Esc).
std::string load(char *buttonused) {
    return reinterpret_cast<const char *>(
        taketext("What would you like to load", buttonused, 2, "Okay", 13, "Cancel", 27));
}

// "abab…", so that a view scrolled by one cell reads differently.
std::string alternating(std::size_t n) {
    // 'a' is 97 and 'b' is 98, so read_field sees them as 'o' and 'e', and a view shifted by one
    // cell flips every filled cell. A shift by two looks the same in the cells; there the check on
    // the cursor's column tells the views apart.
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += (i % 2 == 0) ? 'a' : 'b';
    }
    return s;
}

// Each key helper queues one key and returns the host, so calls nest and read from the inside out:
// home(h.type("abc")) types first and presses Home after it. The order of nesting is the order of
// the keys.
StepHost &home(StepHost &h) {
    return h.extended(71);
}
StepHost &left(StepHost &h) {
    return h.extended(75);
}
StepHost &right(StepHost &h) {
    return h.extended(77);
}
StepHost &end(StepHost &h) {
    return h.extended(79);
}
StepHost &insert(StepHost &h) {
    return h.extended(82);
}
StepHost &del(StepHost &h) {
    return h.extended(83);
}
StepHost &backspace(StepHost &h) {
    // Backspace arrives as an ordinary key with code 8, unlike the editing keys above, which are
    // extended keys known by their scan code.
    return h.key(8);
}

TEST_F(DialogTest, TaketextLaysOutItsBoxFieldButtonsAndTitle) {
    struct Case {
        const char *name;
        std::function<void(char *)> call;
        Rect box;
        std::vector<ButtonSpan> buttons;
        int title_x, title_y;
        std::string title;
        // textx1 is the first glyph column and textx2 the column after the last cell, so (textx2 -
        // textx1) / 6 is the number of cells. The black area reaches one pixel further on both
        // sides, and the edges one more.
        int textx1, textx2, texty;
    };
    // The widths follow from the title with glyphs six wide. The load prompt has 27 characters: 27
    // * 6 + 12 = 174 columns, x 73 to 246, with the title 6 in from the left. Its field starts 9
    // in, at 82, and ends at 246 - 8 = 238, which gives 26 cells, one fewer than the title has
    // characters. A changed title or font size moves all of these numbers.
    const Case cases[] = {
        {"the load prompt",
         [](char *used) { load(used); },
         {73, 82, 246, 117},
         {{{125, 107, 153, 115}, "Okay"}, {{155, 107, 195, 115}, "Cancel"}},
         79,
         85,
         "What would you like to load",
         82,
         238,
         98},
        {"the save prompt",
         [](char *used) {
             // This title has 34 characters, so the box is 34 * 6 + 12 = 216 columns wide and the
             // field holds 33 cells. The buttons stay where they were under the load prompt,
             // because they are centred on the screen and not placed from the box's edge.
             taketext("What would you like to save it as?", used, 2, "Okay", 13, "Cancel", 27);
         },
         {52, 82, 267, 117},
         {{{125, 107, 153, 115}, "Okay"}, {{155, 107, 195, 115}, "Cancel"}},
         58,
         85,
         "What would you like to save it as?",
         61,
         259,
         98},
        {"no buttons: four rows of cells, the field above the bottom",
         [](char *used) { taketext("Type a name", used, 0); },
         {121, 88, 198, 111},
         {},
         127,
         91,
         "Type a name",
         130,
         190,
         102},
    };
    for (const auto &c : cases) {
        // Each case starts from a fresh machine, pattern and font. SetUp also takes `before` and
        // the block count anew, so it has to run before either is used for the expected picture or
        // the checks.
        SetUp();
        Picture want(before);
        want.dialog(c.box, c.buttons, c.title_x, c.title_y, c.title);
        // The field must be painted after the dialog: raised() fills the whole box with its face
        // colour and would cover a field drawn earlier.
        want.field(c.textx1, c.textx2, c.texty);

        test::Screen shown;
        StepHost host;
        // The copy is taken while the dialog waits for its first key. No text cursor is drawn at
        // that point, so the expected picture needs none; after the Enter the box would already be
        // gone.
        host.then([&](pc::Machine &) { shown = test::screen_copy(); }).key(13);
        // No button has the index 'q', so a 0 found here afterwards was written by the call.
        char used = 'q';
        ASSERT_TRUE(run(host, [&] { c.call(&used); })) << c.name;
        EXPECT_EQ(used, 0) << c.name;
        EXPECT_EQ(test::screen_differences(shown, want.pixels()), "") << c.name;
        EXPECT_EQ(test::screen_copy(), before) << c.name << ": the screen is put back";
        // This differs from choose, which shows the cursor again. A caller of taketext has to call
        // showmouse(1) itself to get back to the visibility of 0 it entered with.
        EXPECT_EQ(visibility(), -1) << c.name << ": the cursor is left hidden for the caller";
        EXPECT_EQ(live_blocks(), baseline_blocks) << c.name;
    }
}

// Each case types its keys, looks at the field, and ends with Esc, which is a hot key and so is
// never typed. The view starts at `doffset`; the cursor stands before character `pos`.
TEST_F(DialogTest, TaketextEditsTheLineAndScrollsItsView) {
    struct Case {
        const char *name;
        std::function<void(StepHost &)> keys;
        std::string text;
        // pos counts characters from the start of the text and doffset is the first character in
        // view, so the cursor stands in cell pos - doffset.
        int pos, doffset;
        bool overwrite;
    };
    // 26 characters just fill the field and 27 are the first to scroll it in insert mode. With 40,
    // End has to bring the view to 40 - 26 = 14, which puts the cursor on the column after the
    // last cell.
    const std::string a26 = alternating(26);
    const std::string a27 = alternating(27);
    const std::string a40 = alternating(40);
    // The two modes scroll at different lengths. The insert cursor is one column wide and may
    // stand after the last cell, so position 26 still fits with offset 0. The overwrite cursor
    // needs a cell of its own: at position 26 the view moves to offset 1 and the block covers the
    // last cell, from x 82 + 6 * 25 = 232.
    const Case cases[] = {
        {"abc Home x inserts", [](StepHost &h) { home(h.type("abc")).type("x"); }, "xabc", 1, 0,
         false},
        {"abc Home x overwrites", [](StepHost &h) { home(insert(h).type("abc")).type("x"); }, "xbc",
         1, 0, true},
        {"a character inserted before the end", [](StepHost &h) { left(h.type("abc")).type("x"); },
         "abxc", 3, 0, false},
        {"Backspace at the start does nothing", [](StepHost &h) { backspace(home(h.type("abc"))); },
         "abc", 0, 0, false},
        {"Delete at the end does nothing", [](StepHost &h) { del(h.type("abc")); }, "abc", 3, 0,
         false},
        {"Backspace takes the cursor back with the text after it",
         [](StepHost &h) { backspace(left(left(h.type("abcd")))); }, "acd", 1, 0, false},
        {"Delete closes up the text after the cursor",
         [](StepHost &h) { del(left(left(h.type("abcd")))); }, "abd", 2, 0, false},
        {"Left at the start and Right at the end do nothing",
         [](StepHost &h) { left(home(right(h.type("ab")))); }, "ab", 0, 0, false},
        {"keys without an action",
         [](StepHost &h) {
             h.type("a");
             // None of these scan codes may move the cursor or change the text, so the "a" typed
             // before them must still stand alone with the cursor behind it.
             for (uint8_t scan : {72, 73, 76, 80, 81, 59, 84, 70}) {
                 h.extended(scan);
             }
             // Codes below the space and from 127 up are dropped, not typed. 8, 13 and 27 are
             // missing from the list because they do act: they delete or end the dialog.
             for (uint8_t code : {1, 9, 10, 12, 127, 128, 200, 255}) {
                 h.key(code);
             }
         },
         "a", 1, 0, false},
        {"26 characters fill the field, the cursor on the column after it",
         [a26](StepHost &h) { h.type(a26); }, a26, 26, 0, false},
        {"the 27th character scrolls the view by one", [a27](StepHost &h) { h.type(a27); }, a27, 27,
         1, false},
        {"overwrite: 25 characters do not scroll",
         [](StepHost &h) { insert(h).type(alternating(25)); }, alternating(25), 25, 0, true},
        {"overwrite: the 26th character scrolls", [a26](StepHost &h) { insert(h).type(a26); }, a26,
         26, 1, true},
        {"Insert after the last cell scrolls at once", [a26](StepHost &h) { insert(h.type(a26)); },
         a26, 26, 1, true},
        {"Backspace does not scroll back", [a27](StepHost &h) { backspace(h.type(a27)); }, a26, 26,
         1, false},
        {"Home after a long text shows its start", [a40](StepHost &h) { home(h.type(a40)); }, a40,
         0, 0, false},
        {"End brings the end back into view", [a40](StepHost &h) { end(home(h.type(a40))); }, a40,
         40, 14, false},
        {"moving left past the view's start scrolls back",
         [](StepHost &h) {
             h.type(alternating(30));
             // After 30 characters the view starts at 30 - 26 = 4. The first 26 presses bring the
             // cursor to position 4, the first cell, without scrolling; the 27th goes to position
             // 3 and pulls the view back to offset 3.
             for (int i = 0; i < 27; ++i) {
                 left(h);
             }
         },
         alternating(30), 3, 3, false},
    };
    for (const auto &c : cases) {
        SetUp();
        StepHost host;
        c.keys(host);
        FieldView view;
        // The field is read after all the case's keys have been handled but before Esc, since the
        // end of the dialog puts the old screen back over it.
        host.then([&](pc::Machine &) { view = test::read_field(kTextX1, kTextY, kCells); }).key(27);
        char used = 'q';
        std::string text;
        ASSERT_TRUE(run(host, [&] { text = load(&used); })) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(used, 1) << c.name;
        std::string shown = c.text.substr(static_cast<std::size_t>(c.doffset), kCells);
        // read_field reports a blank for every unused cell, so the part of the text in view is
        // padded to the full 26 cells before the two are compared.
        shown.resize(kCells, ' ');
        EXPECT_EQ(view.cells, test::cell_classes(shown)) << c.name;
        // For the End case this is 82 + 6 * (40 - 14) = 238.
        EXPECT_EQ(view.cursor_x, kTextX1 + 6 * (c.pos - c.doffset)) << c.name;
        // The block covers five of a cell's six columns, which leaves a gap before the next
        // character.
        EXPECT_EQ(view.cursor_width, c.overwrite ? 5 : 1) << c.name;
        EXPECT_EQ(test::screen_copy(), before) << c.name;
        EXPECT_EQ(live_blocks(), baseline_blocks) << c.name;
    }
}

// Every editing key with the cursor at the start of "abcd", just after its first character, in
// its middle and at its end, in insert and in overwrite mode: the text and the cursor after it.
TEST_F(DialogTest, TaketextEditingKeysAtEveryCursorPlaceInBothModes) {
    struct After {
        std::string text;
        int pos;
    };
    struct Case {
        const char *key;
        std::function<void(StepHost &)> press;
        bool overwrite;             // the mode the key is pressed in
        // The entries match the order of `places` below. Position 3 is not tried; the last entry
        // is the end of "abcd", where x appends in both modes and Delete has nothing to remove.
        std::array<After, 4> after; // at positions 0, 1, 2 and 4
    };
    // For keys that only move the cursor or switch the mode: the text stays "abcd" and the
    // arguments are the four resulting positions.
    const auto same = [](int a, int b, int c, int d) {
        return std::array<After, 4>{After{"abcd", a}, {"abcd", b}, {"abcd", c}, {"abcd", d}};
    };
    const Case cases[] = {
        {"x",
         [](StepHost &h) { h.type("x"); },
         false,
         {{{"xabcd", 1}, {"axbcd", 2}, {"abxcd", 3}, {"abcdx", 5}}}},
        {"x",
         [](StepHost &h) { h.type("x"); },
         true,
         {{{"xbcd", 1}, {"axcd", 2}, {"abxd", 3}, {"abcdx", 5}}}},
        {"Backspace", backspace, false, {{{"abcd", 0}, {"bcd", 0}, {"acd", 1}, {"abc", 3}}}},
        {"Backspace", backspace, true, {{{"abcd", 0}, {"bcd", 0}, {"acd", 1}, {"abc", 3}}}},
        {"Delete", del, false, {{{"bcd", 0}, {"acd", 1}, {"abd", 2}, {"abcd", 4}}}},
        {"Delete", del, true, {{{"bcd", 0}, {"acd", 1}, {"abd", 2}, {"abcd", 4}}}},
        {"Home", home, false, same(0, 0, 0, 0)},
        {"Home", home, true, same(0, 0, 0, 0)},
        {"End", end, false, same(4, 4, 4, 4)},
        {"End", end, true, same(4, 4, 4, 4)},
        {"Left", left, false, same(0, 0, 1, 3)},
        {"Left", left, true, same(0, 0, 1, 3)},
        {"Right", right, false, same(1, 2, 3, 4)},
        {"Right", right, true, same(1, 2, 3, 4)},
        {"Insert", insert, false, same(0, 1, 2, 4)}, // and the mode turns to overwrite
        {"Insert", insert, true, same(0, 1, 2, 4)},  // and back to insert
    };
    // Typing "abcd" leaves the cursor at the end, so that place needs no keys. The others go Home
    // first and count steps to the right from there.
    const struct {
        const char *name;
        std::function<void(StepHost &)> go;
    } places[] = {
        {"at the start", [](StepHost &h) { home(h); }},
        {"after the first character", [](StepHost &h) { right(home(h)); }},
        {"in the middle", [](StepHost &h) { right(right(home(h))); }},
        {"at the end", [](StepHost &) {}},
    };
    for (const auto &c : cases) {
        for (std::size_t p = 0; p < 4; ++p) {
            const std::string name = std::string(c.key) + ' ' + places[p].name +
                                     (c.overwrite ? ", overwrite" : ", insert");
            SetUp();
            StepHost host;
            // Insert toggles the mode, and this counts on every call starting in insert mode,
            // whatever mode an earlier call ended in. Pressed before the typing it does not alter
            // the text, as overwriting at the end appends.
            if (c.overwrite) {
                insert(host);
            }
            host.type("abcd");
            places[p].go(host);
            c.press(host);
            FieldView view;
            host.then([&](pc::Machine &) { view = test::read_field(kTextX1, kTextY, kCells); })
                .key(27);
            char used = 'q';
            std::string text;
            ASSERT_TRUE(run(host, [&] { text = load(&used); })) << name;
            const After &want = c.after[p];
            EXPECT_EQ(text, want.text) << name;
            std::string shown = want.text;
            shown.resize(kCells, ' ');
            EXPECT_EQ(view.cells, test::cell_classes(shown)) << name;
            // At most five characters are ever in the field, so the view stays at offset 0 and the
            // position alone gives the column.
            EXPECT_EQ(view.cursor_x, kTextX1 + 6 * want.pos) << name;
            // The two conditions work as an exclusive or: Insert flips the mode and any other key
            // keeps it. Insert pressed in overwrite mode gives true != true, so a cursor one
            // column wide is expected.
            const bool overwrite_after = c.overwrite != (std::string(c.key) == "Insert");
            EXPECT_EQ(view.cursor_width, overwrite_after ? 5 : 1) << name;
        }
    }
}

// The field shows 33 cells under the longer save prompt: the 34th character scrolls.
TEST_F(DialogTest, TaketextFieldWidthFollowsTheBox) {
    for (std::size_t n : {33, 34}) {
        SetUp();
        StepHost host;
        host.type(alternating(n));
        FieldView view;
        // The field is read with this box's own geometry, from x 61 over 33 cells, since the load
        // prompt's constants do not fit the wider box.
        host.then([&](pc::Machine &) { view = test::read_field(61, kTextY, 33); }).key(13);
        char used = 'q';
        ASSERT_TRUE(run(host, [&] {
            taketext("What would you like to save it as?", &used, 2, "Okay", 13, "Cancel", 27);
        }));
        // The last 33 characters are in view: from character 0 for a text of 33, from character 1
        // for one of 34. The cursor is on column 61 + 6 * 33 = 259 both times.
        const std::string shown = alternating(n).substr(n - 33);
        EXPECT_EQ(view.cells, test::cell_classes(shown)) << n;
        EXPECT_EQ(view.cursor_x, 259) << n << ": on the column just after the last cell";
    }
}

// The text holds at most 1023 characters; a full text ignores printable keys in both modes,
// also where overwriting would not lengthen it, and takes one again once shortened.
TEST_F(DialogTest, TaketextTakesAtMost1023Characters) {
    struct Case {
        const char *name;
        bool overwrite;
        std::function<void(StepHost &)> after;
        std::string text;
    };
    // The buffer has room for 1023 characters and a closing zero.
    const std::string full = alternating(1023);
    const Case cases[] = {
        {"insert", false, [](StepHost &) {}, full},
        {"overwrite", true, [](StepHost &) {}, full},
        {"overwrite at the start of a full text", true, [](StepHost &h) { home(h).type("x"); },
         full},
        {"room made again", false, [](StepHost &h) { backspace(h).type("z"); },
         alternating(1022) + "z"},
    };
    for (const auto &c : cases) {
        SetUp();
        StepHost host;
        if (c.overwrite) {
            insert(host);
        }
        // The last 77 of these keys find the text full and must be dropped without ending the
        // dialog or moving what is already there.
        host.type(alternating(1100));
        c.after(host);
        host.key(13);
        char used = 'q';
        std::string text;
        ASSERT_TRUE(run(host, [&] { text = load(&used); })) << c.name;
        EXPECT_EQ(text.size(), c.text.size()) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        // Every queued step was used up, so the surplus keys were read and ignored and the closing
        // Enter is what ended the dialog.
        EXPECT_EQ(host.steps_left(), 0u) << c.name;
        EXPECT_EQ(test::screen_copy(), before) << c.name;
    }
}

// Nothing is drawn in the field until the first key; then the cursor is drawn by XOR in 14:
// a column at the left of its cell in insert mode, a block over the character in overwrite
// mode, which shows the glyph in 15 XOR 14 = 1 on 14.
TEST_F(DialogTest, TaketextDrawsTheTextCursorFromTheFirstKeyOn) {
    FieldView at_start, after_a, after_insert;
    test::Screen block;
    StepHost host;
    host.then([&](pc::Machine &) { at_start = test::read_field(kTextX1, kTextY, kCells); })
        .type("a")
        .then([&](pc::Machine &) { after_a = test::read_field(kTextX1, kTextY, kCells); });
    // The cursor is behind the "a" here, so the block lies on a blank cell. Its colour 14 is not
    // one that read_field takes for a glyph, and the cell still reads as empty.
    insert(host).then(
        [&](pc::Machine &) { after_insert = test::read_field(kTextX1, kTextY, kCells); });
    // Home moves the block onto the "a", the only way here to see a glyph and the block on the
    // same pixels. The whole screen is kept because read_field would reduce the cell to a single
    // letter.
    home(host).then([&](pc::Machine &) { block = test::screen_copy(); }).key(27);
    char used = 'q';
    std::string text;
    ASSERT_TRUE(run(host, [&] { text = load(&used); }));
    EXPECT_EQ(text, "a");

    EXPECT_EQ(at_start.cursor_x, -1);
    EXPECT_EQ(at_start.cells, std::string(kCells, ' '));
    EXPECT_EQ(after_a.cursor_x, kTextX1 + 6);
    EXPECT_EQ(after_a.cursor_width, 1);
    EXPECT_EQ(after_a.cells, "o" + std::string(kCells - 1, ' '));
    EXPECT_EQ(after_insert.cursor_x, kTextX1 + 6);
    EXPECT_EQ(after_insert.cursor_width, 5);

    for (int gy = 0; gy < 6; ++gy) {
        for (int gx = 0; gx < 6; ++gx) {
            // Column 5 lies outside the five-column block and stays black. Inside it a set glyph
            // pixel gives 15 XOR 14 = 1 and a clear one 0 XOR 14 = 14.
            const uint8_t want = gx == 5 ? 0 : (test::test_glyph_pixel('a', gx, gy, 6, 6) ? 1 : 14);
            EXPECT_EQ(block[static_cast<std::size_t>((kTextY + gy) * 320 + kTextX1 + gx)], want)
                << "cell pixel (" << gx << ',' << gy << ')';
        }
    }
}

TEST_F(DialogTest, TaketextEndsOnAHotKeyEnterOrAClick) {
    struct Case {
        const char *name;
        std::function<std::string(char *)> call;
        std::function<void(StepHost &)> steps;
        std::string text;
        char used;
    };
    // With neither Enter nor Esc as a hot key, this box shows what Enter does by itself, and that
    // a hot key is tested before a key counts as text.
    const auto yes_no = [](char *used) {
        return std::string(
            reinterpret_cast<const char *>(taketext("Sure?", used, 2, "Yes", 'y', "No", 'n')));
    };
    // The clicks hit Okay's top left corner, (125, 107), and Cancel's bottom right one, (195,
    // 115), so the edges belong to the buttons. Without buttons the click at (160, 100) falls
    // inside the box, x 121 to 198 and y 88 to 111, and still must not end it.
    const Case cases[] = {
        {"Esc keeps the text typed so far", load, [](StepHost &h) { h.type("abc\x1b"); }, "abc", 1},
        {"Enter", load, [](StepHost &h) { h.type("abc\r"); }, "abc", 0},
        {"a click on Okay before any key", load, [](StepHost &h) { h.click(125, 107); }, "", 0},
        {"a click on Cancel's corner", load, [](StepHost &h) { h.click(195, 115); }, "", 1},
        {"a letter that is a hot key is not typed", yes_no, [](StepHost &h) { h.type("abn"); },
         "ab", 1},
        {"Enter ends with 0 when no button has it", yes_no, [](StepHost &h) { h.type("ab\r"); },
         "ab", 0},
        {"no buttons: Esc and clicks do nothing, Enter ends",
         [](char *used) {
             return std::string(reinterpret_cast<const char *>(taketext("Type a name", used, 0)));
         },
         [](StepHost &h) { h.type("ab\x1b").click(160, 100).type("\r"); }, "ab", 0},
    };
    for (const auto &c : cases) {
        SetUp();
        StepHost host;
        c.steps(host);
        char used = 'q';
        std::string text;
        // False here means that the steps ran out while the dialog was still waiting, so this also
        // catches an ending key or click that was ignored.
        ASSERT_TRUE(run(host, [&] { text = c.call(&used); })) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(used, c.used) << c.name;
        EXPECT_EQ(test::screen_copy(), before) << c.name;
        EXPECT_EQ(visibility(), -1) << c.name;
        EXPECT_EQ(live_blocks(), baseline_blocks) << c.name;
    }
}

// Enter (Okay's hot key) and a press on Cancel in the same pass: the mouse is asked last and
// wins. The typed x first brings the next step into the keyboard test of a pass.
TEST_F(DialogTest, TaketextLetsThePressWinOverAKeyInTheSamePass) {
    StepHost host;
    // (175, 111) lies inside Cancel, x 155 to 195 and y 107 to 115. The key and the button are set
    // within one step, so that both are pending when the dialog next looks at its input.
    host.move(175, 111).type("x").then([](pc::Machine &m) {
        m.keyboard().push({0, 13});
        m.mouse().set_buttons(pc::kLeftButton);
    });
    char used = 'q';
    std::string text;
    ASSERT_TRUE(run(host, [&] { text = load(&used); }));
    EXPECT_EQ(pc::machine().keyboard().waiting(), 0u) << "the Enter was read in the same pass";
    EXPECT_EQ(used, 1);
    EXPECT_EQ(text, "x");
}

// The text stays in the dialog's own buffer after the call, until the next call clears it.
TEST_F(DialogTest, TaketextTextOutlivesTheCall) {
    StepHost first;
    first.type("abc\r");
    char used = 'q';
    uint8_t *text = nullptr;
    ASSERT_TRUE(run(first, [&] {
        // The raw pointer is kept, unlike in load(), because the test is about the buffer behind
        // it and not about a copy of its text.
        text = taketext("What would you like to load", &used, 2, "Okay", 13, "Cancel", 27);
    }));
    // The first call left the cursor hidden; this restores the state in which callers enter the
    // dialog.
    showmouse(1);
    EXPECT_STREQ(reinterpret_cast<const char *>(text), "abc");
    StepHost second;
    second.type("d\r");
    uint8_t *again = nullptr;
    ASSERT_TRUE(run(second, [&] { again = taketext("Again", &used, 0); }));
    EXPECT_EQ(again, text);
    EXPECT_STREQ(reinterpret_cast<const char *>(text), "d");
    // "d" takes byte 0, so bytes 1 to 1023 are compared. The "bc" of the first call must be gone
    // too, not merely cut off by a zero after the "d".
    EXPECT_EQ(std::memcmp(text + 1, std::string(1023, '\0').data(), 1023), 0)
        << "every byte after the text is zero";
}

TEST_F(DialogTest, TaketextWithoutMemoryReturnsTheEmptyText) {
    // Allocations in order: the button table, the two label copies, the saved screen, and the
    // field's line. Without the line the box is drawn and at once removed, leaving the cursor
    // hidden as after a normal end; before it nothing is drawn and the cursor is left alone.
    struct Case {
        uint64_t fail;
        int visibility_after;
    };
    const Case cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, -1}};
    for (const auto &c : cases) {
        SetUp();
        // A first, normal call leaves "abc" in the dialog's buffer. The empty text expected below
        // then shows that the buffer is cleared even when an allocation fails, and that no old
        // text is returned.
        StepHost primer;
        primer.type("abc\r");
        char used = 'q';
        ASSERT_TRUE(run(primer, [&] { load(&used); }));
        showmouse(1);
        used = 'q';

        // The failure is armed only after the first call has finished, so that it falls on an
        // allocation of the call under test.
        pc::machine().heap().fail_nth(c.fail);
        StepHost host;
        host.key(13);
        std::string text = "unset";
        ASSERT_TRUE(run(host, [&] { text = load(&used); })) << "allocation " << c.fail;
        EXPECT_EQ(text, "") << "allocation " << c.fail;
        // The return value is an empty text, which Enter on an empty field gives as well. A caller
        // can tell the two apart only by presetting buttonused to a value that no button has.
        EXPECT_EQ(used, 'q') << "allocation " << c.fail << ": buttonused not written";
        EXPECT_EQ(host.idles(), 0) << "allocation " << c.fail << ": no input awaited";
        EXPECT_EQ(test::screen_copy(), before) << "allocation " << c.fail;
        EXPECT_EQ(visibility(), c.visibility_after) << "allocation " << c.fail;
        EXPECT_EQ(live_blocks(), baseline_blocks) << "allocation " << c.fail;
    }
}

// With no buttons the table has no records and needs no memory: a failed request for it does
// not stop the dialog.
TEST_F(DialogTest, TaketextWithoutButtonsNeedsNoTable) {
    // The same failure on a dialog with buttons returns the empty text at once; here the box must
    // still open, take "ok" and end on Enter.
    pc::machine().heap().fail_nth(1);
    StepHost host;
    host.type("ok\r");
    char used = 'q';
    std::string text;
    ASSERT_TRUE(run(
        host, [&] { text = reinterpret_cast<const char *>(taketext("Type a name", &used, 0)); }));
    EXPECT_EQ(text, "ok");
    EXPECT_EQ(used, 0);
    EXPECT_EQ(test::screen_copy(), before);
    EXPECT_EQ(live_blocks(), baseline_blocks);
}

} // namespace
