// Tests of the questions before hue13 ends: what is asked over which changes, what each answer
// saves where, and the numbered file beside the last one.
#include "host/session/close_question.h"
#include "tests/window/window_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using session::CloseAnswer;
using session::ExitAnswer;
using session::PaletteState;

PaletteState palette_with(uint8_t first) {
    PaletteState p{};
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

TEST(CloseQuestion, KeepsEditingByDefaultAndIsAskedOnlyOverChanges) {
    const session::Question q = session::close_question("mine.gpl");
    EXPECT_NE(q.text.find("(mine.gpl)"), std::string::npos) << q.text;
    EXPECT_EQ(labels(q), (std::vector<std::string>{"Keep editing", "Quit without saving"}));
    EXPECT_TRUE(q.choices[0].enter && q.choices[0].escape);
    EXPECT_EQ(q.unanswered, static_cast<int>(CloseAnswer::KeepEditing));

    session::WorkState work;
    work.start(palette_with(1));
    int asked = 0;
    const auto answer = [&](CloseAnswer a) {
        return [&asked, a](const session::Question &) {
            ++asked;
            return static_cast<int>(a);
        };
    };
    EXPECT_TRUE(session::may_close(work, palette_with(1), answer(CloseAnswer::KeepEditing)));
    EXPECT_EQ(asked, 0) << "nothing to lose, nothing asked";
    EXPECT_FALSE(session::may_close(work, palette_with(2), answer(CloseAnswer::KeepEditing)));
    EXPECT_TRUE(session::may_close(work, palette_with(2), answer(CloseAnswer::Quit)));
    EXPECT_EQ(asked, 2);
}

TEST(ExitQuestion, OffersTheFileOnlyWhenThereIsOneAndEnterSavesANewFile) {
    const session::Question with = session::exit_question("dir/mine.gpl", "dir/mine-1.gpl");
    EXPECT_EQ(labels(with), (std::vector<std::string>{"Save as mine-1.gpl", "Save to mine.gpl",
                                                      "Quit without saving"}));
    EXPECT_TRUE(with.choices[0].enter);
    EXPECT_EQ(with.unanswered, static_cast<int>(ExitAnswer::SaveToNewFile));
    const session::Question without = session::exit_question({}, "untitled-1.pal");
    EXPECT_EQ(labels(without),
              (std::vector<std::string>{"Save as untitled-1.pal", "Quit without saving"}));
}

TEST(SettleBeforeExit, SavesWhereTheAnswerSaysAndAsksAgainAfterAFailure) {
    test::TempFolder folder;
    const std::filesystem::path mine = folder / "mine.gpl";
    struct Case {
        const char *what;
        std::vector<ExitAnswer> answers; // one a question asked
        std::vector<std::string> fail;   // saves to these file names fail
        std::vector<std::string> saved;  // the file names a save was tried to, in order
    };
    const Case cases[] = {
        {"to the file", {ExitAnswer::SaveToFile}, {}, {"mine.gpl"}},
        {"to a new file", {ExitAnswer::SaveToNewFile}, {}, {"mine-1.gpl"}},
        {"quit", {ExitAnswer::Quit}, {}, {}},
        {"a failed save asks again",
         {ExitAnswer::SaveToFile, ExitAnswer::SaveToNewFile},
         {"mine.gpl"},
         {"mine.gpl", "mine-1.gpl"}},
        {"then quit after all",
         {ExitAnswer::SaveToFile, ExitAnswer::Quit},
         {"mine.gpl"},
         {"mine.gpl"}},
    };
    for (const Case &c : cases) {
        session::WorkState work;
        work.start(palette_with(1), mine);
        std::size_t asked = 0;
        std::vector<std::string> saved, told, said;
        session::settle_before_exit(
            work, palette_with(2),
            [&](const session::Question &) { return static_cast<int>(c.answers.at(asked++)); },
            [&](const std::filesystem::path &file, std::span<const uint8_t, 768> colours) {
                EXPECT_EQ(colours[0], 2) << c.what << ": the registers are what is saved";
                saved.push_back(file.filename().string());
                for (const std::string &f : c.fail) {
                    if (f == file.filename().string()) {
                        return std::string("disk full");
                    }
                }
                return std::string();
            },
            [&](const session::Notice &n) { told.push_back(n.text); },
            [&](const std::string &line) { said.push_back(line); });
        EXPECT_EQ(asked, c.answers.size()) << c.what;
        EXPECT_EQ(saved, c.saved) << c.what;
        EXPECT_EQ(told.size(), c.fail.size()) << c.what;
        if (!told.empty()) {
            EXPECT_EQ(told[0], "Cannot save " + mine.string() + ": disk full") << c.what;
        }
    }
}

TEST(SettleBeforeExit, AsksNothingWithoutChangesOrWithoutAWayToSave) {
    session::WorkState work;
    work.start(palette_with(1));
    int asked = 0;
    const session::Ask ask = [&](const session::Question &) {
        ++asked;
        return static_cast<int>(ExitAnswer::Quit);
    };
    const session::SavePalette save = [](const std::filesystem::path &,
                                         std::span<const uint8_t, 768>) { return std::string(); };
    const auto nothing = [](auto &&...) {};
    session::settle_before_exit(work, palette_with(1), ask, save, nothing, nothing);
    session::settle_before_exit(work, palette_with(2), ask, nullptr, nothing, nothing);
    session::settle_before_exit(session::WorkState{}, palette_with(2), ask, save, nothing, nothing);
    EXPECT_EQ(asked, 0);
}

TEST(NumberedBeside, TakesTheFirstFreeNumberBesideTheFile) {
    test::TempFolder folder;
    const auto at = [&](const std::string &name) { return folder.path() / name; };
    std::ofstream(at("mine-1.gpl")) << "taken";
    std::ofstream(at("untitled-1.pal")) << "taken";
    EXPECT_EQ(session::numbered_beside(at("mine.gpl"), "."), at("mine-2.gpl"));
    EXPECT_EQ(session::numbered_beside(at("other"), "."), at("other-1"));
    EXPECT_EQ(session::numbered_beside({}, folder.path()), at("untitled-2.pal"));
}

} // namespace
