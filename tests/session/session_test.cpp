// Tests of one editing session on the PC, as a host keeps it while the program runs: the states
// kept at each wait of the main loop, undo and redo, Ctrl+S, the title and the status line's
// entry, and nothing done while the program does not wait in its main loop.
#include "host/session/colour_tool_keys.h"
#include "host/session/desk.h"
#include "host/session/session.h"

#include "pc/machine.h"
#include "pc/services.h"
#include "session/waiting_loop.h"
#include "support/step_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using session_test::main_loop;

class SessionTest : public ::testing::Test {
  protected:
    // The fixture object is new for each test but the machine is reached through a global
    // function, so it is powered on again to keep registers and buttons of an earlier test out of
    // this one.
    void SetUp() override { pc::machine().power_on(); }

    // Runs the steps against the main loop, each at one of its waits.
    void run() { EXPECT_FALSE(host_.run(main_loop)) << host_.why_not_returned(); }

    session::SetPalette set_ = session_test::load_registers;
    test::StepHost host_;
    session::Session session_{"start.gpl"};
};

TEST_F(SessionTest, KeepsAStateAtEachWaitAndStepsBackAndForthThroughThem) {
    std::vector<std::string> titles;
    const auto note = [&](pc::Machine &m) {
        session_.note_wait(m);
        titles.push_back(session_.title(m));
    };
    // The first wait only notes the start palette. Without it the red set at the second wait would
    // itself be the start, and there would be nothing to step back to.
    host_.then(note)
        .then([&](pc::Machine &m) {
            m.dac().set_register(17, 63, 0, 0); // as a drag leaves it
            note(m);
        })
        .then([&](pc::Machine &m) {
            // The flag gives the direction: false steps back, true steps forward again.
            EXPECT_TRUE(session_.step(m, false, set_));
            titles.push_back(session_.title(m));
            EXPECT_FALSE(session_.step(m, false, set_)) << "nothing before the start palette";
            EXPECT_TRUE(session_.step(m, true, set_));
            titles.push_back(session_.title(m));
            // Each register takes three bytes, so the red of register 17 is byte 51.
            EXPECT_EQ(m.dac().registers()[3 * 17], 63);
            EXPECT_FALSE(session_.step(m, true, set_)) << "nothing ahead";
        });
    run();
    // In order: the first wait, the wait after the change, after the step back and after the step
    // forward. The mark follows the palette, so it goes and comes back with the steps.
    EXPECT_EQ(titles, (std::vector<std::string>{"hue13 — start.gpl", "hue13 — start.gpl •",
                                                "hue13 — start.gpl", "hue13 — start.gpl •"}));
}

TEST_F(SessionTest, AnAppliedPaletteIsOneUndoableStep) {
    pc::Registers tool{};
    host_
        .then([&](pc::Machine &m) {
            session_.note_wait(m);
            std::copy(m.dac().registers().begin(), m.dac().registers().end(), tool.begin());
            tool[3 * 5] = 33;
            EXPECT_TRUE(session_.apply(m, tool, set_));
            EXPECT_FALSE(session_.apply(m, tool, set_)) << "the same palette is no new state";
            EXPECT_EQ(m.dac().registers()[3 * 5], 33);
            EXPECT_TRUE(session_.changed(m));
        })
        .then([&](pc::Machine &m) {
            session_.note_wait(m); // the wait after the tool keeps no second state
            EXPECT_TRUE(session_.step(m, false, set_));
            EXPECT_NE(m.dac().registers()[3 * 5], 33);
            EXPECT_FALSE(session_.changed(m));
            EXPECT_FALSE(session_.step(m, false, set_));
        });
    run();
}

TEST_F(SessionTest, DoesNothingWhileTheProgramDoesNotWaitInItsMainLoop) {
    host_.then([&](pc::Machine &m) { session_.note_wait(m); })
        .then([&](pc::Machine &m) {
            m.dac().set_register(17, 63, 0, 0);
            session_.note_wait(m);
            m.mouse().set_buttons(pc::kLeftButton); // a drag has begun
        })
        .then([&](pc::Machine &m) {
            ASSERT_FALSE(m.waits_on_pointer_alone());
            session_.note_wait(m);
            EXPECT_FALSE(session_.step(m, false, set_));
            // A palette unlike the current one: only the guard can refuse it.
            pc::Registers tool = session_.last_waiting();
            tool[3 * 5] = 33;
            EXPECT_FALSE(session_.apply(m, tool, set_));
            EXPECT_NE(m.dac().registers()[3 * 5], 33) << "a tool waits for the main loop";
            int saves = 0;
            const auto save = [&](const std::filesystem::path &, std::span<const uint8_t, 768>) {
                ++saves;
                return std::string();
            };
            EXPECT_EQ(session_.save(m, save).line, "");
            EXPECT_EQ(saves, 0);
            EXPECT_EQ(m.dac().registers()[3 * 17], 63) << "the change stands";
        });
    run();
}

// Over unsaved changes in no file, the close question offers a new file numbered past those the
// PC's disk holds (on the page, those on its disk), never one of them.
TEST_F(SessionTest, TheCloseQuestionsNewFileIsNumberedPastTheNamesTheDiskHolds) {
    session_test::MemoryDisk disk;
    disk.files()["untitled-1.pal"] = std::vector<uint8_t>(768, 1);
    session::Session untitled;
    std::vector<std::filesystem::path> saved_to;
    host_.then([&](pc::Machine &m) { untitled.note_wait(m); }).then([&](pc::Machine &m) {
        m.dac().set_register(17, 40, 0, 0);
        untitled.note_wait(m);
        EXPECT_TRUE(untitled.may_stop(
            m, false, [](const session::Question &q) { return q.unanswered; },
            [&](const std::filesystem::path &file, std::span<const uint8_t, 768>) {
                saved_to.push_back(file);
                return files::Outcome();
            },
            [](const session::Notice &) {}, [](const std::string &) {}));
    });
    run();
    EXPECT_EQ(saved_to, (std::vector<std::filesystem::path>{"untitled-2.pal"}));
}

TEST_F(SessionTest, CtrlSSavesTheRegistersToTheFileAndTakesTheMarkAway) {
    std::vector<std::filesystem::path> saved_to;
    std::string fail;
    // The callback returns an error text, and an empty one means success. It captures `fail` by
    // reference, so the step can switch between the two outcomes.
    const auto save = [&](const std::filesystem::path &file,
                          std::span<const uint8_t, 768> colours) {
        saved_to.push_back(file);
        EXPECT_EQ(colours[3 * 17], 40);
        return fail;
    };
    host_.then([&](pc::Machine &m) { session_.note_wait(m); }).then([&](pc::Machine &m) {
        m.dac().set_register(17, 40, 0, 0);
        session_.note_wait(m);
        fail = "disk full";
        const session::Session::Saved refused = session_.save(m, save);
        EXPECT_FALSE(refused.saved);
        EXPECT_EQ(refused.line, "disk full");
        EXPECT_TRUE(session_.changed(m)) << "still in no file";
        fail.clear();
        const session::Session::Saved saved = session_.save(m, save);
        EXPECT_TRUE(saved.saved);
        EXPECT_EQ(saved.line, "saved start.gpl");
        EXPECT_FALSE(session_.changed(m));
        EXPECT_EQ(session_.title(m), "hue13 — start.gpl");
    });
    run();
    // The refused attempt reached the callback too, hence two entries for one successful save.
    EXPECT_EQ(saved_to, (std::vector<std::filesystem::path>{"start.gpl", "start.gpl"}));

    session::Session untitled;
    // The first host has used up its steps, so the session without a file gets its own. The
    // machine is not powered on again and carries over the registers of the first run.
    test::StepHost host;
    host.then([&](pc::Machine &m) { untitled.note_wait(m); }).then([&](pc::Machine &m) {
        const session::Session::Saved none = untitled.save(m, save);
        EXPECT_FALSE(none.saved);
        EXPECT_EQ(none.line, "No file yet: name one with File, Save as...");
    });
    EXPECT_FALSE(host.run(main_loop));
    EXPECT_EQ(saved_to.size(), 2u) << "nothing saved before a file";
}

TEST_F(SessionTest, TheStatusReadsTheEntryOfThePixelUnderThePointer) {
    host_.then([&](pc::Machine &m) {
        session_.note_wait(m);
        // Mode 13h has 320 one-byte pixels to a row, so column 30 of row 50 is byte 16030.
        display_memory()[50 * pc::kScreenWidth + 30] = 200;
        m.dac().set_register(200, 1, 2, 3);
        // The driver counts two units for each pixel across, so column 30 is x = 60, while rows
        // count singly.
        m.mouse().move_to(2 * 30, 50);
    });
    host_.then([&](pc::Machine &m) {
        const session::StatusInfo over = session_.status(m, true);
        // The entry is optional and is dereferenced below, so an empty one must end the step here.
        ASSERT_TRUE(over.entry);
        EXPECT_EQ(over.entry->index, 200);
        EXPECT_EQ(over.entry->red, 1);
        EXPECT_EQ(over.entry->green, 2);
        EXPECT_EQ(over.entry->blue, 3);
        EXPECT_EQ(over.file, "start.gpl");
        // Register 200 was changed after the start palette was noted, and no second note is needed
        // for the mark to show.
        EXPECT_TRUE(over.changed);
        EXPECT_FALSE(session_.status(m, false).entry) << "the pointer off the picture";
    });
    run();
}

} // namespace

namespace {

// A picture of four pixels in entries 2, 3, 3 and 9; entries 2 and 9 the same colour, 3 another.
TEST_F(SessionTest, SaysWhichOfThePicturesEntriesAreUnusedAndWhichDuplicated) {
    session_.show_picture(preview::Picture{2, 2, {2, 3, 3, 9}});
    std::string said;
    host_.then([&](pc::Machine &m) {
        m.dac().set_register(2, 10, 20, 30);
        m.dac().set_register(3, 10, 20, 31);
        m.dac().set_register(9, 10, 20, 30);
        said = session_.note_entries(m);
    });
    run();
    EXPECT_EQ(said, "picture: 3 entries used, 253 unused; 1 duplicated: 9=2");
    session::Session without;
    EXPECT_EQ(without.note_entries(pc::machine()), "") << "no picture, nothing to say";
}

} // namespace

namespace {

void select_40_and_0(uint8_t *active, uint8_t *marker) {
    *active = 40;
    *marker = 0;
}

// Entry 40 active and nothing marked: negative inverts entry 40 alone, and the status line says
// so and how to mark a range.
TEST_F(SessionTest, AToolWithNoRangeMarkedActsOnTheActiveColourAloneAndSaysSo) {
    pc::Registers before{};
    pc::Registers after{};
    std::string note;
    session::Desk desk(session::Bridge{set_, select_40_and_0, {}, {}});
    host_.then([&](pc::Machine &m) {
        desk.note_wait(m);
        std::ranges::copy(m.dac().registers(), before.begin());
        EXPECT_EQ(desk.run(m, session::command_of("negative")), session::Ran::changed);
        std::ranges::copy(m.dac().registers(), after.begin());
        note = desk.status(m, false).note;
    });
    run();
    EXPECT_FALSE(desk.session().marked());
    for (std::size_t i = 0; i < pc::kDacBytes; ++i) {
        EXPECT_EQ(after[i], i / 3 == 40 ? 63 - before[i] : before[i]) << "entry " << i / 3;
    }
    EXPECT_EQ(note, "negative: entry 40 alone (a right click on another entry marks a range)");
}

// `set` types the active colour alone whatever is marked: it says nothing of ranges.
TEST_F(SessionTest, ATypedColourSaysNothingOfARange) {
    std::string note;
    pc::Registers after{};
    session::Desk desk(session::Bridge{set_, select_40_and_0, {}, {}});
    host_.then([&](pc::Machine &m) {
        desk.note_wait(m);
        EXPECT_EQ(desk.run(m, session::command_of("set 1 2 3")), session::Ran::changed);
        std::ranges::copy(m.dac().registers(), after.begin());
        note = desk.status(m, false).note;
    });
    run();
    EXPECT_EQ(after[120], 1);
    EXPECT_EQ(after[121], 2);
    EXPECT_EQ(after[122], 3);
    EXPECT_EQ(note, "");
}

} // namespace

namespace {

// While a truecolour preview is quantised the status line says how far it is, in the note's
// place, and afterwards what it said before.
TEST_F(SessionTest, TheStatusSaysHowFarAPreviewsQuantisingIsUntilItsColoursAreThere) {
    session::Desk desk(session::Bridge{set_, select_40_and_0, {}, {}});
    std::vector<std::string> notes;
    host_.then([&](pc::Machine &m) {
        desk.note_wait(m);
        desk.quantising("art.png", 42);
        notes.push_back(desk.status(m, false).note);
        desk.quantising("art.png", 97);
        notes.push_back(desk.status(m, false).note);
        desk.quantised();
        notes.push_back(desk.status(m, false).note);
    });
    run();
    EXPECT_EQ(notes,
              (std::vector<std::string>{"quantising art.png 42%", "quantising art.png 97%", ""}));
}

} // namespace
