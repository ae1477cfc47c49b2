// Tests of the pictures quantised while the editor runs: the start's colours become the editor's
// start at its main loop's wait, a dropped picture's become one undo step in the entries the
// quantiser changed, how far each is is said, and what fails is told.
#include "host/session/quantisings.h"

#include "pc/machine.h"
#include "pc/services.h"
#include "session/waiting_loop.h"
#include "support/step_host.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using session_test::main_loop;

// A quantiser's work as the test moves it on.
class Work final : public preview::Quantising {
  public:
    explicit Work(std::string name) : name_(std::move(name)) {}
    const std::string &name() const override { return name_; }
    int width() const override { return 2; }
    int height() const override { return 1; }
    int percent() const override { return percent_; }
    bool finished() const override { return finished_; }
    const std::string &failure() const override { return failure_; }
    const preview::Picture &picture() const override { return picture_; }
    std::span<const uint8_t, 768> registers() const override { return registers_; }
    const std::vector<std::string> &notes() const override { return notes_; }
    // Records only whether a function was set and never calls it, so a test moves the work on by
    // changing percent_ and finished_ and then calling follow or take_start itself.
    void set_wake(std::function<void()> wake) override { woken_by_ = static_cast<bool>(wake); }

    // Finished: the picture in entries 250 and 251 and the registers `base` with entry 250
    // made 10 20 30 (251 left as it was).
    void finish(std::span<const uint8_t, 768> base) {
        // The whole base is copied first, so that entry 250, at bytes 750 to 752, is the one entry
        // that can differ from it. The picture below uses 251 as well, which keeps "used by the
        // picture" apart from "changed by the quantiser".
        std::copy(base.begin(), base.end(), registers_.begin());
        registers_[750] = 10;
        registers_[751] = 20;
        registers_[752] = 30;
        picture_ = {2, 1, {250, 251}};
        notes_ = {"2 colours"};
        finished_ = true;
    }

    // Public so that a test can set them directly. A failed work is finished_ with failure_ filled
    // in; finish() leaves failure_ alone.
    int percent_ = 0;
    bool finished_ = false;
    std::string failure_;
    bool woken_by_ = false; // whether a wake function is set

  private:
    std::string name_;
    preview::Picture picture_;
    pc::Registers registers_{};
    std::vector<std::string> notes_;
};

class QuantisingsTest : public ::testing::Test {
  protected:
    void SetUp() override { pc::machine().power_on(); }
    // Steps queued with then() run in here, so what they leave in said_ can be checked only after
    // this call.
    void run() { EXPECT_FALSE(host_.run(main_loop)) << host_.why_not_returned(); }
    session::Bridge bridge() {
        return {[](const uint8_t *colours) {
                    // The pointer carries no length: whoever calls this must pass kDacBytes
                    // readable bytes.
                    pc::machine().dac().load(
                        std::span<const uint8_t, pc::kDacBytes>(colours, pc::kDacBytes));
                },
                [](uint8_t *active, uint8_t *marker) { *active = *marker = 16; },
                {},
                {}};
    }
    // Returns a copy of the three bytes, so a colour read before a call can still be compared
    // after the registers have been loaded again.
    std::array<uint8_t, 3> entry(const pc::Machine &m, int i) const {
        const auto r = m.dac().registers();
        return {r[3 * i], r[3 * i + 1], r[3 * i + 2]};
    }

    test::StepHost host_;
    std::vector<std::string> said_;
    session::Say say_ = [this](const std::string &line) { said_.push_back(line); };
};

TEST_F(QuantisingsTest, TheStartsColoursAreTheEditorsStartOnceItWaitsInItsMainLoop) {
    session::Desk desk(bridge());
    // The function does nothing, but it has to be there: the test checks that the work is given a
    // wake at the start and loses it once taken.
    session::Quantisings quantisings([] {});
    Work work("art.png");
    work.percent_ = 40;
    // The start is passed as a plain pointer to a local, so the work stays the test's own;
    // take_start later hands the same pointer back.
    quantisings.start(&work, "art.png");
    EXPECT_TRUE(work.woken_by_);
    EXPECT_TRUE(quantisings.start_working());
    EXPECT_EQ(quantisings.follow(desk, say_), std::nullopt);
    EXPECT_EQ(desk.status(pc::machine(), false).note, "quantising art.png 40%");
    EXPECT_EQ(quantisings.title_note(), "quantising 40%");
    EXPECT_EQ(quantisings.take_start(desk, pc::machine(), say_), nullptr) << "still working";
    work.finish(pc::machine().dac().registers());
    // Working and pending are two states: a finished start no longer works, but stays pending
    // until take_start has taken it.
    EXPECT_FALSE(quantisings.start_working());
    EXPECT_TRUE(quantisings.start_pending());
    // The work is finished by now, so only the main loop's wait is lacking. The null result uses
    // nothing up: the same call succeeds in the step below.
    EXPECT_EQ(quantisings.take_start(desk, pc::machine(), say_), nullptr)
        << "the program does not wait in its main loop yet";
    host_.then([&](pc::Machine &m) {
        EXPECT_EQ(quantisings.take_start(desk, m, say_), &work);
        EXPECT_FALSE(quantisings.start_pending());
        EXPECT_FALSE(work.woken_by_);
        EXPECT_EQ(entry(m, 250), (std::array<uint8_t, 3>{10, 20, 30}));
        ASSERT_NE(desk.session().picture(), nullptr);
        EXPECT_EQ(desk.session().picture()->now().pixels, (std::vector<uint8_t>{250, 251}));
        // The wait is noted after the colours went in; had they not become the start, this state
        // would count as a change.
        desk.note_wait(m);
        EXPECT_FALSE(desk.changed(m)) << "its colours are the start: nothing unsaved";
        EXPECT_EQ(desk.status(m, false).note, "");
        EXPECT_EQ(quantisings.title_note(), "");
        EXPECT_EQ(quantisings.take_start(desk, m, say_), nullptr) << "taken once";
    });
    run();
    EXPECT_EQ(said_, (std::vector<std::string>{"2 colours"}));
}

TEST_F(QuantisingsTest, AStartThatFailedKeepsTheColoursAndSaysWhy) {
    session::Desk desk(bridge());
    session::Quantisings quantisings;
    Work work("art.png");
    quantisings.start(&work, "art.png");
    work.failure_ = "art.png: cannot read it: Permission denied";
    // Set by hand instead of through finish(), which would also fill in a picture, colours and
    // notes that a failed work does not have.
    work.finished_ = true;
    host_.then([&](pc::Machine &m) {
        const auto before = entry(m, 250);
        // A failed start is handed back too, so a non-null result means that the start is over,
        // not that its colours were taken.
        EXPECT_EQ(quantisings.take_start(desk, m, say_), &work);
        EXPECT_EQ(entry(m, 250), before);
        EXPECT_EQ(desk.session().picture(), nullptr);
        EXPECT_EQ(desk.status(m, false).note, work.failure_);
        EXPECT_EQ(quantisings.title_note(), "not quantised");
    });
    run();
    EXPECT_EQ(said_, (std::vector<std::string>{work.failure_}));
}

TEST_F(QuantisingsTest, ADroppedPicturesColoursGoInTheEntriesTheQuantiserChangedAsOneStep) {
    session::Desk desk(bridge());
    session::Quantisings quantisings([] {});
    // Points into the object whose ownership goes to quantisings, so it is used only until the
    // follow that reports the work finished.
    Work *work = nullptr;
    std::vector<uint8_t> base_seen;
    const session::QuantisePicture quantise =
        [&](const std::filesystem::path &file, std::span<const uint8_t, 768> base, std::string &) {
            auto made = std::make_unique<Work>(file.filename().string());
            work = made.get();
            // Copied because the registers change later in the test, while finish() needs the
            // colours as they were when the quantising began.
            base_seen.assign(base.begin(), base.end());
            return std::unique_ptr<preview::Quantising>(std::move(made));
        };
    host_.then([&](pc::Machine &m) { desk.note_wait(m); })
        .then([&](pc::Machine &m) {
            desk.note_wait(m);
            std::string why;
            // The path names no file, so the picture can only come from quantise, and the blank
            // one gets its 2x1 size from Work.
            const auto shown =
                quantisings.open(desk, "no-such/photo.jpg", m.dac().registers(), quantise, why);
            ASSERT_TRUE(shown.has_value()) << why;
            EXPECT_EQ(shown->pixels, (std::vector<uint8_t>{0, 0})) << "blank, in its size";
            ASSERT_NE(work, nullptr);
            EXPECT_TRUE(work->woken_by_);
            EXPECT_TRUE(quantisings.dropped_working());
            EXPECT_EQ(desk.session().picture(), nullptr) << "not the session's before its colours";
            work->percent_ = 7;
            EXPECT_EQ(quantisings.follow(desk, say_), std::nullopt);
            EXPECT_EQ(desk.status(m, false).note, "quantising photo.jpg 7%");
            EXPECT_EQ(quantisings.title_note(), "quantising 7%");
            work->finish(std::span<const uint8_t, 768>(base_seen.data(), 768));
            // Comes after the base was taken. The quantiser's entry 251 still equals that base but
            // no longer the live registers, so comparing with the live ones would count 251 as
            // changed and overwrite 5 5 5.
            m.dac().set_register(251, 5, 5, 5); // the person's change meanwhile
            // The path comes back as it was given to open, folder included, whereas the notes use
            // the work's short name.
            EXPECT_EQ(quantisings.follow(desk, say_),
                      std::optional<std::filesystem::path>("no-such/photo.jpg"));
            EXPECT_FALSE(quantisings.dropped_working());
            EXPECT_EQ(desk.deliver(m), session::Desk::Delivered::step);
            EXPECT_EQ(entry(m, 250), (std::array<uint8_t, 3>{10, 20, 30}));
            EXPECT_EQ(entry(m, 251), (std::array<uint8_t, 3>{5, 5, 5}))
                << "an entry the quantiser left as it was is not the picture's";
            // The picture keeps its pixel in entry 251 although that entry's colour was not taken,
            // so the pixel shows in the person's 5 5 5.
            ASSERT_NE(desk.session().picture(), nullptr);
            EXPECT_EQ(desk.session().picture()->now().pixels, (std::vector<uint8_t>{250, 251}));
        })
        .then([&](pc::Machine &m) {
            desk.note_wait(m);
            EXPECT_EQ(desk.status(m, false).note, "quantised photo.jpg");
            // Here a dropped picture differs from the start's, whose colours leave nothing
            // unsaved.
            EXPECT_TRUE(desk.changed(m)) << "one undo step, unsaved";
        });
    run();
    EXPECT_EQ(said_, (std::vector<std::string>{"2 colours"}));
}

TEST_F(QuantisingsTest, AnIndexedPictureIsShownAtOnceAndLetsADroppedOneGo) {
    session::Desk desk(bridge());
    session::Quantisings quantisings([] {});
    test::TempFolder folder;
    const std::filesystem::path screen = folder / "screen.raw";
    // One byte a pixel: 64000 is 320 times 200, each pixel 9. The stream is a temporary, so the
    // file is closed before open reads it.
    std::ofstream(screen, std::ios::binary) << std::string(64000, '\x09');
    Work *work = nullptr;
    const session::QuantisePicture quantise = [&](const std::filesystem::path &,
                                                  std::span<const uint8_t, 768>, std::string &) {
        auto made = std::make_unique<Work>("photo.jpg");
        work = made.get();
        return std::unique_ptr<preview::Quantising>(std::move(made));
    };
    const auto base = pc::machine().dac().registers();
    std::string why;
    // photo.jpg is never written to the folder, so this goes to the quantiser. The test has no
    // run(): opening does not need the main loop's wait.
    ASSERT_TRUE(quantisings.open(desk, folder / "photo.jpg", base, quantise, why));
    ASSERT_NE(work, nullptr);
    (void)quantisings.follow(desk, say_);
    const std::optional<preview::Picture> shown =
        quantisings.open(desk, screen, base, quantise, why);
    ASSERT_TRUE(shown.has_value()) << why;
    EXPECT_EQ(shown->width, 320);
    EXPECT_FALSE(quantisings.dropped_working());
    // The follow after the first open had put the progress there, so an empty note shows that
    // opening the second picture took it away.
    EXPECT_EQ(desk.status(pc::machine(), false).note, "") << "no quantising said any more";
    ASSERT_NE(desk.session().picture(), nullptr);
    EXPECT_EQ(desk.session().picture()->now().pixels[0], 9);
    EXPECT_EQ(quantisings.title_note(), "");
}

TEST_F(QuantisingsTest, WhatIsNoPictureAndCannotBeQuantisedSaysWhy) {
    session::Desk desk(bridge());
    session::Quantisings quantisings;
    const auto base = pc::machine().dac().registers();
    std::string why;
    // With an empty function there is no quantiser to turn to, and the reason is the file's own.
    EXPECT_FALSE(quantisings.open(desk, "no-such.png", base, {}, why));
    EXPECT_EQ(why, "no-such.png: cannot open it: No such file or directory");
    const session::QuantisePicture refuses =
        [](const std::filesystem::path &, std::span<const uint8_t, 768>, std::string &failed) {
            failed = "cannot load the quantiser";
            return std::unique_ptr<preview::Quantising>();
        };
    // The quantiser's reason replaces the one left in why by the call before; it is not added to
    // it.
    EXPECT_FALSE(quantisings.open(desk, "no-such.png", base, refuses, why));
    EXPECT_EQ(why, "cannot load the quantiser");
    EXPECT_FALSE(quantisings.dropped_working());
}

} // namespace
