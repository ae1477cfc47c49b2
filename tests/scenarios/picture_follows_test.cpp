// tests/scenarios/picture_follows_test.cpp — the picture beside the editor follows the palette:
// the tools that move colours between entries move its pixels with them, so every pixel shows
// the colour it showed before; cycling, copies and colour changes move none; `follow off` keeps
// the pixels in their entries; each move is one undo step with the palette's; `save-picture`
// writes the picture as it now is.
#include "editor_scenario.h"
#include "png/png_chunks.h"
#include "png/png_file.h"
#include "support/png_chunks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A point inside the grid cell of entry i.
std::string cell(int i) {
    return std::to_string(24 + 8 * (i % 16)) + ' ' + std::to_string(24 + 8 * (i / 16));
}

// The picture: six pixels in entries 10..14 and 3.
const std::vector<uint8_t> kPixels = {10, 11, 12, 13, 14, 3};

// Entries 10..14 set to five colours, then the range marked from 10 to 14 (the active colour).
std::string five_colours(const std::vector<std::string> &colours) {
    std::string script;
    for (int i = 0; i < 5; ++i) {
        script += "click " + cell(10 + i) + "\nset " + colours[static_cast<std::size_t>(i)] + "\n";
    }
    return script + "click " + cell(10) + " right\nclick " + cell(14) + "\n";
}

const std::string R = "63 0 0", G = "0 63 0", B = "0 0 63", W = "63 63 63", K = "0 0 0";

class PictureFollows : public ::testing::Test {
  protected:
    void SetUp() override {
        png::IndexedImage picture{6, 1, kPixels, std::vector<png::Rgb>(16)};
        ASSERT_EQ(png::write_indexed(scenario.path("art.png"), picture).why, "");
    }
    test::RunResult run(const std::string &script) const {
        scenario.write_file("script.txt", script);
        return scenario.run({"--script", "script.txt", "--preview", "art.png"});
    }
    png::IndexedImage saved(const std::string &name) const {
        png::IndexedImage image;
        EXPECT_EQ(png::read_indexed(scenario.path(name), image).why, "") << name;
        return image;
    }
    // The colour of each pixel of a saved picture.
    static std::vector<png::Rgb> colours_of(const png::IndexedImage &image) {
        std::vector<png::Rgb> out;
        for (uint8_t index : image.pixels) {
            out.push_back(image.palette.at(index));
        }
        return out;
    }
    test::Scenario scenario;
};

TEST_F(PictureFollows, EachReorderingToolMovesThePixelsWithTheirColours) {
    struct Case {
        std::string tool;
        std::vector<std::string> colours; // of entries 10..14
        std::vector<uint8_t> pixels;      // the picture's indices after the tool
    };
    const Case cases[] = {
        {"swap", {R, G, B, W, K}, {14, 11, 12, 13, 10, 3}},
        {"reverse", {R, G, B, W, K}, {14, 13, 12, 11, 10, 3}},
        // luminance: black, blue, red, green, white
        {"sort luminance", {G, K, W, R, B}, {13, 10, 14, 12, 11, 3}},
        // 10..14 to 20..24; 15..24 close up to 10..19
        {"move-range 20", {R, G, B, W, K}, {20, 21, 22, 23, 24, 3}},
        // the later twins give their pixels to the first
        {"merge", {R, G, R, W, G}, {10, 11, 10, 13, 11, 3}},
    };
    for (const Case &c : cases) {
        const auto r = run(five_colours(c.colours) + "save-picture before.png\n" + c.tool +
                           "\nsave-picture after.png\npreview shown.png\nundo\n"
                           "save-picture undone.png\nredo\nsave-picture redone.png\nquit\n");
        ASSERT_EQ(r.status, 0) << c.tool << ": " << r.err;
        const png::IndexedImage before = saved("before.png");
        const png::IndexedImage after = saved("after.png");
        EXPECT_EQ(before.pixels, kPixels) << c.tool;
        EXPECT_EQ(after.pixels, c.pixels) << c.tool << ": the indices";
        EXPECT_EQ(colours_of(after), colours_of(before)) << c.tool << ": a pixel changed colour";
        EXPECT_EQ(saved("shown.png").pixels, c.pixels) << c.tool << ": the preview shows it";
        EXPECT_EQ(saved("undone.png").pixels, kPixels) << c.tool << ": undone with the palette";
        EXPECT_EQ(colours_of(saved("undone.png")), colours_of(before)) << c.tool;
        EXPECT_EQ(saved("redone.png").pixels, c.pixels) << c.tool << ": redone";
    }
}

TEST_F(PictureFollows, CyclingCopiesColourChangesAndFollowOffMoveNoPixel) {
    struct Case {
        std::string lines;
        bool colours_change; // the picture looks different after
    };
    const Case cases[] = {
        {"rotate 1", true},
        {"rotate -1", true},
        {"copy-range 30", false}, // the copy lands outside the picture's entries
        {"negative", true},
        {"follow off\nreverse", true},
        {"follow off\nsort luminance", true},
        {"follow off\nfollow on\nreverse", false},
    };
    for (const Case &c : cases) {
        const auto r = run(five_colours({R, G, B, W, K}) + "save-picture before.png\n" + c.lines +
                           "\nsave-picture after.png\nquit\n");
        ASSERT_EQ(r.status, 0) << c.lines << ": " << r.err;
        const png::IndexedImage after = saved("after.png");
        if (c.lines.ends_with("\nreverse") && c.lines.find("follow on") != std::string::npos) {
            EXPECT_EQ(after.pixels, (std::vector<uint8_t>{14, 13, 12, 11, 10, 3})) << c.lines;
        } else {
            EXPECT_EQ(after.pixels, kPixels) << c.lines << ": the pixels moved";
        }
        EXPECT_EQ(colours_of(after) != colours_of(saved("before.png")), c.colours_change)
            << c.lines;
    }
}

// Entry 40 picked, nothing marked: negative inverts entry 40 alone, not 0..40.
TEST_F(PictureFollows, AToolWithNoRangeMarkedChangesTheActiveColourAlone) {
    const auto r =
        run("dump before.bin\nclick " + cell(40) + "\nnegative\ndump after.bin\n" + "click " +
            cell(44) + " right\nclick " + cell(40) + "\nnegative\ndump marked.bin\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const test::Dump before = scenario.read_dump("before.bin");
    const test::Dump after = scenario.read_dump("after.bin");
    for (std::size_t i = 0; i < 256; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            const uint8_t was = before.dac[3 * i + c];
            EXPECT_EQ(after.dac[3 * i + c], i == 40 ? 63 - was : was) << "entry " << i;
        }
    }
    // Once a range is marked (44), the tool acts on it: 40..44 inverted back and on.
    const test::Dump marked = scenario.read_dump("marked.bin");
    EXPECT_EQ(marked.dac[3 * 40], before.dac[3 * 40]);
    EXPECT_EQ(marked.dac[3 * 44], 63 - before.dac[3 * 44]);
    EXPECT_EQ(marked.dac[3 * 39], before.dac[3 * 39]);
}

TEST_F(PictureFollows, SavePictureWithoutAPictureIsABadLine) {
    scenario.write_file("script.txt", "save-picture out.png\n");
    const auto r = scenario.run({"--script", "script.txt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "script.txt:1: save-picture needs a picture: run with --preview "
                     "PICTURE\n");
    scenario.write_file("script.txt", "follow maybe\n");
    const auto f = scenario.run({"--script", "script.txt", "--preview", "art.png"});
    EXPECT_EQ(f.status, 2);
    EXPECT_EQ(f.err, "script.txt:1: follow needs on or off\n");
}

} // namespace

namespace {

// `hue13 --preview art.png art.png`, entries 10..14 reversed, Save as art.png: the palette saved
// over the picture's own file keeps its chunks and writes its pixels where they now are, so the
// file shows what the preview shows; entry 10's transparency went to 14 with its pixels. Then 10
// and 14 swapped and Ctrl+S: the pixels move again, and the transparency is back at 10.
TEST(PictureFollowsIntoItsFile, SavingThePaletteOverThePicturesFileMovesItsPixelsToo) {
    const editor::MenuScenario scenario;
    std::vector<png::Rgb> palette;
    // Colours the 6-bit registers hold exactly (v << 2 | v >> 4), so none is rounded.
    const auto eight = [](int v) { return static_cast<uint8_t>(v << 2 | v >> 4); };
    for (int i = 0; i < 16; ++i) {
        palette.push_back({eight(4 * i), eight(63 - 4 * i), eight(2)});
    }
    std::vector<uint8_t> bytes;
    ASSERT_EQ(png::encode_indexed({6, 1, kPixels, palette}, bytes).why, "");
    bytes = test::with_png_chunk(bytes, "PLTE", "tRNS",
                                 {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0});
    const std::vector<uint8_t> text = {'T', 'i', 't', 'l', 'e', 0, 'm', 'e'};
    bytes = test::with_png_chunk(bytes, "IHDR", "tEXt", text);
    scenario.write_file("art.png", std::string(bytes.begin(), bytes.end()));
    const std::string mark = "click " + cell(10) + " right\nclick " + cell(14) + "\n";
    std::vector<uint8_t> opaque10(10, 255);
    std::vector<uint8_t> alpha10 = opaque10, alpha14(14, 255);
    alpha10.push_back(0);
    alpha14.push_back(0);
    struct Step {
        std::string script;
        std::vector<uint8_t> pixels, alpha;
    };
    const Step steps[] = {
        {mark + "reverse\n" + editor::Menus::save("art.png"), {14, 13, 12, 11, 10, 3}, alpha14},
        {"swap\nsave\n", {10, 13, 12, 11, 14, 3}, alpha10},
    };
    std::string script;
    for (const Step &step : steps) {
        script += step.script;
        scenario.write_file("script.txt", script + "quit\n");
        scenario.write_file("art.png", std::string(bytes.begin(), bytes.end()));
        const auto r = scenario.run({"--script", "script.txt", "--preview", "art.png", "art.png"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string after = scenario.read_file("art.png");
        const std::vector<uint8_t> file(after.begin(), after.end());
        EXPECT_EQ(test::png_chunk(file, "tEXt"), text) << step.script;
        png::IndexedImage saved;
        ASSERT_EQ(png::read_indexed(scenario.path("art.png"), saved).why, "");
        EXPECT_EQ(saved.pixels, step.pixels) << step.script;
        for (std::size_t p = 0; p < kPixels.size(); ++p) {
            EXPECT_EQ(saved.palette.at(saved.pixels[p]), palette[kPixels[p]])
                << step.script << "pixel " << p;
        }
        EXPECT_EQ(test::png_chunk(file, "tRNS"), step.alpha) << "entry 10's transparency";
    }
}

} // namespace
