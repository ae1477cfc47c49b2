// Tests of the question before hue13 stops editing: what is asked over which changes, what each
// answer saves where, and the numbered file beside the last one.
#include "host/session/close_question.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using session::LeaveAnswer;

// Checks how the question before leaving is built, how its answer is carried out and how a free
// numbered file name is found. The tests pass in their own callbacks for asking, saving, telling
// and looking up names, so no window is opened and no file is written. The work is started with
// one palette, and other registers handed to may_stop_editing count as changes. A question
// follows, then perhaps a save, and a failed save leads to a notice and a further question.
pc::Registers palette_with(uint8_t first) {
    pc::Registers p{};
    p[0] = first;
    return p;
}

std::vector<std::string> labels(const session::Question &q) {
    std::vector<std::string> out;
    for (const auto &c : q.choices) {
        out.push_back(c.label);
    }
    return out;
}

// An Outcome without text means success, so this save succeeds without writing anything.
const session::SavePalette kSaves = [](const std::filesystem::path &,
                                       std::span<const uint8_t, 768>) { return files::Outcome(); };
// It takes any arguments, so one value can stand in for callbacks of different types.
const auto kNothing = [](auto &&...) {};
// No name is ever taken, so the first number tried, 1, is the one used.
const session::Held kNoneHeld = [](const std::filesystem::path &) { return false; };

TEST(LeaveQuestion, OffersToSaveToTheFileToQuitAndToKeepEditing) {
    const session::Question q = session::leave_question("dir/mine.gpl");
    // The label shows the file name without its folder.
    EXPECT_EQ(labels(q), (std::vector<std::string>{"Save to mine.gpl", "Quit without saving",
                                                   "Keep editing"}));
    EXPECT_TRUE(q.choices[0].enter) << "Enter saves";
    EXPECT_TRUE(q.choices[2].escape) << "Esc keeps editing";
    EXPECT_EQ(q.unanswered, static_cast<int>(LeaveAnswer::SaveToNewFile))
        << "a question closed without an answer loses nothing";
}

TEST(MayStopEditing, AsksOnlyOverChangesAndKeepsEditingWhenAskedTo) {
    session::WorkState work;
    // Starting without a file name makes this a palette that has never been saved, with first byte
    // 1 as its unchanged state.
    work.start(palette_with(1));
    int asked = 0;
    std::string offered;
    // Builds a callback that gives a fixed answer. The answer is captured by value because the
    // callback outlives this call, while the counters are captured by reference so the test can
    // read them.
    const auto answer = [&](LeaveAnswer a) {
        return [&, a](const session::Question &q) {
            ++asked;
            offered = q.choices.front().label;
            return static_cast<int>(a);
        };
    };
    // The callback would say keep editing, which gives false, so the true result also shows that
    // it was not consulted.
    EXPECT_TRUE(session::may_stop_editing(work, palette_with(1), answer(LeaveAnswer::KeepEditing),
                                          kSaves, kNothing, kNothing, kNoneHeld));
    EXPECT_EQ(asked, 0) << "nothing to lose, nothing asked";
    EXPECT_FALSE(session::may_stop_editing(work, palette_with(2), answer(LeaveAnswer::KeepEditing),
                                           kSaves, kNothing, kNothing, kNoneHeld));
    EXPECT_EQ(offered, "Save to untitled-1.pal") << "no file yet: a new numbered one";
    EXPECT_TRUE(session::may_stop_editing(work, palette_with(2), answer(LeaveAnswer::Quit), kSaves,
                                          kNothing, kNothing, kNoneHeld));
    EXPECT_EQ(asked, 2);
    // Without a way to save, only quitting and going on are offered.
    session::Question without;
    // Passing nullptr as the save removes that choice. Returning q.unanswered plays a question
    // closed without an answer, whose meaning changes with it: to keep editing, since nothing can
    // be saved.
    const bool stop = session::may_stop_editing(
        work, palette_with(2),
        [&](const session::Question &q) {
            without = q;
            return q.unanswered;
        },
        nullptr, kNothing, kNothing, kNoneHeld);
    EXPECT_FALSE(stop) << "unanswered without a save: keep editing";
    EXPECT_EQ(labels(without), (std::vector<std::string>{"Quit without saving", "Keep editing"}));
}

TEST(MayStopEditing, SavesWhereTheAnswerSaysAndAsksAgainAfterAFailure) {
    const std::filesystem::path mine = "work/mine.gpl";
    struct Case {
        const char *what;
        std::vector<LeaveAnswer> answers; // one a question asked
        std::vector<std::string> fail;    // saves to these file names fail
        std::vector<std::string> saved;   // the file names a save was tried to, in order
        std::vector<std::string> offered; // what each question offered to save to
        bool stop;
    };
    // In the unanswered case the question offers mine.gpl but the save goes to mine-1.gpl, so the
    // user's file is not overwritten without consent. In the failure case the save to mine.gpl
    // fails, the next question offers mine-1.gpl, and saving there succeeds, so editing may stop.
    const Case cases[] = {
        {"to the file", {LeaveAnswer::Save}, {}, {"mine.gpl"}, {"Save to mine.gpl"}, true},
        {"unanswered: to a new file",
         {LeaveAnswer::SaveToNewFile},
         {},
         {"mine-1.gpl"},
         {"Save to mine.gpl"},
         true},
        {"quit", {LeaveAnswer::Quit}, {}, {}, {"Save to mine.gpl"}, true},
        {"keep editing", {LeaveAnswer::KeepEditing}, {}, {}, {"Save to mine.gpl"}, false},
        {"a failed save asks again, offering a new file",
         {LeaveAnswer::Save, LeaveAnswer::Save},
         {"mine.gpl"},
         {"mine.gpl", "mine-1.gpl"},
         {"Save to mine.gpl", "Save to mine-1.gpl"},
         true},
        {"then keep editing after all",
         {LeaveAnswer::Save, LeaveAnswer::KeepEditing},
         {"mine.gpl"},
         {"mine.gpl"},
         {"Save to mine.gpl", "Save to mine-1.gpl"},
         false},
    };
    for (const Case &c : cases) {
        session::WorkState work;
        work.start(palette_with(1), mine);
        std::size_t asked = 0;
        std::vector<std::string> saved, told, offered;
        const bool stop = session::may_stop_editing(
            work, palette_with(2),
            [&](const session::Question &q) {
                offered.push_back(q.choices.front().label);
                // at() throws when there are more questions than answers, so a loop that keeps
                // asking fails the test instead of running for ever.
                return static_cast<int>(c.answers.at(asked++));
            },
            [&](const std::filesystem::path &file, std::span<const uint8_t, 768> colours) {
                EXPECT_EQ(colours[0], 2) << c.what << ": the registers are what is saved";
                saved.push_back(file.filename().string());
                // Failure is decided by file name alone, so a case can let the first target fail
                // and the numbered one succeed.
                for (const std::string &f : c.fail) {
                    if (f == file.filename().string()) {
                        return files::Outcome(f + ": cannot write it: disk full");
                    }
                }
                return files::Outcome();
            },
            [&](const session::Notice &n) { told.push_back(n.text); }, kNothing, kNoneHeld);
        EXPECT_EQ(stop, c.stop) << c.what;
        EXPECT_EQ(asked, c.answers.size()) << c.what;
        EXPECT_EQ(saved, c.saved) << c.what;
        EXPECT_EQ(offered, c.offered) << c.what;
        // Each failed save gives one notice, and a successful save gives none.
        EXPECT_EQ(told.size(), c.fail.size()) << c.what;
        if (!told.empty()) {
            EXPECT_EQ(told[0], "The palette is not saved. mine.gpl: cannot write it: disk full")
                << c.what;
        }
    }
}

// The names taken are those the file system holds, asked through `held`, never the process's
// own folder: on the page they are on its disk.
TEST(NumberedBeside, TakesTheFirstNumberTheFileSystemDoesNotHold) {
    const std::set<std::filesystem::path> taken = {"dir/mine-1.gpl", "untitled-1.pal",
                                                   "untitled-2.pal"};
    // Whole paths are compared, so untitled-1.pal and dir/untitled-1.pal are different names.
    const session::Held held = [&taken](const std::filesystem::path &name) {
        return taken.contains(name);
    };
    EXPECT_EQ(session::numbered_beside("dir/mine.gpl", ".", held), "dir/mine-2.gpl");
    // A name without an extension gets the number at its end and no extension is added.
    EXPECT_EQ(session::numbered_beside("other", ".", held), "other-1");
    // With no file, the name is untitled with .pal, and 1 and 2 are taken. The folder "." must be
    // dropped before asking, because ./untitled-1.pal is not equal to the untitled-1.pal in the
    // set.
    EXPECT_EQ(session::numbered_beside({}, ".", held), "untitled-3.pal") << "the name alone";
    // The taken untitled names lie outside dir, so counting starts at 1 there.
    EXPECT_EQ(session::numbered_beside({}, "dir", held), "dir/untitled-1.pal");
}

} // namespace
