// The session desk: the one table of commands run in their place and recorded once, the keys it
// keeps from the program, the eyedropper's click, the typed value, a Load's or a Save's reason,
// cycling's pace and a strip button's words.
#include "files/memory_file_system.h"
#include "host/session/desk.h"
#include "host/session/tool_strip.h"
#include "pc/machine.h"
#include "pc/services.h"
#include "session/waiting_loop.h"
#include "support/step_host.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using session::Answer;
using session::Key;
using session::Mods;
using session::Request;

using session_test::main_loop;

// The bridge's selection is read through a plain function with no state of its own, so the tests
// set the two ends here.
uint8_t g_active = 16;
uint8_t g_marker = 31;

void selection(uint8_t *active, uint8_t *marker) {
    *active = g_active;
    *marker = g_marker;
}

Mods alt() {
    Mods m;
    m.alt = true;
    return m;
}
Mods ctrl(bool shift = false) {
    Mods m;
    m.ctrl = true;
    m.left_shift = shift;
    return m;
}

class DeskTest : public ::testing::Test {
  protected:
    // Both the machine and the two globals outlive a test, so a range changed by one would
    // otherwise be seen by the next.
    void SetUp() override {
        pc::machine().power_on();
        g_active = 16;
        g_marker = 31;
    }
    void run() { EXPECT_FALSE(host_.run(main_loop)) << host_.why_not_returned(); }

    // The registers alone stand for the working palette; saves are counted, or fail.
    session::Bridge bridge() {
        // The bridge's places are in order: load the colours, read the selection, save. The
        // functions hold this fixture's address, so a desk built on them must not outlive the
        // test; each is a local of its test.
        return {[](const uint8_t *colours) {
                    pc::machine().dac().load(
                        std::span<const uint8_t, pc::kDacBytes>(colours, pc::kDacBytes));
                },
                selection,
                [this](const std::filesystem::path &file,
                       std::span<const uint8_t, 768>) -> files::Outcome {
                    // The name is noted before the outcome is chosen, so a save that is made to
                    // fail is counted as well.
                    saves_.push_back(file.string());
                    // An outcome with a text is a failure and the text its reason; an empty one is
                    // success.
                    return save_fails_
                               ? files::Outcome(file.string() + ": cannot write it: disk full")
                               : files::Outcome();
                },
                {}};
    }

    test::StepHost host_;
    std::vector<std::string> saves_;
    bool save_fails_ = false;
};

std::vector<std::string> lines_of(const std::filesystem::path &file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    // A file that cannot be opened gives an empty list, not an error, so callers check for that
    // first.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(DeskTest, EveryCommandRunsInItsPlaceAndIsRecordedOnceAsItsScriptLine) {
    test::TempFolder folder;
    session::Desk desk(bridge(), "mine.pal");
    // The folder is declared before the desk and so is removed after the desk is gone, when its
    // recording can no longer be open in there.
    ASSERT_TRUE(desk.record_to(folder / "rec.txt", ""));
    host_.then([&](pc::Machine &m) {
        desk.note_wait(m);
        // A key, a button and a key again, in their order among the person's steps.
        EXPECT_TRUE(desk.key(m, Key::N, alt(), false).taken()) << "Alt+N: negative";
        EXPECT_TRUE(desk.press(m, "reverse").taken());
        EXPECT_TRUE(desk.key(m, Key::Z, ctrl(), false).taken()) << "Ctrl+Z: undo";
        EXPECT_TRUE(desk.key(m, Key::Y, ctrl(), false).taken()) << "Ctrl+Y: redo";
        EXPECT_TRUE(desk.key(m, Key::S, ctrl(), false).taken()) << "Ctrl+S: save";
        // Keys and buttons share one queue. The five commands wait there in the order given, and
        // none has been delivered yet.
        EXPECT_EQ(desk.input().size(), 5u);
        // Each palette change is news to the program, one at a time; the save is not.
        EXPECT_EQ(desk.deliver(m), session::Desk::Delivered::step);
    });
    // One wait of the program takes one palette change. Negative went with the first, so reverse,
    // undo and redo need three more.
    for (int i = 0; i < 3; ++i) {
        host_.then([&](pc::Machine &m) {
            desk.note_wait(m);
            EXPECT_EQ(desk.deliver(m), session::Desk::Delivered::step);
        });
    }
    host_.then([&](pc::Machine &m) {
        desk.note_wait(m);
        // A save leaves the colours alone, so the desk runs it without waking the program and can
        // go on to find the queue empty within the same wait.
        EXPECT_EQ(desk.deliver(m), session::Desk::Delivered::ran) << "the save";
        EXPECT_EQ(desk.deliver(m), session::Desk::Delivered::nothing);
    });
    run();
    // The recording is ended before the file is read, so that its last lines are there.
    EXPECT_TRUE(desk.end_recording());
    const std::vector<std::string> lines = lines_of(folder / "rec.txt");
    // The comparison below starts one past the beginning, which an empty list does not have. That
    // first line is not one of the commands.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
              (std::vector<std::string>{"negative", "reverse", "undo", "redo", "save"}));
    // One save reached the disk's side: recording a command does not run it a second time.
    EXPECT_EQ(saves_, (std::vector<std::string>{"mine.pal"}));
}

TEST_F(DeskTest, AKeyTheDeskOrTheHostTakesNeverReachesTheProgram) {
    // The taker tells who gets the key: the desk runs it, the host is asked for something, or the
    // program has it typed. Only the middle kind names a request.
    struct Case {
        const char *what;
        Key key;
        Mods mods;
        Answer::Taker taker;
        Request request;
    };
    Mods none;
    // AltGr has its own flag because it is used to type characters; if it counted as Alt, a letter
    // typed with it would start a colour tool.
    Mods alt_gr;
    alt_gr.alt_gr = true;
    const Case cases[] = {
        {"Alt+N, a colour tool", Key::N, alt(), Answer::Taker::desk, Request::none},
        {"Ctrl+Z", Key::Z, ctrl(), Answer::Taker::desk, Request::none},
        {"Ctrl+Shift+Z", Key::Z, ctrl(true), Answer::Taker::desk, Request::none},
        {"Alt+Y, cycling", Key::Y, alt(), Answer::Taker::desk, Request::none},
        {"Alt+Enter", Key::Enter, alt(), Answer::Taker::request, Request::fullscreen},
        {"Ctrl+F5", Key::F5, ctrl(), Answer::Taker::request, Request::screenshot},
        {"Ctrl+F6", Key::F6, ctrl(), Answer::Taker::request, Request::status_line},
        {"Alt+F4", Key::F4, alt(), Answer::Taker::request, Request::close},
        {"Alt+V", Key::V, alt(), Answer::Taker::request, Request::typed_value},
        {"a letter", Key::A, none, Answer::Taker::program, Request::none},
        {"Esc", Key::Escape, none, Answer::Taker::program, Request::none},
        {"AltGr+N types", Key::N, alt_gr, Answer::Taker::program, Request::none},
        {"a key the PC has none of", Key::None, none, Answer::Taker::program, Request::none},
    };
    for (const Case &c : cases) {
        // A new desk for each case, so that cycling turned on or a command queued by one key does
        // not affect the next.
        session::Desk desk(bridge());
        const Answer answer = desk.key(pc::machine(), c.key, c.mods, false);
        EXPECT_EQ(answer.taker, c.taker) << c.what;
        EXPECT_EQ(answer.request, c.request) << c.what;
        // The queue may well hold a command for the key. What it must not hold is a keystroke,
        // since that would reach the program as typing.
        for (const host_input::InputStep &step : desk.input().steps()) {
            EXPECT_NE(step.kind, host_input::InputStep::Kind::Key) << c.what << ": typed";
        }
    }
    // While the typed value's field is open every key is its: Esc closes it and goes no further.
    session::Desk desk(bridge());
    desk.open_field();
    // The same plain letter went to the program in the table above; the open field alone makes the
    // difference.
    EXPECT_TRUE(desk.key(pc::machine(), Key::A, none, false).taken());
    EXPECT_TRUE(desk.key(pc::machine(), Key::Escape, none, false).taken());
    EXPECT_FALSE(desk.field().has_value());
    EXPECT_EQ(desk.key(pc::machine(), Key::Escape, none, false).taker, Answer::Taker::program)
        << "the next Esc is the program's";
}

TEST_F(DeskTest, ThePickClicksTheMiddleOfTheEntrysGridCell) {
    struct Case {
        // The grid has 16 entries to a row, so entry 37 is in column 5 of row 2: x is 24 + 8 * 5 =
        // 64 and y is 24 + 8 * 2 = 40. Entry 255, column 15 of row 15, gives 144 for both.
        uint8_t entry;
        bool marker;
        int x, y;
        uint8_t bit;
    };
    // Cells of 8 pixels from (20, 20): the middle of column c, row r is 24 + 8c, 24 + 8r.
    const Case cases[] = {
        {0, false, 24, 24, pc::kLeftButton},
        {37, false, 64, 40, pc::kLeftButton},
        {255, true, 144, 144, pc::kRightButton},
    };
    for (const Case &c : cases) {
        session::Desk desk(bridge());
        // The last argument is the buttons the person holds at that moment, the middle one here.
        // The click is added to them and must leave them as they were.
        desk.pick(c.entry, c.marker, pc::kMiddleButton);
        const auto &steps = desk.input().steps();
        // The three steps are the move, the press and the release; the checks below index them, so
        // a different number ends the test here.
        ASSERT_EQ(steps.size(), 3u) << int{c.entry};
        EXPECT_EQ(steps[0].kind, host_input::InputStep::Kind::Move);
        EXPECT_EQ(steps[0].x, c.x) << int{c.entry};
        EXPECT_EQ(steps[0].y, c.y) << int{c.entry};
        // The left button picks the active entry and the right one the marker. Setting just the
        // bit alone would let go of the held middle button in the program's eyes.
        EXPECT_EQ(steps[1].buttons, pc::kMiddleButton | c.bit) << "pressed beside what is held";
        EXPECT_EQ(steps[2].buttons, pc::kMiddleButton) << "and let go";
    }
}

// Two forms are taken: a hex colour with 8 bits to a channel, and three decimal numbers already in
// the DAC's 0..63. 64 is therefore refused and not cut down to 63.
TEST_F(DeskTest, ATypedValueSetsTheActiveColourOrSaysWhyNot) {
    struct Case {
        const char *typed;
        bool set;
        uint8_t red, green, blue;
    };
    const Case cases[] = {
        {"#FF8000", true, 63, 32, 0}, // 8-bit, rounded to 6 bits as a palette file's
        {"10 20 30", true, 10, 20, 30}, {"64 0 0", false, 0, 0, 0},
        {"orange", false, 0, 0, 0},     {"", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        session::Desk desk(bridge());
        std::string why;
        std::array<uint8_t, 3> entry{};
        // The step holds references to this round's locals, so it has to run, by run() below,
        // before the round ends.
        host_.then([&](pc::Machine &m) {
            desk.note_wait(m);
            // The reason is returned to the caller and also kept as the field's message; the
            // refused cases compare the two.
            why = desk.set_typed(c.typed).why;
            (void)desk.deliver(m);
            const auto r = m.dac().registers();
            // Entry 16 is the active one that SetUp chose. It is read after the delivery, when a
            // typed colour has had its chance to arrive.
            entry = {r[3 * 16], r[3 * 16 + 1], r[3 * 16 + 2]};
        });
        run();
        if (c.set) {
            EXPECT_EQ(why, "") << c.typed;
            EXPECT_EQ(entry, (std::array<uint8_t, 3>{c.red, c.green, c.blue})) << c.typed;
        } else {
            EXPECT_EQ(why, "Not a colour: type #RRGGBB, or red, green and blue 0..63 with blanks "
                           "between")
                << c.typed;
            EXPECT_EQ(desk.field_message(), why) << c.typed;
        }
    }
}

TEST_F(DeskTest, ALoadOrASaveThatFailedIsToldOnceWithItsReason) {
    pc::Disk &disk = pc::machine().disk();
    // An empty file system in memory makes sure that missing.pal is missing, whatever lies in the
    // folder the tests run in. The former one is kept to be put back.
    auto previous = disk.mount(std::make_unique<files::MemoryFileSystem>());
    session::Desk desk(bridge(), "mine.pal");
    std::vector<std::vector<std::string>> told;
    std::string note;
    host_
        .then([&](pc::Machine &m) {
            desk.note_wait(m);
            told.push_back(desk.take_lines());
            // The open fails as a program's own Load would, behind the desk's back. The desk
            // notices at the next wait, so the first list is empty and the second has the line.
            EXPECT_EQ(m.disk().open("missing.pal", pc::OpenMode::read), -1); // a Load
        })
        .then([&](pc::Machine &m) {
            desk.note_wait(m);
            told.push_back(desk.take_lines());
            // Taking the lines does not clear the status line: the reason still stands there after
            // it was told.
            note = desk.status(m, false).note;
        })
        .then([&](pc::Machine &m) {
            desk.note_wait(m);
            // Nothing failed since the last wait, so the same reason must not be told again.
            told.push_back(desk.take_lines());
            // From here the bridge refuses to save. The reason is there right after the command,
            // with no further wait, because the desk itself ran the save.
            save_fails_ = true;
            (void)desk.run(m, session::command_of("save"));
            told.push_back(desk.take_lines());
        });
    run();
    // The disk belongs to the shared machine, so the former file system goes back before the test
    // ends and other tests find it as it was.
    disk.mount(std::move(previous));
    EXPECT_EQ(told, (std::vector<std::vector<std::string>>{
                        {},
                        {"missing.pal: cannot open it: No such file or directory"},
                        {},
                        {"mine.pal: cannot write it: disk full"}}));
    EXPECT_EQ(note, "missing.pal: cannot open it: No such file or directory") << "the status line";
}

TEST_F(DeskTest, CyclingShowsItsPaceOnTheStatusLine) {
    session::Desk desk(bridge());
    // Cycling is the desk's own affair, so no program has to run here: the keys take effect in the
    // call itself.
    const pc::Machine &m = pc::machine();
    EXPECT_EQ(desk.status(m, false).cycling, "") << "off";
    (void)desk.key(m, Key::Y, alt(), false);
    EXPECT_EQ(desk.status(m, false).cycling, "cycling 10/s");
    (void)desk.key(m, Key::RightBracket, alt(), false);
    (void)desk.key(m, Key::RightBracket, alt(), true); // held: it repeats
    // Two presses from 10 make 12; the held key's repeat counts like a press of its own.
    EXPECT_EQ(desk.status(m, false).cycling, "cycling 12/s");
    // The next tick is what a host sleeps until. It is there only while cycling is on, so an idle
    // host is not woken for nothing.
    EXPECT_TRUE(desk.next_tick().has_value());
    (void)desk.press(m, "cycling");
    EXPECT_EQ(desk.status(m, false).cycling, "") << "off again";
    EXPECT_FALSE(desk.next_tick().has_value());
}

TEST_F(DeskTest, AButtonIsDescribedByItsToolItsKeyAndWhatItActsOn) {
    session::Desk desk(bridge());
    std::vector<std::string> said;
    host_
        .then([&](pc::Machine &m) {
            // A marker of 0 counts as no marked range here, not as a range of 0..16, so the words
            // name the active entry alone.
            g_marker = 0; // nothing marked yet: the active colour alone
            desk.note_wait(m);
            said.push_back(desk.describe("sort lightness"));
        })
        .then([&](pc::Machine &m) {
            g_marker = 31;
            // The words follow the selection as read at this wait, so the moved marker has to be
            // noted before it shows.
            desk.note_wait(m);
            said.push_back(desk.describe("sort lightness"));
            // A typed value sets one colour, so its words name entry 16 alone even while 16..31 is
            // marked.
            said.push_back(desk.describe("typed-value"));
            said.push_back(desk.describe("lighter"));
            // The pace is named although cycling is off, so the button tells beforehand how fast
            // it will go.
            said.push_back(desk.describe("cycling"));
        });
    run();
    EXPECT_EQ(said, (std::vector<std::string>{"sort lightness (Alt+L) on entry 16",
                                              "sort lightness (Alt+L) on entries 16..31",
                                              "typed-value (Alt+V) on entry 16",
                                              "lighter (Alt+=) on entries 16..31",
                                              "cycling (Alt+Y) on entries 16..31 at 10/s"}));
}

TEST_F(DeskTest, EveryStripButtonsWordsFitTheNarrowestStatusLineWhole) {
    // The widest range there is to name, at the window's narrowest line: a button's words are
    // never cut, and never take the strip's row away from the button the pointer is on.
    session::Desk desk(bridge());
    std::vector<session::StatusInfo> hovered;
    host_.then([&](pc::Machine &m) {
        // Both ends have three digits, which makes "entries 100..200" as long as a range's words
        // can be.
        g_active = 100;
        g_marker = 200;
        desk.note_wait(m);
        (void)desk.key(m, Key::Y, alt(), false); // cycling: its rate is named too
        for (const session::StripButton &button : session::strip_buttons()) {
            host_input::BandPoint point;
            point.row = host_input::BandPoint::Row::strip;
            // One pixel in from the left edge is inside the button and not in the gap before it.
            point.x = button.left + 1;
            hovered.push_back(desk.status(m, true, false, point));
        }
    });
    run();
    g_active = 16;
    // Equal counts prove that the step ran through every button; without that, back() below could
    // be asked of an empty list.
    ASSERT_EQ(hovered.size(), session::strip_buttons().size());
    EXPECT_EQ(hovered.back().note, "follow (Alt+F): pixels follow their entries, or stay");
    for (const session::StatusInfo &info : hovered) {
        ASSERT_FALSE(info.note.empty());
        // The words are laid out for 52 columns. If they did not fit, either the strip's row would
        // be used for them or the line would hold less than the whole note.
        const session::StatusLines lines = session::status_lines(info, 52);
        EXPECT_EQ(lines.strip, "") << info.note;
        EXPECT_EQ(lines.line.substr(0, info.note.size()), info.note);
    }
}

TEST_F(DeskTest, APressOnTheBandIsAStripButtonsOrOnTheHexOpensTheTypedValue) {
    session::Desk desk(bridge());
    const pc::Machine &m = pc::machine();
    using Row = host_input::BandPoint::Row;
    // Points are given in window pixels at scale 2, so x is halved to find the button: 50 is 25,
    // inside 24..43, while 45 is 22, just before it.
    auto point = [](Row row, int x, int column) {
        host_input::BandPoint p;
        p.row = row;
        p.x = x;
        p.column = column;
        p.scale = 2;
        return p;
    };
    // The text is what stands on the status line at the press. The desk looks for the hex colour
    // in it, here seven characters at columns 27 to 33.
    const std::string line = "entry  17  r 63 g 21 b  0  #FF5500  h 20 s100 v100";
    // The copy button, at 24..43 at scale 1: queued as its command.
    EXPECT_TRUE(desk.band_press(m, point(Row::strip, 50, -1), line).taken());
    EXPECT_EQ(desk.input().size(), 1u);
    // Between two buttons: the band's all the same, and nothing is done.
    EXPECT_TRUE(desk.band_press(m, point(Row::strip, 45, -1), line).taken());
    // Still one: the press in the gap is taken, so that the picture below does not get it, but
    // queues nothing.
    EXPECT_EQ(desk.input().size(), 1u);
    // 580 is 290 at scale 1, on the cycling button. Unlike the copy, cycling is on at once, with
    // no delivery between.
    EXPECT_TRUE(desk.band_press(m, point(Row::strip, 580, -1), line).taken()) << "cycling";
    EXPECT_TRUE(desk.cycling().on());
    // Beside the #RRGGBB, which starts at column 27: nothing; on it, the field.
    EXPECT_TRUE(desk.band_press(m, point(Row::status, 0, 26), line).taken());
    // Column 26 is one before the colour and 34 one after it. Both presses are the band's, and
    // neither opens the field.
    EXPECT_TRUE(desk.band_press(m, point(Row::status, 0, 34), line).taken());
    EXPECT_FALSE(desk.field().has_value());
    EXPECT_TRUE(desk.band_press(m, point(Row::status, 0, 33), line).taken());
    // The field is needed open for the typing below, so the test ends here if it is not.
    ASSERT_TRUE(desk.field().has_value());
    EXPECT_TRUE(desk.text("12"));
    (void)desk.band_press(m, point(Row::status, 0, 4), session::field_text("12", 52));
    // A press on the line while the field is open must not start it afresh, or the typed 12 would
    // be lost.
    EXPECT_EQ(desk.field(), std::optional<std::string>("12")) << "an open field stays as typed";
}

TEST_F(DeskTest, AKeyTheDeskTakesLeavesPort60hAsTheProgramsLastKeyLeftItAtEveryStep) {
    session::Desk desk(bridge());
    Mods shift;
    shift.left_shift = true;
    host_
        .then([&](pc::Machine &m) {
            desk.note_wait(m);
            // A, with Shift: the program's, at port 60h and typed; the BIOS sees Shift held.
            const Answer a = desk.key_down(m, Key::A, shift, false, 0x1E, pc::Keystroke{0x1E, 'A'});
            // 0x1E is the A key's scan code as it goes down; its release is the same with the top
            // bit set, 0x9E. In the BIOS flags 0x02 is the left Shift.
            EXPECT_EQ(a.taker, Answer::Taker::program);
            EXPECT_EQ(m.keyboard().port60(), 0x1E);
            EXPECT_EQ(m.keyboard().shift_flags(), 0x02);
            // The modifiers passed are those still held after the release, none here, and the
            // Shift flag is cleared from them.
            desk.key_up(m, Mods{}, 0x1E);
            EXPECT_EQ(m.keyboard().port60(), 0x9E) << "released";
            EXPECT_EQ(m.keyboard().shift_flags(), 0x00);
            // Alt+N (negative) is the desk's: nothing of it at port 60h, pressed or released.
            EXPECT_TRUE(
                desk.key_down(m, Key::N, alt(), false, 0x31, pc::Keystroke{0x31, 0}).taken());
            // A program that reads the port directly would see 0x31 for this key, so the port must
            // keep the A's release. The same holds when N goes up, which would be 0xB1.
            EXPECT_EQ(m.keyboard().port60(), 0x9E);
            desk.key_up(m, Mods{}, 0x31);
            EXPECT_EQ(m.keyboard().port60(), 0x9E);
            // The program's keystroke and the desk's command stand in one queue in the order they
            // were pressed, so negative cannot overtake the A.
            ASSERT_EQ(desk.input().size(), 2u) << "the A, then negative";
            EXPECT_EQ(desk.input().steps().front().key.character, 'A');
            m.keyboard().set_port60(0x55); // what else may have left it meanwhile
            EXPECT_EQ(desk.deliver(m), session::Desk::Delivered::step);
            // The desk remembers the last byte the program was meant to see and puts it back at
            // delivery. That is the release, 0x9E, and not the 0x1E of the A being delivered.
            EXPECT_EQ(m.keyboard().port60(), 0x9E) << "as the program's last key left it";
        })
        .then([&](pc::Machine &m) {
            desk.note_wait(m);
            // Spoiled a second time, to show that the port is restored for a command's step as
            // well as for a typed key's.
            m.keyboard().set_port60(0x55);
            EXPECT_EQ(desk.deliver(m), session::Desk::Delivered::step) << "negative";
            EXPECT_EQ(m.keyboard().port60(), 0x9E);
        });
    run();
}

TEST_F(DeskTest, TextInputIsTheProgramsUnlessItsKeyWasTakenOrHeldWithCtrlOrTheLeftAlt) {
    session::Desk desk(bridge());
    pc::Machine &m = pc::machine();
    // Lists just the keystrokes in the queue. Commands such as negative wait there too and are
    // passed over.
    auto typed = [&] {
        std::vector<std::pair<int, int>> keys; // scan code, character
        for (const host_input::InputStep &step : desk.input().steps()) {
            if (step.kind == host_input::InputStep::Kind::Key) {
                keys.emplace_back(step.key.scan, step.key.character);
            }
        }
        return keys;
    };
    (void)desk.key_down(m, Key::E, Mods{}, false, 0x12, std::nullopt);
    // The key press came without a character, so the text that follows supplies it: converted to
    // the PC's code page and joined to the scan code of the last key.
    desk.text_input("\xC3\xA9"); // é, in the code page 0x82, with the E's scan code
    (void)desk.key_down(m, Key::Digit1, ctrl(), false, 0x02, std::nullopt);
    desk.text_input("1");
    // The "1" before it belongs to a key held with Ctrl and is dropped. This "2" has no key press,
    // so it is typed with the last scan code, 0x02.
    desk.text_input("2"); // no key press of its own: the last one's
    (void)desk.key_down(m, Key::N, alt(), false, 0x31, std::nullopt); // negative, the desk's
    // Alt+N was taken as a command, so the letter it brings along must not be typed as well. Two
    // keystrokes remain: the accented letter and the 2.
    desk.text_input("n");
    EXPECT_EQ(typed(), (std::vector<std::pair<int, int>>{{0x12, 0x82}, {0x02, '2'}}));
    // Alt+V asks for the field; its own "v" is no one's, what follows is the field's.
    EXPECT_EQ(desk.key_down(m, Key::V, alt(), false, 0x2F, std::nullopt).request,
              Request::typed_value);
    // The field is not open yet, and the v is still dropped: if it were kept, it would be typed
    // into the program or stand in the field.
    desk.text_input("v");
    desk.open_field();
    // With the field open the press is taken but adds nothing itself; the characters come from the
    // text, so 63 is there once and not doubled.
    EXPECT_TRUE(desk.key_down(m, Key::Digit6, Mods{}, false, 0x07, std::nullopt).taken());
    desk.text_input("63");
    EXPECT_EQ(desk.field(), std::optional<std::string>("63"));
    EXPECT_TRUE(desk.key_down(m, Key::Escape, Mods{}, false, 0x01, std::nullopt).taken());
    // The field is closed by now, yet this text comes from the Esc that closed it. It is dropped,
    // so that it does not end up in the program.
    desk.text_input("x"); // whatever text the key that closed the field brings
    EXPECT_FALSE(desk.field().has_value());
    EXPECT_EQ(typed().size(), 2u) << "nothing of the field's reached the program";
}

TEST_F(DeskTest, AWaitingProgramIsShownEachStepAndThePersonWaitedForOnlyWhenNothingIsQueued) {
    session::Desk desk(bridge(), "mine.pal");
    // Both are counted through the two functions given to serve(): one shows the screen, the other
    // waits for the person.
    int shows = 0, waits = 0;
    host_.then([&](pc::Machine &m) {
        desk.note_wait(m);
        EXPECT_TRUE(desk.key(m, Key::S, ctrl(), false).taken()); // a save: nothing new to it
        desk.serve(
            m, [&] { ++shows; },
            [&] {
                // First the queued save runs and the screen is shown. Only then is the queue empty
                // and the person waited for; the a pushed here stands for what they type, and true
                // means there may be something to deliver.
                ++waits;
                desk.input().push(host_input::InputStep::typed(pc::Keystroke{0x1E, 'a'}));
                return true;
            });
        EXPECT_EQ(saves_, (std::vector<std::string>{"mine.pal"}));
        // A delivered key ends serve(), since the program now has something to do.
        EXPECT_EQ(shows, 3) << "after the save, after the wait, and the key's";
        EXPECT_EQ(waits, 1);
        EXPECT_TRUE(desk.input().empty());
        shows = waits = 0;
        // With an empty queue the screen is still shown once before the wait, and a false from the
        // wait ends the call without a key.
        desk.serve(
            m, [&] { ++shows; },
            [&] {
                ++waits;
                return false; // not waiting now: the program polls again
            });
        EXPECT_EQ(shows, 1);
        EXPECT_EQ(waits, 1);
    });
    run();

    // One moment is used for all these calls, so the differences are exact and do not depend on
    // how fast the test runs.
    const session::Clock::time_point now = session::Clock::now();
    using std::chrono::milliseconds;
    EXPECT_EQ(desk.wait_ms(std::nullopt, now, 1000), 1000) << "nothing due";
    // The wait is the time to what is due, held between 0 and the limit: 30 ms stays 30, 5 ms ago
    // gives 0 and 5000 ms is cut to 1000.
    EXPECT_EQ(desk.wait_ms(now + milliseconds(30), now, 1000), 30);
    EXPECT_EQ(desk.wait_ms(now - milliseconds(5), now, 1000), 0) << "overdue";
    EXPECT_EQ(desk.wait_ms(now + milliseconds(5000), now, 1000), 1000);
    (void)desk.key(pc::machine(), Key::Y, alt(), false); // cycling: 10 steps a second
    ASSERT_TRUE(desk.next_tick().has_value());
    // Cycling was started by the real clock in the key's call, so the time is read again here and
    // the result checked only by its bounds, up to the 100 ms of ten steps a second.
    const int to_tick = desk.wait_ms(std::nullopt, session::Clock::now(), 1000);
    EXPECT_GT(to_tick, 0);
    EXPECT_LE(to_tick, 100) << "cycling's next step";
    EXPECT_EQ(desk.wait_ms(now + milliseconds(1), now, 1000), 1) << "the sooner of the two";
}

TEST_F(DeskTest, TheStatusLineReadsThePictureTheBandOrNothingAsThePointerIs) {
    session::Desk desk(bridge());
    const pc::Machine &m = pc::machine();
    // A point left as it is made lies on neither row of the band, which stands for a pointer that
    // is elsewhere.
    host_input::BandPoint none, cycling, status_line;
    cycling.row = host_input::BandPoint::Row::strip;
    cycling.x = 290; // the cycling button, at 284..303
    status_line.row = host_input::BandPoint::Row::status;
    status_line.column = 3;
    EXPECT_FALSE(desk.status(m, false, false, none).entry.has_value()) << "outside";
    // This has to come before the pointer is first over the picture: the band repeats the entry
    // last pointed at, and there is none so far.
    EXPECT_FALSE(desk.status(m, true, false, status_line).entry.has_value())
        << "nothing pointed at in the picture yet";
    EXPECT_TRUE(desk.status(m, true, false, none).entry.has_value()) << "over the picture";
    EXPECT_TRUE(desk.status(m, true, false, status_line).entry.has_value())
        << "the entry last pointed at stays while the pointer is on the band";
    // The third argument is a drag going on. It keeps the picture's facts on the line although the
    // pointer has left the window.
    EXPECT_TRUE(desk.status(m, false, true, none).entry.has_value()) << "a drag out of the window";
    const session::StatusInfo over_button = desk.status(m, true, false, cycling);
    // Over a button its words take the place of the entry, even though one was pointed at before.
    EXPECT_FALSE(over_button.entry.has_value());
    EXPECT_EQ(over_button.note, "cycling (Alt+Y) on entry 16 at 10/s");
}

TEST_F(DeskTest, ThePcsTimerFollowsTheHostsClockAndNeverGoesBack) {
    session::Desk desk(bridge());
    pc::Machine &m = pc::machine();
    using std::chrono::seconds;
    // The desk was made a little before this, so at least ten seconds lie between its start and t.
    const session::Clock::time_point t = session::Clock::now() + seconds(10);
    desk.follow_clock(m, t);
    const auto ticks = [&] { return static_cast<double>(m.timer().ticks()); };
    // The ticks are turned into doubles for the differences and their tolerance of one tick, as
    // 18.2 a second leaves a fraction.
    const double at_t = ticks();
    EXPECT_GE(at_t, 182 - 1) << "the ten seconds since the desk was made, at 18.2 a second";
    desk.follow_clock(m, t + seconds(10));
    EXPECT_NEAR(ticks() - at_t, 182, 1);
    // An earlier time must leave the desk's own mark at t + 10 s as well. If the mark went back to
    // t, the next call would add eleven seconds, about 200 ticks, instead of about 18.
    desk.follow_clock(m, t); // an earlier time: nothing
    desk.follow_clock(m, t + seconds(11));
    EXPECT_NEAR(ticks() - at_t, 182 + 18, 1) << "one second more, not eleven";
}

TEST_F(DeskTest, WhatAHostShowsIsTheTitleTheLineAndTheSwitchesAsTheyAre) {
    session::Desk desk(bridge(), "mine.pal");
    pc::Machine &m = pc::machine();
    session::StatusInfo info;
    info.note = "saved mine.pal";
    // The looks gather what a host draws into one value, so a host can compare it with the last
    // one and redraw only on a difference.
    session::Looks looks = desk.looks(m, info);
    EXPECT_EQ(looks.title, desk.title(m));
    EXPECT_EQ(looks.status, info);
    EXPECT_FALSE(looks.steady);
    EXPECT_FALSE(looks.cycling);
    EXPECT_FALSE(looks.following) << "no picture beside the editor";
    EXPECT_FALSE(looks.field.has_value());
    // In 30 columns the 14 of the note and the 8 of the title are pushed to the two ends, which
    // leaves 8 blanks between.
    EXPECT_EQ(looks.status_lines(30).line, "saved mine.pal        untitled");
    (void)desk.key(m, Key::Y, alt(), false);   // cycling
    (void)desk.key(m, Key::F7, ctrl(), false); // steady screens
    // A picture of one pixel, showing entry 3, is enough: following is about there being a picture
    // at all.
    desk.session().show_picture(preview::Picture{1, 1, {3}}, "a.png");
    desk.open_field();
    EXPECT_TRUE(desk.text("#FF"));
    looks = desk.looks(m, info);
    EXPECT_TRUE(looks.cycling);
    EXPECT_TRUE(looks.steady);
    EXPECT_TRUE(looks.following) << "a picture follows the palette unless told to stay";
    EXPECT_EQ(looks.field, std::optional<std::string>("#FF"));
    // The open field has the line to itself: neither the note nor the title is shown, and the
    // underscore marks where the next character goes.
    EXPECT_EQ(looks.status_lines(40).line, "set #RRGGBB or R G B, Enter: #FF_");
    EXPECT_NE(looks, desk.looks(m, {})) << "the status line's facts are part of it";
    // The picture is still there, so only the switch makes the difference to the check above.
    desk.session().set_following(false); // what Alt+F's command does
    EXPECT_FALSE(desk.looks(m, info).following) << "the picture stays";
}

} // namespace
