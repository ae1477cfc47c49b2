// The colours the editor starts in: `hue13 [PALETTE]` and a `--preview` picture's own palette,
// end to end through the script host.
#include "editor_scenario.h"
#include "host/options.h"
#include "host/preview_start.h"
#include "png/png_file.h"
#include "support/vga_defaults.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using test::Dump;
using test::Scenario;
using Bytes = std::vector<uint8_t>;

using editor::six_bits;

// Sixteen colours (16i, 255 - 16i, 7) with names, as a pixel artist's GIMP palette holds them;
// their 6-bit values go to `six`.
std::string sixteen_colour_gpl(Bytes &six) {
    std::string text = "GIMP Palette\nName: Mine\nColumns: 4\n# mine\n";
    six.clear();
    // Steps of 16 keep both changing components within a byte: i = 15 gives 240 and 15. Red rises
    // while green falls, so swapped components or a shifted entry would show in the comparison.
    for (int i = 0; i < 16; ++i) {
        text += std::to_string(16 * i) + " " + std::to_string(255 - 16 * i) + " 7\tc" +
                std::to_string(i) + "\n";
        // The bytes go in as red, green, blue per entry, the order of the registers, so the
        // finished 48 bytes can be compared directly with the start of a dump.
        six.insert(six.end(), {six_bits(16 * i), six_bits(255 - 16 * i), six_bits(7)});
    }
    return text;
}

// The VGA's mode-13h registers, as the editor starts in them without a palette.
Bytes default_registers() {
    return {test::kVgaDefaults.begin(), test::kVgaDefaults.end()};
}

// Compares the front of `dac` with `colours` and the rest with the same positions in `defaults`.
// With empty `colours` the whole of `dac` must equal the defaults. `defaults` must be at least as
// long as `colours`, because its iterator is advanced by that length.
void expect_colours_then_defaults(const Bytes &dac, const Bytes &colours, const Bytes &defaults,
                                  const std::string &what) {
    // The size has to be settled first: on a shorter vector the iterators below would run past the
    // end. ASSERT leaves only this helper, so the calling test carries on after a failure here.
    ASSERT_EQ(dac.size(), 768u) << what;
    EXPECT_EQ(Bytes(dac.begin(), dac.begin() + static_cast<std::ptrdiff_t>(colours.size())),
              colours)
        << what;
    EXPECT_EQ(Bytes(dac.begin() + static_cast<std::ptrdiff_t>(colours.size()), dac.end()),
              Bytes(defaults.begin() + static_cast<std::ptrdiff_t>(colours.size()), defaults.end()))
        << what << ": the other entries keep the VGA defaults";
}

TEST(StartPalette, APaletteFileIsInTheRegistersAndTheEditorsPaletteAtStart) {
    const editor::MenuScenario scenario;
    const editor::Menus menus{};
    Bytes six;
    // The call also fills `six`, which the comparison of the dump needs later.
    scenario.write_file("mine.gpl", sixteen_colour_gpl(six));
    // Save as right away: the file holds the editor's working palette, copied from the
    // registers when it started.
    scenario.write_file("s.txt", "dump start.bin\n" + menus.choose("Save as...") +
                                     "type saved.vga\nkey enter\nquit\n");
    const auto run = scenario.run({"--script", "s.txt", "mine.gpl"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Dump start = scenario.read_dump("start.bin");
    expect_colours_then_defaults(start.dac, six, default_registers(), "mine.gpl");
    // The saved file must equal the dumped registers byte for byte, so it is 768 raw 6-bit values
    // with no header.
    const std::string saved = scenario.read_file("saved.vga");
    EXPECT_EQ(Bytes(saved.begin(), saved.end()), start.dac);
}

TEST(StartPalette, AShortRawFileSetsTheEntriesItHolds) {
    // 48 bytes, as `palconv --fill none` writes sixteen colours.
    const Scenario scenario;
    Bytes six(48);
    for (std::size_t i = 0; i < six.size(); ++i) {
        // The values run from 63 down to 16, so each fits in 6 bits and no two are equal. An entry
        // read from the wrong offset would therefore differ.
        six[i] = static_cast<uint8_t>(63 - i);
    }
    scenario.write_file("mine.vga", std::string(six.begin(), six.end()));
    scenario.write_file("s.txt", "dump d.bin\nquit\n");
    const auto run = scenario.run({"--script", "s.txt", "mine.vga"});
    ASSERT_EQ(run.status, 0) << run.err;
    expect_colours_then_defaults(scenario.read_dump("d.bin").dac, six, default_registers(),
                                 "mine.vga");
}

// The PALETTE is the file the work is in, in a script as in the window: `save` (what Ctrl+S
// records) writes it again before any Load or Save as has named one.
TEST(StartPalette, ASaveLineWritesThePaletteTheEditorStartedIn) {
    const Scenario scenario;
    Bytes six(768);
    for (std::size_t i = 0; i < six.size(); ++i) {
        six[i] = static_cast<uint8_t>(i % 64);
    }
    scenario.write_file("mine.vga", std::string(six.begin(), six.end()));
    scenario.write_file("s.txt", "set 10 20 30\nsave\nquit\n");
    const auto run = scenario.run({"--script", "s.txt", "mine.vga"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "hue13: saved mine.vga\n");
    const std::string saved = scenario.read_file("mine.vga");
    Bytes expected = six;
    expected[0] = 10; // the active colour, entry 0 before any click
    expected[1] = 20;
    expected[2] = 30;
    EXPECT_EQ(Bytes(saved.begin(), saved.end()), expected);
}

// On a bank of a lump of palettes, a `save` replaces that bank alone, and a recording names the
// bank in its replay line, so that its replayed saves go to the same bank.
TEST(StartPalette, ABankIsSavedAloneAndARecordingReplaysOnIt) {
    const Scenario scenario;
    std::string lump(4 * 768, '\0');
    for (std::size_t i = 0; i < lump.size(); ++i) {
        lump[i] = static_cast<char>(i % 61);
    }
    scenario.write_file("LUMP.PAL", lump);
    scenario.write_file("s.txt", "set 10 20 30\nsave\nquit\n");
    const auto run = scenario.run({"--bank", "2", "--script", "s.txt", "LUMP.PAL"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string expected = lump;
    expected[2 * 768] = 10;
    expected[2 * 768 + 1] = 20;
    expected[2 * 768 + 2] = 30;
    EXPECT_EQ(scenario.read_file("LUMP.PAL"), expected);

    const char *argv[] = {"hue13", "--record", "rec.txt", "--bank", "2", "LUMP.PAL"};
    host::Options options;
    std::ostringstream out, err;
    ASSERT_FALSE(host::parse_options(6, argv, options, out, err)) << err.str();
    EXPECT_EQ(host::replay_arguments(options), "--bank 2 LUMP.PAL");
    // A name with a blank is one word of the replay line.
    const char *spaced[] = {"hue13", "--record", "rec.txt", "--preview", "my art.png", "my.gpl"};
    host::Options quoted;
    ASSERT_FALSE(host::parse_options(6, spaced, quoted, out, err)) << err.str();
    EXPECT_EQ(host::replay_arguments(quoted), "--preview 'my art.png' my.gpl");
}

TEST(StartPalette, APaletteThatCannotBeReadEndsBeforeTheEditorStarts) {
    struct Case {
        const char *file;
        std::string content; // empty: no such file
        std::string message;
    };
    const Case cases[] = {
        {"bad.gpl", "GIMP Palette\n0 0 0\n# hot\n300 0 0\n",
         "hue13: bad.gpl:4: red '300' is out of range 0..255\n"},
        {"bad.pal", "JASC-PAL\r\n0100\r\n16\r\n1 2 3\r\n",
         "hue13: bad.pal:3: gives 16 colours; the file ends after 1\n"},
        {"missing.gpl", "", "hue13: missing.gpl: cannot open it: No such file or directory\n"},
    };
    for (const Case &c : cases) {
        const Scenario scenario;
        if (!c.content.empty()) {
            scenario.write_file(c.file, c.content);
        }
        scenario.write_file("s.txt", "dump d.bin\nquit\n");
        const auto run = scenario.run({"--script", "s.txt", c.file});
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_EQ(run.err, c.message);
        // The dump is the first line of the script, so its file would exist if the script had been
        // started at all.
        EXPECT_FALSE(scenario.exists("d.bin")) << c.file << ": no script line ran";
    }
}

// A picture of twelve palette entries (20i, 255 - 20i, 100).
void write_twelve_colour_picture(const Scenario &scenario, Bytes &six) {
    png::IndexedImage picture;
    picture.width = 12;
    picture.height = 2;
    six.clear();
    for (int i = 0; i < 12; ++i) {
        picture.palette.push_back(
            {static_cast<uint8_t>(20 * i), static_cast<uint8_t>(255 - 20 * i), 100});
        six.insert(six.end(), {six_bits(20 * i), six_bits(255 - 20 * i), six_bits(100)});
    }
    for (int p = 0; p < 24; ++p) {
        picture.pixels.push_back(static_cast<uint8_t>(p % 12));
    }
    ASSERT_EQ(png::write_indexed(scenario.path("art.png"), picture).why, "");
}

TEST(StartPalette, APreviewStartsInThePicturesOwnColoursUnlessAPaletteIsNamed) {
    const Bytes defaults = default_registers();
    const Scenario scenario;
    Bytes twelve, sixteen;
    write_twelve_colour_picture(scenario, twelve);
    scenario.write_file("mine.gpl", sixteen_colour_gpl(sixteen));
    // 64000 bytes are one 320x200 screen at a byte a pixel.
    scenario.write_file("raw.bin", std::string(64000, '\3'));
    scenario.write_file("s.txt", "dump d.bin\nquit\n");
    struct Case {
        std::vector<std::string> arguments;
        const Bytes *colours;
    };
    // Declared before the cases because they hold its address. Being empty, it makes the check
    // expect the defaults in all 256 entries.
    const Bytes none;
    // The second case names both a picture and a palette file and expects the sixteen colours of
    // the file, so the named palette wins over the picture's twelve.
    const Case cases[] = {
        {{"--script", "s.txt", "--preview", "art.png"}, &twelve},
        {{"--script", "s.txt", "--preview", "art.png", "mine.gpl"}, &sixteen},
        {{"--script", "s.txt", "--preview", "raw.bin"}, &none}, // a raw screen has no palette
    };
    for (const Case &c : cases) {
        const auto run = scenario.run(c.arguments);
        // All the runs write d.bin in the same folder, so after a failed run the dump of the case
        // before could still be lying there. Stopping here keeps it from being compared.
        ASSERT_EQ(run.status, 0) << run.err;
        expect_colours_then_defaults(scenario.read_dump("d.bin").dac, *c.colours, defaults,
                                     c.arguments.back());
    }
}

} // namespace
