// tests/palconv/over_picture_test.cpp — palconv writing over a PNG that holds a picture, as the
// editor's save does: an indexed picture keeps its pixels and chunks under the new palette, a
// truecolour or grey one is refused and left byte for byte, and what is no PNG is refused over
// any picture.
#include "palconv/scratch.h"

#include "png/png_file.h"
#include "png/png_rgba.h"
#include "support/png_chunks.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using palconv_test::fixture;
using palconv_test::read_bytes;
using palconv_test::run_palconv;
using palconv_test::ScratchDir;
using palconv_test::write_bytes;
using palconv_test::write_text;
using Bytes = std::vector<uint8_t>;

const std::string kTwoColours = "GIMP Palette\n10 20 30\n40 50 60\n";
const std::vector<uint8_t> kText = {'T', 'i', 't', 'l', 'e', 0, 'm', 'i', 'n', 'e'};

// A 3x2 indexed picture of three entries, its text chunk after the header.
Bytes indexed_picture() {
    Bytes file;
    EXPECT_EQ(
        png::encode_indexed({3, 2, {0, 1, 2, 2, 1, 0}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}, file)
            .why,
        "");
    return test::with_png_chunk(file, "IHDR", "tEXt", kText);
}

Bytes truecolour_picture() {
    Bytes file;
    EXPECT_EQ(png::encode_rgba({2, 1, {255, 0, 0, 255, 0, 0, 255, 128}}, file).why, "");
    return file;
}

const std::string kRefused =
    ", which a palette saved over it would replace with a swatch; save the palette under another "
    "name\n";

// `palconv IN art.png` over each file art.png may hold: the one rule the editor's save keeps.
TEST(OverAPicture, APaletteKeepsAnIndexedPictureRefusesAnyOtherAndSwatchesTheRest) {
    enum class After { kept, untouched, swatch };
    struct Case {
        const char *what;
        std::optional<Bytes> held; // nullopt: no file yet
        int status;
        std::string err;
        After after;
    };
    const std::string filled = "palconv: in.gpl holds 2 colours; entries 2..255 are black\n";
    const Case cases[] = {
        {"indexed", indexed_picture(), 0, filled, After::kept},
        {"truecolour", truecolour_picture(), 2,
         "palconv: art.png: holds a truecolour picture" + kRefused, After::untouched},
        {"grey", read_bytes(fixture("grey.png")), 2,
         "palconv: art.png: holds a grey picture" + kRefused, After::untouched},
        {"new file", std::nullopt, 0, filled, After::swatch},
        {"no PNG", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G'}, 0, filled, After::swatch},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        write_text(dir / "in.gpl", kTwoColours);
        if (c.held) {
            write_bytes(dir / "art.png", *c.held);
        }
        const auto run = run_palconv(dir.path(), {"in.gpl", "art.png"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        const Bytes after = read_bytes(dir / "art.png");
        png::IndexedImage image;
        switch (c.after) {
        case After::untouched:
            EXPECT_EQ(after, *c.held);
            break;
        case After::kept: {
            ASSERT_EQ(png::decode_indexed(after, "art.png", image).why, "");
            EXPECT_EQ(image.width, 3);
            EXPECT_EQ(image.pixels, (Bytes{0, 1, 2, 2, 1, 0}));
            ASSERT_EQ(image.palette.size(), 256u); // as the note says: entries 2..255 black
            EXPECT_EQ(image.palette[0], (png::Rgb{10, 20, 30}));
            EXPECT_EQ(image.palette[1], (png::Rgb{40, 50, 60}));
            EXPECT_EQ(image.palette[2], (png::Rgb{0, 0, 0}));
            EXPECT_EQ(test::png_chunk(after, "tEXt"), kText);
            EXPECT_EQ(test::png_chunk(after, "IDAT"), test::png_chunk(*c.held, "IDAT"));
            break;
        }
        case After::swatch:
            ASSERT_EQ(png::decode_indexed(after, "art.png", image).why, "");
            EXPECT_EQ(image.width, 256);
            EXPECT_EQ(image.height, 256);
            EXPECT_EQ(image.palette[1], (png::Rgb{40, 50, 60}));
            break;
        }
    }
}

// Every command that writes a palette asks the same question first; what writes no PNG (a
// table, a palette in another format) is refused over an indexed picture too. Each leaves the
// picture byte for byte.
TEST(OverAPicture, EveryWritingCommandLeavesAPictureItCannotKeep) {
    const std::string tables =
        "palconv: art.png: holds a PNG picture, which a table written over it would replace; "
        "write it under another name\n";
    struct Case {
        std::vector<std::string> arguments;
        bool indexed; // art.png an indexed picture, else a truecolour one
        std::string err;
    };
    const Case cases[] = {
        {{"--to", "png", "in.gpl", "art.png"},
         false,
         "palconv: art.png: holds a truecolour picture" + kRefused},
        {{"--at", "16", "in.gpl", "art.png"},
         false,
         "palconv: art.png: holds a truecolour picture" + kRefused},
        {{"quantise", "photo.png", "art.png"},
         false,
         "palconv: art.png: holds a truecolour picture" + kRefused},
        {{"quantise", "art.png", "art.png"},
         true,
         "palconv: art.png: is the picture being quantised, whose pixels would keep their old "
         "entries under the new colours; write the palette under another name, and the picture "
         "with --image\n"},
        {{"quantise", "art.png", "./art.png"},
         true,
         "palconv: ./art.png: is the picture being quantised, whose pixels would keep their old "
         "entries under the new colours; write the palette under another name, and the picture "
         "with --image\n"},
        {{"--to", "vga", "in.gpl", "art.png"},
         true,
         "palconv: art.png: holds a PNG picture, which a palette written over it as vga would "
         "replace; write it under another name\n"},
        {{"shades", "in.gpl", "art.png"}, true, tables},
        {{"blend", "in.gpl", "art.png"}, false, tables},
        {{"remap", "in.gpl", "in.gpl", "art.png"}, true, tables},
        {{"fade", "--to", "c", "in.gpl", "art.png"}, true, tables},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        ScratchDir dir;
        write_text(dir / "in.gpl", kTwoColours);
        write_bytes(dir / "photo.png", truecolour_picture());
        const Bytes held = c.indexed ? indexed_picture() : truecolour_picture();
        write_bytes(dir / "art.png", held);
        const auto run = run_palconv(dir.path(), c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(read_bytes(dir / "art.png"), held);
    }
}

// `palconv quantise PICTURE art.png` over an indexed art.png: its pixels and chunks stay, the
// quantised palette in its palette chunk.
TEST(OverAPicture, QuantisedColoursGoIntoAnIndexedPicturesPalette) {
    ScratchDir dir;
    write_bytes(dir / "photo.png", truecolour_picture());
    const Bytes held = indexed_picture();
    write_bytes(dir / "art.png", held);
    const auto run =
        run_palconv(dir.path(), {"quantise", "--colours", "2", "photo.png", "art.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes after = read_bytes(dir / "art.png");
    png::IndexedImage image;
    ASSERT_EQ(png::decode_indexed(after, "art.png", image).why, "");
    EXPECT_EQ(image.pixels, (Bytes{0, 1, 2, 2, 1, 0}));
    EXPECT_EQ(test::png_chunk(after, "tEXt"), kText);
    EXPECT_NE(test::png_chunk(after, "PLTE"), test::png_chunk(held, "PLTE"));
}

} // namespace
