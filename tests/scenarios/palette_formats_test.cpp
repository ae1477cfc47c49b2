// Palette formats through the editor's Load and Save as, end to end: the PC's disk hands the
// program raw 6-bit bytes for the files it translates by name, and writes the registers back in
// the file's own format.
#include "editor_scenario.h"
#include "png/png_chunks.h"
#include "png/png_file.h"
#include "png/png_rgba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using test::Dump;
using test::Scenario;
using Bytes = std::vector<uint8_t>;

using editor::six_bits;

// A 6-bit component to 8 bits, as the DAC drives it.
int eight_bits(uint8_t v) {
    // The two top bits are repeated at the bottom, so that 0 stays 0 and 63 becomes 255. 42 gives
    // 168 | 2 = 170.
    return v << 2 | v >> 4;
}

// The colours a test file is made of. They are kept in 8 bits, as the text formats write them, and
// turned into register values by six() for comparison with a dump.
struct Colours {
    std::vector<int> rgb; // 8-bit components, three a colour
    // The bytes these colours should leave in the registers after a load, in the order of a dump's
    // dac.
    Bytes six() const {
        Bytes out;
        for (int v : rgb) {
            out.push_back(six_bits(v));
        }
        return out;
    }
    std::size_t count() const { return rgb.size() / 3; }
};

// N colours that differ from every default and from one another: (255 - 13i, 9i, 100 + 7i).
Colours colours(int n) {
    Colours c;
    for (int i = 0; i < n; ++i) {
        // In range for up to 20 colours: the 20th has red 255 - 13 * 19 = 8, and one more would
        // make it negative.
        c.rgb.insert(c.rgb.end(), {255 - 13 * i, 9 * i, 100 + 7 * i});
    }
    return c;
}

// The 8 columns, the comment and the colour names differ from what the editor puts in a new file,
// so a test can tell a kept header from a fresh one. The numbers are not padded, while the editor
// pads those it writes.
std::string gpl_of(const Colours &c, const std::string &name) {
    std::string text = "GIMP Palette\nName: " + name + "\nColumns: 8\n# made by hand\n";
    for (std::size_t i = 0; i < c.count(); ++i) {
        text += std::to_string(c.rgb[3 * i]) + " " + std::to_string(c.rgb[3 * i + 1]) + " " +
                std::to_string(c.rgb[3 * i + 2]) + "\tcolour " + std::to_string(i) + "\n";
    }
    return text;
}

// The header is the format's name, its version and the number of colours; all lines end in CRLF.
std::string jasc_of(const Colours &c) {
    std::string text = "JASC-PAL\r\n0100\r\n" + std::to_string(c.count()) + "\r\n";
    for (std::size_t i = 0; i < c.count(); ++i) {
        text += std::to_string(c.rgb[3 * i]) + " " + std::to_string(c.rgb[3 * i + 1]) + " " +
                std::to_string(c.rgb[3 * i + 2]) + "\r\n";
    }
    return text;
}

std::string hex_of(const Colours &c) {
    std::string text;
    for (std::size_t i = 0; i < c.count(); ++i) {
        char line[16];
        // The '#' and the lower-case green digits are deliberate variety: the reader has to take
        // both cases of digit and the mark, though the editor's own new files have neither '#' nor
        // capitals.
        std::snprintf(line, sizeof line, "#%02X%02x%02X\n", c.rgb[3 * i], c.rgb[3 * i + 1],
                      c.rgb[3 * i + 2]);
        text += line;
    }
    return text;
}

std::string paintnet_of(const Colours &c) {
    std::string text = "; Paint.NET\n";
    for (std::size_t i = 0; i < c.count(); ++i) {
        char line[16];
        // Eight digits, the first two being the alpha, here FF for opaque.
        std::snprintf(line, sizeof line, "FF%02X%02X%02X\n", c.rgb[3 * i], c.rgb[3 * i + 1],
                      c.rgb[3 * i + 2]);
        text += line;
    }
    return text;
}

// 768 bytes of 8-bit colours (black after the last), then the trailer: count, no transparent.
std::string act_of(const Colours &c) {
    // The table has its full 768 bytes however few colours are used, so the number of colours can
    // be told from the trailer alone.
    std::string bytes(768, '\0');
    for (std::size_t i = 0; i < c.rgb.size(); ++i) {
        bytes[i] = static_cast<char>(c.rgb[i]);
    }
    // The count is big-endian in two bytes, with the high one fixed at 0, so this serves for up to
    // 255 colours. The braces build the string from single characters, which keeps the leading
    // zero byte.
    bytes += std::string{'\0', static_cast<char>(c.count()), '\xFF', '\xFF'};
    return bytes;
}

void write_png(const Scenario &scenario, const std::string &name, const Colours &c) {
    png::IndexedImage image;
    image.width = static_cast<int>(c.count());
    image.height = 1;
    for (std::size_t i = 0; i < c.count(); ++i) {
        image.pixels.push_back(static_cast<uint8_t>(i));
        image.palette.push_back({static_cast<uint8_t>(c.rgb[3 * i]),
                                 static_cast<uint8_t>(c.rgb[3 * i + 1]),
                                 static_cast<uint8_t>(c.rgb[3 * i + 2])});
    }
    ASSERT_EQ(png::write_indexed(scenario.path(name), image).why, "");
}

// GoogleTest builds a new fixture for each test, so every test has its own folder. Runs within one
// test share that folder and find the files of earlier runs, but each starts the program anew.
// `start` belongs to the latest run.
class PaletteFormats : public ::testing::Test {
  protected:
    // Runs `script` after a dump of the start-up screen (start.bin) and ends the program.
    test::RunResult run(const std::string &script, const std::vector<std::string> &palette = {}) {
        // The script is written again for each run. The dump comes first, so `start` shows the
        // screen and registers before the script touches anything.
        scenario.write_file("script.txt", "dump start.bin\n" + script + "quit\n");
        std::vector<std::string> arguments = {"--script", "script.txt"};
        // Files named here are given on the command line, and `start` then already holds their
        // colours.
        arguments.insert(arguments.end(), palette.begin(), palette.end());
        auto r = scenario.run(arguments);
        start = scenario.read_dump("start.bin");
        return r;
    }
    Dump dump(const std::string &name) const { return scenario.read_dump(name); }
    static std::string load(const std::string &name) { return editor::Menus::load(name); }
    static std::string save(const std::string &name) { return editor::Menus::save(name); }
    // The registers as text: a hex list line, a GIMP line, a JASC line for each entry.
    static std::string hex_lines(const Bytes &dac) {
        std::string text;
        for (std::size_t i = 0; i < 256; ++i) {
            char line[16];
            std::snprintf(line, sizeof line, "%02x%02x%02x\n", eight_bits(dac[3 * i]),
                          eight_bits(dac[3 * i + 1]), eight_bits(dac[3 * i + 2]));
            text += line;
        }
        return text;
    }
    // The colour lines of a GIMP palette for entries `from` up to but not including `to`, without
    // the header. Numbers are padded to three places and the name is the entry's index, as the
    // editor writes lines it adds.
    static std::string gpl_lines(const Bytes &dac, std::size_t from = 0, std::size_t to = 256) {
        std::string text;
        for (std::size_t i = from; i < to; ++i) {
            char line[40];
            std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %zu\n", eight_bits(dac[3 * i]),
                          eight_bits(dac[3 * i + 1]), eight_bits(dac[3 * i + 2]), i);
            text += line;
        }
        return text;
    }
    // The same range rule for JASC lines: no padding, no names, CRLF. The caller puts the header
    // with the count in front.
    static std::string jasc_lines(const Bytes &dac, std::size_t from = 0, std::size_t to = 256) {
        std::string text;
        for (std::size_t i = from; i < to; ++i) {
            text += std::to_string(eight_bits(dac[3 * i])) + " " +
                    std::to_string(eight_bits(dac[3 * i + 1])) + " " +
                    std::to_string(eight_bits(dac[3 * i + 2])) + "\r\n";
        }
        return text;
    }

    const editor::Menus menus{};
    const editor::Font font = editor::Font::startup();
    const editor::MenuScenario scenario;
    Dump start;
};

// Changes colour 17 (red raised by a drag) and picks it.
const std::string kEditColour17 = "click 30 30\nmove 161 21\npress left\nmickeys 0 100\n"
                                  "release left\n";

TEST_F(PaletteFormats, LoadOfEachFormatReplacesExactlyItsEntriesAndKeepsTheRest) {
    struct Case {
        std::string name;
        Colours colours;
        std::string content; // empty: an indexed PNG of the colours
    };
    // The .act case has a full table but a count of 8, so the black after the eighth colour must
    // not be loaded. MINE.TXT shows that capitals in the name do not hide the format.
    const Case cases[] = {
        {"mine.gpl", colours(16), gpl_of(colours(16), "Mine")},
        {"mine.pal", colours(16), jasc_of(colours(16))},
        {"mine.hex", colours(16), hex_of(colours(16))},
        {"mine.act", colours(8), act_of(colours(8))},
        {"mine.png", colours(12), ""},
        {"MINE.TXT", colours(5), paintnet_of(colours(5))},
    };
    for (const Case &c : cases) {
        // PNG files are binary and go through the library, so an empty content stands for them.
        if (c.content.empty()) {
            write_png(scenario, c.name, c.colours);
        } else {
            scenario.write_file(c.name, c.content);
        }
        const auto r = run(load(c.name) + "dump loaded.bin\n");
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        const Bytes loaded = dump("loaded.bin").dac;
        ASSERT_EQ(loaded.size(), 768u) << c.name;
        // 16 colours make 48 bytes. The loaded registers are cut there: the front must be the
        // file's colours, and the rest must equal the start registers of the same run.
        const Bytes six = c.colours.six();
        EXPECT_EQ(Bytes(loaded.begin(), loaded.begin() + static_cast<std::ptrdiff_t>(six.size())),
                  six)
            << c.name;
        EXPECT_EQ(
            Bytes(loaded.begin() + static_cast<std::ptrdiff_t>(six.size()), loaded.end()),
            Bytes(start.dac.begin() + static_cast<std::ptrdiff_t>(six.size()), start.dac.end()))
            << c.name << ": every other entry, the editor's own colours among them, is kept";
    }
}

TEST_F(PaletteFormats, ARawPalStillLoadsIts768Bytes) {
    std::string raw(768, '\0');
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Values stay within the 0 to 63 of a register, and neighbours differ, so a shifted or
        // swapped byte would show.
        raw[i] = static_cast<char>((i * 7) % 64);
    }
    scenario.write_file("raw.pal", raw);
    const auto r = run(load("raw.pal") + "dump loaded.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The bytes arrive unscaled: without the JASC header a .pal is taken as register values, not
    // as 8-bit colours.
    EXPECT_EQ(dump("loaded.bin").dac, Bytes(raw.begin(), raw.end()));
}

TEST_F(PaletteFormats, AFileItsFormatCannotReadCannotBeOpenedAndChangesNothing) {
    // One fault a format: a component above 255, fewer colours than the count promises, and no PNG
    // signature. The .gpl has a good line ahead of the bad one, so a load that stored colours
    // while still reading would be caught.
    const std::pair<const char *, std::string> cases[] = {
        {"hot.gpl", "GIMP Palette\n0 0 0\n300 0 0 Hot\n"},
        {"short.pal", "JASC-PAL\r\n0100\r\n16\r\n1 2 3\r\n"},
        {"junk.png", "not a picture"},
    };
    for (const auto &[name, content] : cases) {
        scenario.write_file(name, content);
        // The first dump is taken with the message up, the second after Enter has closed it. The
        // edit after that must still leave the program ending with status 0.
        const auto r =
            run(load(name) + "dump message.bin\nkey enter\ndump after.bin\n" + kEditColour17);
        ASSERT_EQ(r.status, 0) << name << r.err;
        EXPECT_TRUE(editor::shows_box(dump("message.bin"), font, "Unable to open file.")) << name;
        EXPECT_EQ(dump("after.bin").dac, start.dac) << name;
        // The same screen as at start means that the box, the menu and the typed name have left no
        // trace.
        EXPECT_EQ(dump("after.bin").screen, start.screen) << name;
    }
}

// The start palette saved in every format, the bytes written out: entry 1 is the VGA's blue
// (0, 0, 42), 170 in 8 bits; entry 17 its darkest grey but one (5, 5, 5), 20.
TEST_F(PaletteFormats, SaveAsInEachFormatWritesTheStartPaletteAsTheseBytes) {
    const std::string kPaintNetHeader =
        "; Paint.NET palette\r\n; one colour a line, AARRGGBB in hexadecimal\r\n";
    struct Case {
        std::string name;
        std::size_t size; // 0: not looked at
        std::size_t at;   // where `bytes` stand
        std::string bytes;
    };
    const Case cases[] = {
        {"s.gpl", 0, 0,
         "GIMP Palette\nName: s\nColumns: 16\n#\n  0   0   0\tIndex 0\n  0   0 170\tIndex 1\n"},
        {"s.gpl", 0, 35 + 10 * 20 + 7 * 21, " 20  20  20\tIndex 17\n"},
        {"s.hex", 256 * 7, 0, "000000\n0000aa\n00aa00\n"},
        {"s.hex", 256 * 7, 17 * 7, "141414\n"},
        {"s.act", 768, 0, {0, 0, 0, 0, 0, '\xAA'}},
        {"s.act", 768, 51, {20, 20, 20}},
        // Paint.NET's list: two comment lines, then FFRRGGBB for each entry, CRLF.
        {"s.txt", kPaintNetHeader.size() + 256 * 10, 0,
         kPaintNetHeader + "FF000000\r\nFF0000AA\r\nFF00AA00\r\n"},
        {"s.txt", 0, kPaintNetHeader.size() + 17 * 10, "FF141414\r\n"},
        {"s.png", 0, 0, "\x89PNG\r\n\x1a\n"},
    };
    std::string script;
    for (const char *name : {"s.gpl", "s.hex", "s.act", "s.txt", "s.png"}) {
        script += save(name);
    }
    const auto r = run(script);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const Case &c : cases) {
        const std::string bytes = scenario.read_file(c.name);
        if (c.size != 0) {
            EXPECT_EQ(bytes.size(), c.size) << c.name;
        }
        EXPECT_EQ(bytes.substr(c.at, c.bytes.size()), c.bytes) << c.name << " at " << c.at;
    }
    png::IndexedImage swatch;
    ASSERT_EQ(png::read_indexed(scenario.path("s.png"), swatch).why, "");
    ASSERT_EQ(swatch.palette.size(), 256u);
    EXPECT_EQ(swatch.palette[1], (png::Rgb{0, 0, 170}));
    EXPECT_EQ(swatch.palette[17], (png::Rgb{20, 20, 20}));
}

// Save as photo.png over a truecolour photo, as over the --preview picture a truecolour file
// quantised: the photo stays byte for byte (a swatch had taken its place) and the reason is said.
TEST_F(PaletteFormats, SavingOverATruecolourPictureIsRefusedAndKeepsIt) {
    png::RgbaImage photo{3, 2, {}};
    for (int i = 0; i < 6; ++i) {
        photo.rgba.insert(photo.rgba.end(), {static_cast<uint8_t>(40 * i), 200, 7, 255});
    }
    std::vector<uint8_t> bytes;
    ASSERT_EQ(png::encode_rgba(photo, bytes).why, "");
    const std::string before(bytes.begin(), bytes.end());
    scenario.write_file("photo.png", before);
    const auto r = run(kEditColour17 + save("photo.png"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenario.read_file("photo.png"), before);
    EXPECT_NE(r.err.find("photo.png: holds a truecolour picture, which a palette saved over it "
                         "would replace with a swatch; save the palette under another name"),
              std::string::npos)
        << r.err;
}

// hue13 art.png (a picture of four colours), a drag, Save as art.png: the picture stays, every
// pixel and its text chunk; the palette chunk takes the registers, keeping the file's own 8-bit
// values where the registers still hold them, and the edited entry 17 past its end. A swatch
// saved over stays a swatch, with all 256 entries.
TEST_F(PaletteFormats, SavingOverAnIndexedPictureKeepsItsPixelsAndChunks) {
    png::IndexedImage art;
    art.width = 320;
    art.height = 200;
    for (int i = 0; i < 320 * 200; ++i) {
        art.pixels.push_back(static_cast<uint8_t>((i / 7 + i / 320) % 4));
    }
    const Colours four = colours(4);
    for (std::size_t i = 0; i < 4; ++i) {
        art.palette.push_back({static_cast<uint8_t>(four.rgb[3 * i]),
                               static_cast<uint8_t>(four.rgb[3 * i + 1]),
                               static_cast<uint8_t>(four.rgb[3 * i + 2])});
    }
    std::vector<uint8_t> bytes;
    ASSERT_EQ(png::encode_indexed(art, bytes).why, "");
    // A text chunk after the header: "Author", "me".
    std::vector<uint8_t> text = {'t', 'E', 'X', 't', 'A', 'u', 't', 'h', 'o', 'r', 0, 'm', 'e'};
    const uint32_t crc = png::chunk_crc(text);
    std::vector<uint8_t> chunk = {0, 0, 0, static_cast<uint8_t>(text.size() - 4)};
    chunk.insert(chunk.end(), text.begin(), text.end());
    for (int shift = 24; shift >= 0; shift -= 8) {
        chunk.push_back(static_cast<uint8_t>(crc >> shift));
    }
    bytes.insert(bytes.begin() + 33, chunk.begin(), chunk.end());
    scenario.write_file("art.png", std::string(bytes.begin(), bytes.end()));
    scenario.write_file("swatch.png", "");
    const auto made = run(save("swatch.png"));
    ASSERT_EQ(made.status, 0) << made.err;

    const auto r =
        run(kEditColour17 + save("art.png") + save("swatch.png") + "dump saved.bin\n", {"art.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes dac = dump("saved.bin").dac;
    const std::string after = scenario.read_file("art.png");
    EXPECT_NE(after.find(std::string("tEXtAuthor\0me", 13)), std::string::npos)
        << "the text chunk is gone";
    png::IndexedImage saved;
    ASSERT_EQ(png::read_indexed(scenario.path("art.png"), saved).why, "");
    EXPECT_EQ(saved.width, 320);
    EXPECT_EQ(saved.height, 200);
    EXPECT_EQ(saved.pixels, art.pixels) << "the picture's pixels changed";
    ASSERT_EQ(saved.palette.size(), 18u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(saved.palette[i], art.palette[i]) << "entry " << i << " kept as the file had it";
    }
    for (std::size_t i = 4; i < 18; ++i) {
        EXPECT_EQ(saved.palette[i], (png::Rgb{static_cast<uint8_t>(eight_bits(dac[3 * i])),
                                              static_cast<uint8_t>(eight_bits(dac[3 * i + 1])),
                                              static_cast<uint8_t>(eight_bits(dac[3 * i + 2]))}))
            << "entry " << i;
    }
    png::IndexedImage swatch;
    ASSERT_EQ(png::read_indexed(scenario.path("swatch.png"), swatch).why, "");
    EXPECT_EQ(swatch.width, 256);
    EXPECT_EQ(swatch.height, 256);
    EXPECT_EQ(swatch.palette.size(), 256u);
    EXPECT_EQ(swatch.pixels[16 * 256 + 16], 17) << "cell 17 (row 1, column 1) of the swatch";
}

// A .gpl that cannot be read is no model to keep: Save as over it writes a whole GIMP palette.
TEST_F(PaletteFormats, SaveAsOverABrokenGimpPaletteWritesAWholeNewOne) {
    // The second colour line has a component above 255, so the file cannot be read as a palette.
    scenario.write_file("broken.gpl", "GIMP Palette\n0 0 0\n300 0 0 Hot\n");
    const auto r = run(save("broken.gpl") + "dump after.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string saved = scenario.read_file("broken.gpl");
    // The name is taken from the file's name, and the old lines, "Hot" among them, are gone.
    EXPECT_TRUE(saved.starts_with("GIMP Palette\nName: broken\nColumns: 16\n#\n  0   0   0\tIndex "
                                  "0\n  0   0 170\tIndex 1\n"))
        << saved.substr(0, 120);
    // Four header lines and one line for each register.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 4 + 256);
    EXPECT_EQ(dump("after.bin").screen, start.screen) << "no message: the save succeeded";
}

// 8-bit components read to the nearest 6-bit value: 255 is 63, 100 is 25, 128 is 32, 1 is 0.
TEST_F(PaletteFormats, LoadRoundsEachComponentToTheNearestSixBitValue) {
    // 2 and 3 lie on either side of a rounding border: 2 * 63 / 255 is 0.49 and gives 0, while 3 *
    // 63 / 255 is 0.74 and gives 1. Dropping the two low bits would turn both into 0.
    scenario.write_file("round.gpl", "GIMP Palette\n255 100 1\n128 64 2\n3 250 5\n");
    const auto r = run(load("round.gpl") + "dump loaded.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes loaded = dump("loaded.bin").dac;
    ASSERT_EQ(loaded.size(), 768u);
    EXPECT_EQ(Bytes(loaded.begin(), loaded.begin() + 9), (Bytes{63, 25, 0, 32, 16, 0, 1, 62, 1}));
}

TEST_F(PaletteFormats, SaveAsAGimpPaletteOrHexListWritesThe256RegistersIn8Bits) {
    // The edit comes first and the dump last, so the dump holds the very registers that the three
    // saves wrote.
    const auto r =
        run(kEditColour17 + save("out.gpl") + save("out.hex") + save("new.pal") + "dump end.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes dac = dump("end.bin").dac;
    // Without this check a drag that did nothing would go unnoticed, as the files would still
    // match the unchanged registers.
    ASSERT_NE(dac, start.dac);
    EXPECT_EQ(scenario.read_file("out.gpl"),
              "GIMP Palette\nName: out\nColumns: 16\n#\n" + gpl_lines(dac));
    EXPECT_EQ(scenario.read_file("out.hex"), hex_lines(dac));
    // A new .pal is the editor's raw file.
    const std::string raw = scenario.read_file("new.pal");
    // Register values as they are, 768 bytes without a header and not widened to 8 bits.
    EXPECT_EQ(Bytes(raw.begin(), raw.end()), dac);
}

TEST_F(PaletteFormats, SaveAsOverATextPaletteKeepsItsFormatAndItsName) {
    scenario.write_file("mine.pal", jasc_of(colours(16)));
    scenario.write_file("mine.gpl", gpl_of(colours(16), "Sunset Strip"));
    scenario.write_file("raw.pal", std::string(768, '\1'));
    const auto r = run(kEditColour17 + save("mine.pal") + save("mine.gpl") + save("raw.pal") +
                       "dump saved.bin\n" + load("mine.pal") + "dump loaded.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes dac = dump("saved.bin").dac;
    // The files' 16 colours differ from the registers, and entry 17 was edited past their end:
    // they hold 18, in their own format, with their header, their names and their comments.
    EXPECT_EQ(scenario.read_file("mine.pal"),
              "JASC-PAL\r\n0100\r\n18\r\n" + jasc_lines(dac, 0, 18));
    // Each GIMP line rewritten keeps its width: a number right-aligned in its old one's room.
    std::string gpl = "GIMP Palette\nName: Sunset Strip\nColumns: 8\n# made by hand\n";
    const Colours was = colours(16);
    for (std::size_t i = 0; i < 16; ++i) {
        auto room = [&](std::size_t k) {
            return static_cast<int>(std::to_string(was.rgb[3 * i + k]).size());
        };
        char line[40];
        std::snprintf(line, sizeof line, "%*d %*d %*d\tcolour %zu\n", room(0),
                      eight_bits(dac[3 * i]), room(1), eight_bits(dac[3 * i + 1]), room(2),
                      eight_bits(dac[3 * i + 2]), i);
        gpl += line;
    }
    // The colours added are modelled on the last line, "60 135 205\tcolour 15".
    for (std::size_t i = 16; i < 18; ++i) {
        char line[40];
        std::snprintf(line, sizeof line, "%2d %3d %3d\tIndex %zu\n", eight_bits(dac[3 * i]),
                      eight_bits(dac[3 * i + 1]), eight_bits(dac[3 * i + 2]), i);
        gpl += line;
    }
    EXPECT_EQ(scenario.read_file("mine.gpl"), gpl);
    const std::string raw = scenario.read_file("raw.pal");
    EXPECT_EQ(Bytes(raw.begin(), raw.end()), dac) << "a raw .pal stays raw";
    EXPECT_EQ(dump("loaded.bin").dac, dac) << "the JASC file loads back exactly";
}

TEST_F(PaletteFormats, EditYourGimpPaletteRoundTrip) {
    // hue13 mine.gpl, drag, Save as mine.gpl: the file holds the edited colours, and the next
    // start shows them.
    scenario.write_file("mine.gpl", gpl_of(colours(16), "Mine"));
    const std::string drag_red_of_3 =
        "click 48 21\nmove 161 21\npress left\nmickeys 0 40\nrelease left\n";
    auto r = run(drag_red_of_3 + save("mine.gpl") + "dump edited.bin\n", {"mine.gpl"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes edited = dump("edited.bin").dac;
    ASSERT_NE(Bytes(edited.begin() + 9, edited.begin() + 12),
              Bytes(start.dac.begin() + 9, start.dac.begin() + 12))
        << "entry 3 was dragged";
    // Only entry 3's red changed: its line says so and keeps its name, the rest stays as it was.
    std::string expected = gpl_of(colours(16), "Mine");
    const std::string was = "216 27 121\tcolour 3\n";
    char now[40];
    std::snprintf(now, sizeof now, "%3d 27 121\tcolour 3\n", eight_bits(edited[9]));
    expected.replace(expected.find(was), was.size(), now);
    EXPECT_EQ(scenario.read_file("mine.gpl"), expected);
    r = run("", {"mine.gpl"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(start.dac, edited);
}

// Dark blues and greys whose 8-bit values a 6-bit register cannot hold (8 10 18 reads as 2 2 4,
// which widens to 8 8 16): (8 + i, 10 + 2i, 18 + 3i).
int dark(std::size_t entry, int component) {
    // Within range for the 16 entries used; the last is (23, 40, 63). Entry 3 is (11, 16, 27), and
    // its blue would come back from a register as 28.
    const int i = static_cast<int>(entry);
    return component == 0 ? 8 + i : component == 1 ? 10 + 2 * i : 18 + 3 * i;
}

// Builds a list file of the 16 dark colours, with `middle` put between entries 7 and 8. `format`
// takes three ints and then the index as %zu; a format without names leaves the index out, and
// printf ignores an argument left over.
std::string dark_file(const std::string &header, const char *format, const std::string &end,
                      const std::string &middle) {
    std::string text = header;
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 8) {
            text += middle;
        }
        char line[48];
        std::snprintf(line, sizeof line, format, dark(i, 0), dark(i, 1), dark(i, 2), i);
        text += line + end;
    }
    return text;
}

// The file's lines, each with its line end.
std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        // Without a closing line break find gives npos, which min turns into the last character,
        // so the rest becomes the last line. "a\nb" gives "a\n" and "b", and the pieces joined are
        // always the text again.
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

TEST_F(PaletteFormats, SavingOverAListFormatKeepsEveryLineTheEditorDidNotChange) {
    struct Case {
        std::string name;
        std::string content;
        std::size_t line_of_3;                          // the line of entry 3
        std::string (*entry_line)(int r, int g, int b); // entry 3 written anew, its line end too
        std::size_t count_line;                         // the line that gives the count, or npos
    };
    constexpr std::size_t npos = std::string::npos;
    const Case cases[] = {
        {"mine.gpl",
         dark_file("GIMP Palette\nName: Night\nColumns: 8\n# dark blues\n", "%d %d %d\tnight %zu",
                   "\n", "# greys\n"),
         7,
         [](int r, int g, int b) {
             char line[40];
             std::snprintf(line, sizeof line, "%2d %2d %2d\tnight 3\n", r, g, b);
             return std::string(line);
         },
         npos},
        {"mine.pal", dark_file("JASC-PAL\r\n0100\r\n16\r\n", "%d %d %d", "\r\n", ""), 6,
         [](int r, int g, int b) {
             return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + "\r\n";
         },
         2},
        {"mine.hex", dark_file("", "#%02X%02X%02X", "\n", "\n"), 3,
         [](int r, int g, int b) {
             char line[16];
             std::snprintf(line, sizeof line, "#%02X%02X%02X\n", r, g, b);
             return std::string(line);
         },
         npos},
        {"mine.txt", dark_file("; Paint.NET palette\r\n; dark\r\n", "80%02x%02x%02x", "\r\n", ""),
         5,
         [](int r, int g, int b) {
             char line[16];
             std::snprintf(line, sizeof line, "80%02x%02x%02x\r\n", r, g, b);
             return std::string(line);
         },
         npos},
    };
    const std::string drag_red_of_3 =
        "click 48 21\nmove 161 21\npress left\nmickeys 0 40\nrelease left\n";
    for (const Case &c : cases) {
        const std::string copy = "new" + c.name.substr(c.name.find('.'));
        scenario.write_file(c.name, c.content);
        auto r = run(drag_red_of_3 + save(c.name) + save(copy) + "dump edited.bin\n", {c.name});
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        const Bytes edited = dump("edited.bin").dac;
        std::vector<std::string> expected = lines_of(c.content);
        expected[c.line_of_3] = c.entry_line(eight_bits(edited[9]), dark(3, 1), dark(3, 2));
        const std::vector<std::string> saved = lines_of(scenario.read_file(c.name));
        EXPECT_EQ(saved, expected) << c.name << ": only entry 3's red is new";
        if (copy == "new.pal") {
            const std::string raw = scenario.read_file(copy);
            EXPECT_EQ(Bytes(raw.begin(), raw.end()), edited) << "a new .pal is raw bytes";
        } else {
            EXPECT_EQ(lines_of(scenario.read_file(copy)), expected)
                << copy << ": a new file holds the 16 colours loaded the same way";
        }

        // Entry 17 edited past the file's 16 colours: 16 and 17 follow its last colour.
        scenario.write_file(c.name, c.content);
        r = run(kEditColour17 + save(c.name) + "dump edited.bin\n", {c.name});
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        const Bytes past = dump("edited.bin").dac;
        expected = lines_of(c.content);
        if (c.count_line != npos) {
            expected[c.count_line] = "18\r\n";
        }
        for (std::size_t entry : {16, 17}) {
            std::string line =
                c.entry_line(eight_bits(past[3 * entry]), eight_bits(past[3 * entry + 1]),
                             eight_bits(past[3 * entry + 2]));
            if (c.name.ends_with(".gpl")) {
                line.replace(line.find("night 3"), 7, "Index " + std::to_string(entry));
            } else if (c.name.ends_with(".txt")) {
                line.replace(0, 2, "FF"); // an added colour is opaque
            }
            expected.push_back(line);
        }
        EXPECT_EQ(lines_of(scenario.read_file(c.name)), expected) << c.name;
    }
}

TEST_F(PaletteFormats, SavingOverAnActFileKeepsItsTableItsTrailerAndItsTransparentIndex) {
    std::string act(768, '\0');
    for (std::size_t i = 0; i < 16; ++i) {
        for (int component = 0; component < 3; ++component) {
            act[3 * i + static_cast<std::size_t>(component)] =
                static_cast<char>(dark(i, component));
        }
    }
    // Byte 600, the red of entry 200. The trailer counts 16 colours, so this is no colour in use,
    // and a save that cleared the unused part of the table would be caught by it.
    act[3 * 200] = '\x7F'; // past the colours used: kept as the file has it
    // The trailer: 0x0010 is a count of 16, and 0x0005 makes entry 5 the transparent one.
    act += std::string{'\0', '\x10', '\0', '\x05'};
    scenario.write_file("mine.act", act);
    auto r = run("click 48 21\nmove 161 21\npress left\nmickeys 0 40\nrelease left\n" +
                     save("mine.act") + "dump edited.bin\n",
                 {"mine.act"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected = act;
    // Byte 9 is the red of entry 3. Everything else, the dark values that a register cannot hold
    // among it, must be as in the file.
    expected[9] = static_cast<char>(eight_bits(dump("edited.bin").dac[9]));
    EXPECT_EQ(scenario.read_file("mine.act"), expected);

    // The original again, as the first save has replaced it.
    scenario.write_file("mine.act", act);
    r = run(kEditColour17 + save("mine.act") + "dump edited.bin\n", {"mine.act"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes past = dump("edited.bin").dac;
    expected = act;
    // Entries 16 and 17 are bytes 48 to 53: the edited colour and the one between it and the
    // file's last. Byte 600 stays as it was here too.
    for (std::size_t at = 48; at < 54; ++at) {
        expected[at] = static_cast<char>(eight_bits(past[at]));
    }
    expected[769] = '\x12'; // 18 colours, index 5 still transparent
    EXPECT_EQ(scenario.read_file("mine.act"), expected);
}

TEST_F(PaletteFormats, ANewListFileFromNothingHoldsThe256Registers) {
    // No palette is loaded and fresh.hex does not exist, so there is no number of colours to
    // follow and the whole set of registers is written.
    const auto r = run(kEditColour17 + save("fresh.hex") + "dump end.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenario.read_file("fresh.hex"), hex_lines(dump("end.bin").dac));
}

} // namespace

namespace {

// Save as a palette as code writes the registers' 6-bit values in that language; Load of one is
// "Unable to open file." and changes nothing, and hue13 says on stderr that it is written only.
TEST_F(PaletteFormats, SaveAsCodeWritesTheRegistersAndLoadOfOneSaysItIsWrittenOnly) {
    const struct {
        const char *name;
        std::string first_values; // entries 0 and 1: black, then the VGA's blue (0, 0, 42)
    } cases[] = {
        {"title.h", "    0, 0, 0, 0, 0, 42, "},
        {"sunset.inc", "sunset db 0, 0, 0, 0, 0, 42, "},
        {"title.bas", "DATA 0,0,0,0,0,42,"},
    };
    for (const auto &c : cases) {
        // Each file is saved from the start palette and loaded again in the same run. The edit
        // follows the last dump, so it changes neither the saved file nor what is compared.
        const auto r = run(save(c.name) + load(c.name) + "dump message.bin\nkey enter\n" +
                           "dump after.bin\n" + kEditColour17);
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        // The values are looked for anywhere in the file, so the lines in front of them are left
        // open.
        EXPECT_NE(scenario.read_file(c.name).find(c.first_values), std::string::npos)
            << c.name << ":\n"
            << scenario.read_file(c.name);
        EXPECT_TRUE(editor::shows_box(dump("message.bin"), font, "Unable to open file.")) << c.name;
        EXPECT_EQ(dump("after.bin").dac, start.dac) << c.name;
        // The box on the screen gives no reason; that is found on stderr, while the program still
        // ends with status 0.
        EXPECT_NE(r.err.find(std::string("hue13: ") + c.name +
                             ": a palette written as source code; hue13 writes such files but "
                             "does not read them"),
                  std::string::npos)
            << r.err;
    }
}

// A game's palette of 8-bit values, the registers shifted up: hue13 GAME.PAL, Save as over it.
TEST_F(PaletteFormats, AnEightBitGamePaletteSavedOverStaysEightBitByteForByte) {
    std::string game(768, '\0');
    for (std::size_t i = 0; i < game.size(); ++i) {
        game[i] = static_cast<char>((i * 5 % 64) << 2);
    }
    scenario.write_file("GAME.PAL", game);
    auto r = run(save("GAME.PAL"), {"GAME.PAL"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenario.read_file("GAME.PAL"), game) << "unchanged: not one byte differs";

    // Entry 17's red raised: its byte alone changes, to the register widened.
    r = run(kEditColour17 + save("GAME.PAL") + "dump edited.bin\n", {"GAME.PAL"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes dac = dump("edited.bin").dac;
    std::string want = game;
    want[51] = static_cast<char>(eight_bits(dac[51]));
    ASSERT_NE(want[51], game[51]) << "the drag changed entry 17's red";
    EXPECT_EQ(scenario.read_file("GAME.PAL"), want);
}

// hue13 --bank 3 GAME.DAT: a game's lump of 14 palettes of 8-bit values, the editor on bank 3.
TEST_F(PaletteFormats, ABankOfAGamesLumpIsEditedInPlace) {
    std::string lump;
    for (int k = 0; k < 14; ++k) {
        for (int i = 0; i < 768; ++i) {
            lump += static_cast<char>(((i + 7 * k) % 64) << 2);
        }
    }
    scenario.write_file("GAME.DAT", lump);
    const auto r =
        run(kEditColour17 + save("GAME.DAT") + "dump edited.bin\n", {"--bank", "3", "GAME.DAT"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The editor started on bank 3: entry 0 is (21, 22, 23).
    EXPECT_EQ(Bytes(start.dac.begin(), start.dac.begin() + 3), (Bytes{21, 22, 23}));
    const Bytes dac = dump("edited.bin").dac;
    std::string want = lump;
    want[3 * 768 + 51] = static_cast<char>(eight_bits(dac[51]));
    ASSERT_NE(want[3 * 768 + 51], lump[3 * 768 + 51]) << "the drag changed entry 17's red";
    EXPECT_EQ(scenario.read_file("GAME.DAT"), want) << "bank 3's entry 17 alone changed";
}

} // namespace
