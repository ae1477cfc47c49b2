// The picture preview end to end: `hue13 --script S --preview PICTURE`, whose `preview FILE`
// lines write the picture coloured by the registers at that moment.
#include "png/png_file.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using test::Dump;
using test::Scenario;

// Cells are 8 pixels square, 16 to a row, with the grid's corner at 20,20; the added 4 aims at the
// middle of a cell. Entry 120 is column 8, row 7, so the line is "click 88 80".
std::string grid_click(int index) {
    return "click " + std::to_string(20 + 8 * (index % 16) + 4) + ' ' +
           std::to_string(20 + 8 * (index / 16) + 4) + '\n';
}

// The dump holds three register values per entry, so entry 200 is read from 600, 601 and 602. Each
// is widened to 8 bits to be comparable with a PNG palette. A dump that is too short throws at
// at(), so callers check it first.
png::Rgb dac_colour(const Dump &dump, std::size_t index) {
    return {png::vga_to_8bit(dump.dac.at(3 * index)), png::vga_to_8bit(dump.dac.at(3 * index + 1)),
            png::vga_to_8bit(dump.dac.at(3 * index + 2))};
}

// A 12x8 picture over a few indices, with its own palette of one colour (which the preview
// ignores: the registers colour it).
std::vector<uint8_t> write_picture(const Scenario &scenario, const std::string &name,
                                   const std::vector<uint8_t> &indices) {
    png::IndexedImage picture;
    picture.width = 12;
    picture.height = 8;
    // The step of 5 scatters the indices and p / 12 shifts each row by one more. With nine
    // indices, row 0 starts at list positions 0, 5, 1, 6, and since 5 and 9 share no factor, any
    // nine neighbours in a row use the whole list.
    for (int p = 0; p < picture.width * picture.height; ++p) {
        picture.pixels.push_back(
            indices[static_cast<std::size_t>(p * 5 + p / 12) % indices.size()]);
    }
    picture.palette.assign(256, {12, 34, 56});
    EXPECT_EQ(png::write_indexed(scenario.path(name), picture).why, "");
    // Returned so that a test can compare the preview's indices with what was written.
    return picture.pixels;
}

TEST(Preview, ADragOnRedRecoloursExactlyThePixelsOfTheActiveColour) {
    const Scenario scenario;
    // 120 is dark green at start (red 0); 0 and 16 are both black, 119 and 121 its neighbours.
    constexpr uint8_t kActive = 120;
    // The active index is listed twice among the nine, and its neighbours 119 and 121 would show a
    // recolouring that is off by one entry.
    const std::vector<uint8_t> pixels =
        write_picture(scenario, "picture.png", {kActive, 0, 16, 119, 121, 15, 200, kActive, 255});
    // Each preview is paired with a dump and no input comes between them, so both describe the
    // same registers. The button is released before the second pair, which therefore shows the
    // finished drag.
    const std::string script = grid_click(kActive) + "preview before.png\ndump before.bin\n"
                                                     "move 163 24\npress left\n"
                                                     "mickeys 0 50\nmickeys 0 50\nmickeys 0 50\n"
                                                     "release left\n"
                                                     "preview after.png\ndump after.bin\nquit\n";
    scenario.write_file("drag.txt", script);
    const test::RunResult run = scenario.run({"--script", "drag.txt", "--preview", "picture.png"});
    ASSERT_EQ(run.status, 0) << run.err;

    png::IndexedImage before, after;
    ASSERT_EQ(png::read_indexed(scenario.path("before.png"), before).why, "");
    ASSERT_EQ(png::read_indexed(scenario.path("after.png"), after).why, "");
    const Dump dump_before = scenario.read_dump("before.bin");
    const Dump dump_after = scenario.read_dump("after.bin");
    // dac_colour would throw on an empty dump; stopping here gives a plain failure instead.
    ASSERT_FALSE(dump_before.dac.empty());
    ASSERT_FALSE(dump_after.dac.empty());
    // The indices must be the same before and after: a preview recolours through its palette and
    // leaves the pixels alone. The size check also guards the unchecked palette lookups below.
    for (const png::IndexedImage *image : {&before, &after}) {
        EXPECT_EQ(image->width, 12);
        EXPECT_EQ(image->height, 8);
        EXPECT_EQ(image->pixels, pixels);
        ASSERT_EQ(image->palette.size(), 256u);
    }
    for (std::size_t i = 0; i < 256; ++i) {
        ASSERT_EQ(before.palette[i], dac_colour(dump_before, i)) << "before: entry " << i;
        ASSERT_EQ(after.palette[i], dac_colour(dump_after, i)) << "after: entry " << i;
    }
    EXPECT_GT(after.palette[kActive].r, before.palette[kActive].r) << "the drag raised red";
    EXPECT_EQ(after.palette[kActive].g, before.palette[kActive].g);
    EXPECT_EQ(after.palette[kActive].b, before.palette[kActive].b);

    // Pixel by pixel: the colour changed exactly where the picture has the active index.
    int changed = 0;
    // Each pixel is looked up through its own image's palette, so this compares the colours a
    // viewer would see.
    for (std::size_t p = 0; p < pixels.size(); ++p) {
        const bool moved = before.palette[before.pixels[p]] != after.palette[after.pixels[p]];
        EXPECT_EQ(moved, pixels[p] == kActive) << "pixel " << p << " of index " << +pixels[p];
        changed += moved ? 1 : 0;
    }
    // Both bounds keep the loop from passing emptily: some pixels have to change and some have to
    // stay.
    EXPECT_GT(changed, 0);
    EXPECT_LT(changed, static_cast<int>(pixels.size()));
}

TEST(Preview, ARawScreenIsPreviewedAs320By200) {
    const Scenario scenario;
    std::string raw(64000, '\0');
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Column plus row, wrapped to a byte: column 300 of row 0 gives 300, stored as 44. Each
        // row is the one above shifted by one, so a wrong width or row order would break the
        // comparison.
        raw[i] = static_cast<char>(i % 320 + i / 320);
    }
    scenario.write_file("TITLE.RAW", raw);
    scenario.write_file("s.txt", "preview out/title.png\ndump d.bin\nquit\n");
    // The directory has to exist before the run, as the script's preview line writes into it.
    std::filesystem::create_directory(scenario.path("out"));
    const test::RunResult run = scenario.run({"--preview", "TITLE.RAW", "--script", "s.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    png::IndexedImage image;
    ASSERT_EQ(png::read_indexed(scenario.path("out/title.png"), image).why, "");
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 200);
    EXPECT_EQ(std::string(image.pixels.begin(), image.pixels.end()), raw);
    const Dump dump = scenario.read_dump("d.bin");
    ASSERT_FALSE(dump.dac.empty());
    ASSERT_EQ(image.palette.size(), 256u);
    EXPECT_EQ(image.palette[200], dac_colour(dump, 200));
}

TEST(Preview, APictureThatIsNotOneEndsWithStatus1BeforeTheScriptRuns) {
    const Scenario scenario;
    scenario.write_file("notes.png", "not a picture");
    scenario.write_file("s.txt", "state\ndump d.bin\nquit\n");
    struct Case {
        std::string picture;
        std::string message;
    };
    // The first file has 13 bytes, the count its message quotes; the second is never created, so
    // opening it fails.
    const Case cases[] = {
        {"notes.png", "hue13: notes.png: not a PNG file, nor a raw 320x200 picture (64,000 bytes; "
                      "this one holds 13)\n"},
        {"gone.png", "hue13: gone.png: cannot open it: No such file or directory\n"},
    };
    for (const Case &c : cases) {
        const test::RunResult run = scenario.run({"--script", "s.txt", "--preview", c.picture});
        EXPECT_EQ(run.status, 1) << c.picture;
        EXPECT_EQ(run.err, c.message);
        // The script starts with state and dump, so empty output and a missing d.bin together show
        // that neither line took effect.
        EXPECT_EQ(run.out, "") << c.picture << ": the script did not run";
        EXPECT_FALSE(scenario.exists("d.bin")) << c.picture;
    }
}

TEST(Preview, TheWindowHostChecksThePictureBeforeOpeningAnything) {
    // Without a display the window host would say so; the picture is refused first.
    const Scenario scenario;
    // 100 bytes with no PNG signature, and not the 64,000 of a raw screen, so neither format fits.
    scenario.write_file("short.raw", std::string(100, '\x07'));
    const char *display = std::getenv("DISPLAY");
    // Copied before the variable is removed, because the pointer from getenv may no longer be
    // valid afterwards.
    const std::string saved = display != nullptr ? display : "";
    ::unsetenv("DISPLAY");
    const test::RunResult run = scenario.run({"--preview", "short.raw"});
    // Put back for later tests in this process; if it was unset at the start it stays unset.
    if (display != nullptr) {
        ::setenv("DISPLAY", saved.c_str(), 1);
    }
    EXPECT_EQ(run.status, 1);
    // rfind with position 0 matches only at the start, so this tests the message's prefix.
    EXPECT_EQ(run.err.rfind("hue13: short.raw: not a PNG file", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find("display"), std::string::npos) << run.err;
}

TEST(Preview, APreviewLineWithoutAPictureIsABadScriptLine) {
    const Scenario scenario;
    // The faulty line is second, after a valid state: the empty output below shows that the first
    // line wasn't run either.
    const test::RunResult run = scenario.run_script("state\npreview p.png\nquit\n", "s.txt");
    // A bad script line ends with status 2, while an unreadable picture ends with 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "s.txt:2: preview needs a picture: run with --preview PICTURE\n");
    EXPECT_EQ(run.out, "") << "refused before the program started";
    EXPECT_FALSE(scenario.exists("p.png"));
}

} // namespace
