// Tests of a picture quantised while the editor runs, taken into the session: its colours go
// into the entries it took and nowhere else, whatever the person changed meanwhile, as one undo
// step with the picture shown; while the program does not wait in its main loop nothing happens.
#include "host/session/quantised_picture.h"

#include "pc/machine.h"
#include "pc/services.h"
#include "session/waiting_loop.h"
#include "support/step_host.h"

#include <gtest/gtest.h>

namespace {

using session_test::main_loop;

// A 2x1 picture in entries 250 and 251, coloured 10 20 30 and 1 2 3; the bytes of every other
// entry say "not mine" (63 63 63) and must never be taken.
session::QuantisedPicture two_pixels() {
    session::QuantisedPicture q;
    q.picture = {2, 1, {250, 251}};
    q.colours.fill(63);
    q.colours[3 * 250] = 10;
    q.colours[3 * 250 + 1] = 20;
    q.colours[3 * 250 + 2] = 30;
    q.colours[3 * 251] = 1;
    q.colours[3 * 251 + 1] = 2;
    q.colours[3 * 251 + 2] = 3;
    q.took[250] = q.took[251] = true;
    q.file = "art.png";
    return q;
}

class QuantisedPictureTest : public ::testing::Test {
  protected:
    void SetUp() override { pc::machine().power_on(); }
    void run() { EXPECT_FALSE(host_.run(main_loop)) << host_.why_not_returned(); }

    session::SetPalette set_ = session_test::load_registers;
    test::StepHost host_;
    session::Session session_;
};

TEST_F(QuantisedPictureTest, TakesOnlyTheEntriesThePictureTookAsOneUndoStep) {
    host_.then([&](pc::Machine &m) { session_.note_wait(m); })
        .then([&](pc::Machine &m) {
            m.dac().set_register(7, 1, 2, 3); // the person's change while it was quantised
            session_.note_wait(m);
            ASSERT_TRUE(session::take_quantised(session_, m, two_pixels(), set_));
            const auto r = m.dac().registers();
            EXPECT_EQ((std::array{r[750], r[751], r[752], r[753], r[754], r[755]}),
                      (std::array<uint8_t, 6>{10, 20, 30, 1, 2, 3}));
            EXPECT_EQ((std::array{r[21], r[22], r[23]}), (std::array<uint8_t, 3>{1, 2, 3}))
                << "entry 7 as the person left it";
            EXPECT_EQ((std::array{r[756], r[757], r[758]}), (std::array<uint8_t, 3>{0, 0, 0}))
                << "entry 252, which the picture did not take, as it was (VGA black)";
            ASSERT_NE(session_.picture(), nullptr);
            EXPECT_EQ(session_.picture()->now().pixels, (std::vector<uint8_t>{250, 251}));
            EXPECT_TRUE(session_.changed(m));
        })
        .then([&](pc::Machine &m) {
            session_.note_wait(m);
            EXPECT_TRUE(session_.step(m, false, set_));
            const auto r = m.dac().registers();
            EXPECT_EQ((std::array{r[750], r[751], r[752]}), (std::array<uint8_t, 3>{0, 0, 0}))
                << "undone: entry 250 black again";
            EXPECT_EQ(r[21], 1) << "the person's own change is an earlier step";
            EXPECT_NE(session_.picture(), nullptr) << "the picture stays";
        });
    run();
}

TEST_F(QuantisedPictureTest, WaitsForTheMainLoop) {
    host_
        .then([&](pc::Machine &m) {
            session_.note_wait(m);
            m.mouse().set_buttons(pc::kLeftButton); // a drag has begun
        })
        .then([&](pc::Machine &m) {
            ASSERT_FALSE(m.waits_on_pointer_alone());
            EXPECT_FALSE(session::take_quantised(session_, m, two_pixels(), set_));
            EXPECT_EQ(m.dac().registers()[750], 0);
            EXPECT_EQ(session_.picture(), nullptr);
        });
    run();
}

} // namespace
