// The script command `preview FILE`: the --preview picture coloured by the DAC at that moment,
// and the refusal of a preview line when no picture was given.
#include "host/preview/picture.h"
#include "host/script/runner.h"
#include "host/script/script_host.h"
#include "pc/machine.h"
#include "pc/services.h"
#include "png/png_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The index must be written first; the DAC then takes three data writes as red, green and blue.
// Each is a 6-bit level, so 63 is full strength.
void set_register(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    outportb(pc::kDacWriteIndexPort, index);
    for (uint8_t v : {red, green, blue}) {
        outportb(pc::kDacDataPort, v);
    }
}

// Function 3 of the mouse interrupt returns the pressed buttons as bits in BX.
uint16_t buttons() {
    REGS r;
    r.ax = 3;
    int86(0x33, r);
    return r.bx;
}

// Mode 13h, register 5 red; after a left click register 5 turns green; then it waits.
void recolouring_program() {
    REGS r;
    // Setting the mode loads the default palette, so it has to come before register 5 is changed.
    r.ax = pc::kMode13h;
    int86(0x10, r);
    set_register(5, 63, 0, 0);
    // The script's click ends this wait, so a preview line before the click sees red and one after
    // it sees green.
    while ((buttons() & pc::kLeftButton) == 0) {
    }
    set_register(5, 0, 63, 0);
    for (;;) {
        buttons();
    }
}

class PreviewScript : public ::testing::Test {
  protected:
    void SetUp() override { pc::machine().power_on(); }
    std::string file(const std::string &name) const { return (folder_ / name).string(); }

    // 3x1 pixels of indices 5, 7, 5.
    const preview::Picture picture_{3, 1, {5, 7, 5}};
    // Must stay above folder_, which is a reference to this object's path: members are initialised
    // in the order they are declared.
    test::TempFolder temp_{"preview-script"};
    const fs::path &folder_ = temp_.path();
    std::ostringstream out_, err_;
};

TEST_F(PreviewScript, WritesThePictureThroughTheDacAsItIsAtThatLine) {
    script::Runner runner("test.txt", out_, err_);
    // Has to come before add_script, which refuses preview lines while the runner has no picture.
    runner.set_picture(picture_);
    ASSERT_EQ(runner.add_script("preview " + file("before.png") + "\nclick 1 1\npreview " +
                                file("after.png") + "\n"),
              "");
    // The program never returns, so the run ends when the script has no lines left, and the status
    // says so.
    EXPECT_EQ(runner.run(recolouring_program), script::kExitScriptEnded) << err_.str();

    png::IndexedImage before, after;
    ASSERT_EQ(png::read_indexed(file("before.png"), before).why, "");
    ASSERT_EQ(png::read_indexed(file("after.png"), after).why, "");
    for (const png::IndexedImage *image : {&before, &after}) {
        EXPECT_EQ(image->width, 3);
        EXPECT_EQ(image->height, 1);
        // The file keeps the indices 5, 7, 5 as they are; the colours are only in its palette.
        EXPECT_EQ(image->pixels, picture_.pixels);
        ASSERT_EQ(image->palette.size(), 256u);
    }
    // The 6-bit levels are scaled to 8 bits: 63 becomes 255, and the 42 of the default light grey
    // becomes 42 * 255 / 63 = 170.
    EXPECT_EQ(before.palette[5], (png::Rgb{255, 0, 0}));
    EXPECT_EQ(after.palette[5], (png::Rgb{0, 255, 0}));
    // Register 7 is the mode's default (light grey) in both.
    EXPECT_EQ(before.palette[7], (png::Rgb{170, 170, 170}));
    EXPECT_EQ(after.palette[7], before.palette[7]);
}

TEST_F(PreviewScript, APreviewLineWithoutAPictureIsABadLine) {
    const std::string message = "preview needs a picture: run with --preview PICTURE";
    {
        script::Runner runner("test.txt", out_, err_);
        EXPECT_EQ(runner.add_script("state\n\npreview a.png\n"), "test.txt:3: " + message);
        EXPECT_EQ(runner.lines_left(), 0u) << "nothing of the script is queued";
    }
    {
        // A new runner counts from 1 again, one for each add_line call.
        script::Runner runner("live", out_, err_);
        EXPECT_EQ(runner.add_line("state"), "");
        EXPECT_EQ(runner.add_line("preview a.png"), "live:2: " + message);
    }
    // From a file: refused before the program starts; with the picture it runs.
    const fs::path script = folder_ / "s.txt";
    std::ofstream(script) << "preview " << file("p.png") << "\n";
    bool started = false;
    EXPECT_EQ(script::run_script_file(
                  script, [&] { started = true; }, out_, err_),
              script::kExitBadUsage);
    EXPECT_FALSE(started);
    // add_script and add_line returned their messages above instead of printing them, so err_
    // holds this one alone.
    EXPECT_EQ(err_.str(), script.string() + ":1: " + message + "\n");

    err_.str("");
    EXPECT_EQ(script::run_script_file(script, recolouring_program, out_, err_, &picture_),
              script::kExitScriptEnded);
    EXPECT_EQ(err_.str(), "");
    EXPECT_TRUE(fs::exists(file("p.png")));
}

TEST_F(PreviewScript, APreviewThatCannotBeWrittenIsAFailedObservation) {
    script::Runner runner("test.txt", out_, err_);
    runner.set_picture(picture_);
    const std::string nowhere = file("no-such-folder/p.png");
    ASSERT_EQ(runner.add_script("\npreview " + nowhere + "\n"), "");
    EXPECT_EQ(runner.run(recolouring_program), script::kExitFailed);
    EXPECT_EQ(err_.str().rfind("test.txt:2: " + nowhere, 0), 0u) << err_.str();
}

} // namespace
