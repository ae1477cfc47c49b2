// tests/palconv/quantise_cli_test.cpp — `palconv quantise` end to end: the palette and the indexed
// picture it writes, kept entries, transparency named, and the command lines refused.
#include "palconv/scratch.h"
#include "palette/quantise/quantise_files.h"
#include "palette/registry.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using palconv_test::read_bytes;
using palconv_test::run_palconv;
using palconv_test::ScratchDir;
using palconv_test::write_bytes;

// Runs palconv's quantise command in scratch directories and checks its exit status, messages and
// output files. Each test first writes its source picture through the helper here, then runs the
// command and reads back what it left. The helper's ASSERT leaves only the helper, so callers wrap
// it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
void write_picture(const std::filesystem::path &file, const png::RgbaImage &picture) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(png::encode_rgba(picture, bytes).why, "");
    write_bytes(file, bytes);
}

TEST(QuantiseCommand, WritesThePaletteAndThePictureIndexedInIt) {
    ScratchDir dir;
    ASSERT_NO_FATAL_FAILURE(write_picture(dir / "art.png", pictures::photo_like(120, 80)));
    // A base whose first 16 entries are kept: a game's fixed colours.
    std::vector<uint8_t> base(48);
    for (std::size_t i = 0; i < base.size(); ++i) {
        // Three bytes an entry, so 48 bytes make 16 entries. The values run from 5 to 52, within
        // the 0..63 of a VGA register.
        base[i] = static_cast<uint8_t>(i + 5);
    }
    write_bytes(dir / "game.vga", base);
    const auto run = run_palconv(dir.path(), {"quantise", "--colours", "64", "--at", "16", "--keep",
                                              "0-15", "--dither", "0", "--base", "game.vga",
                                              "art.png", "out.vga", "--image", "out.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<uint8_t> palette = read_bytes(dir / "out.vga");
    // 256 entries of three bytes; the indexing below relies on this size.
    ASSERT_EQ(palette.size(), 768u);
    EXPECT_TRUE(std::equal(base.begin(), base.end(), palette.begin())) << "kept entries changed";
    const pc::Registers defaults = palconv::vga_default_registers();
    // The span is entries 16..79, since 16 + 64 = 80, so byte 240 is the first past it. The base
    // file holds only entries 0..15, which leaves the defaults to fill the tail.
    EXPECT_TRUE(std::equal(palette.begin() + 3 * 80, palette.end(), defaults.begin() + 3 * 80))
        << "entries past the span are the base's (the VGA defaults)";

    png::IndexedImage image;
    ASSERT_EQ(png::read_indexed(dir / "out.png", image).why, "");
    EXPECT_EQ(image.width, 120);
    EXPECT_EQ(image.height, 80);
    ASSERT_EQ(image.palette.size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) {
        // The .vga file holds register values and the PNG 8-bit ones, so each component is widened
        // before the two are compared.
        const png::Rgb widened{palconv::to_8bit(palette[3 * i]),
                               palconv::to_8bit(palette[3 * i + 1]),
                               palconv::to_8bit(palette[3 * i + 2])};
        ASSERT_EQ(image.palette[i], widened)
            << "the picture's palette is the one written, entry " << i;
    }
    for (const uint8_t p : image.pixels) {
        // Kept entries 0..15 and the span 16..79 together cover everything below 80.
        ASSERT_LT(p, 80) << "a pixel outside the kept entries and the span";
    }

    // The picture and its palette are what `palconv apply` and `--preview` take.
    const auto applied = run_palconv(dir.path(), {"apply", "out.vga", "out.png", "again.png"});
    EXPECT_EQ(applied.status, 0) << applied.err;
}

TEST(QuantiseCommand, TheFormatComesFromTheExtensionAndTransparencyIsNamed) {
    ScratchDir dir;
    ASSERT_NO_FATAL_FAILURE(
        write_picture(dir / "sprite.png", pictures::framed_in_transparency(64, 48)));
    const auto run = run_palconv(
        dir.path(), {"quantise", "--colours", "16", "--at", "240", "sprite.png", "sprite.gpl"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Sixteen colours from 240 end at 255, so the entry named must lie in 240..255; the pattern
    // leaves open which one is taken.
    EXPECT_TRUE(std::regex_match(
        run.err, std::regex("palconv: sprite.png: its transparent pixels take entry "
                            "(24[0-9]|25[0-5]) \\(black\\)\n")))
        << run.err;
    palconv::Palette read;
    ASSERT_EQ(palconv::read_palette(dir / "sprite.gpl", nullptr, read).why, "");
    // The palette is written whole, not just the 16 entries asked for, and takes its name from the
    // file's stem.
    EXPECT_EQ(read.count, 256);
    EXPECT_EQ(read.name, "sprite");
}

TEST(QuantiseCommand, WhatCannotBeDoneIsRefusedAndNothingIsWritten) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // Status 2 goes with a command line that cannot be carried out, such as 200 colours from entry
    // 100, which would end at 299. Status 1 goes with an input file that is missing or is no PNG.
    const Case cases[] = {
        {{"quantise", "--keep", "300", "art.png", "out.vga"},
         2,
         "palconv: --keep: '300' is not an entry (0..255), a range of them (A-B) nor editor\n"},
        {{"quantise", "--colours", "200", "--at", "100", "art.png", "out.vga"},
         2,
         "palconv: 200 colours from entry 100 do not fit in entries 0..255\n"},
        {{"quantise", "--keep", "0-255", "art.png", "out.vga"},
         2,
         "palconv: every entry from 0 to 255 is kept: no entry is left for the picture's "
         "colours\n"},
        {{"quantise", "art.png", "out.unknown"},
         2,
         "palconv: cannot tell which format to write out.unknown in; name one with --to\n"},
        {{"quantise", "notes.txt", "out.vga"}, 1, "palconv: notes.txt: not a PNG file\n"},
        {{"quantise", "missing.png", "out.vga"}, 1, ""},
    };
    for (const Case &c : cases) {
        // A fresh directory for each case, so an out.vga found at the end can only come from that
        // case's run.
        ScratchDir dir;
        ASSERT_NO_FATAL_FAILURE(write_picture(dir / "art.png", pictures::gradients(32, 32)));
        palconv_test::write_text(dir / "notes.txt", "not a picture\n");
        const auto run = run_palconv(dir.path(), c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments[1];
        if (!c.message.empty()) {
            EXPECT_EQ(run.err, c.message);
        } else {
            // An empty message marks the case whose wording after the file name is not pinned
            // down; only the prefix is compared.
            EXPECT_EQ(run.err.rfind("palconv: missing.png: ", 0), 0u) << run.err;
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "out.vga"));
    }
}

} // namespace
