// tests/palconv/cli_test.cpp — the palconv command end to end: exit statuses, messages, no
// output left behind on failure, the editor's raw files, and `palconv apply`.
#include "palconv/scratch.h"
#include "palette/palette.h"

#include "png/png_chunks.h"
#include "png/png_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using palconv_test::fixture;
using palconv_test::read_bytes;
using palconv_test::run_palconv;
using palconv_test::ScratchDir;
using palconv_test::write_bytes;
using palconv_test::write_text;
using Names = std::vector<std::string>;

// Help is checked by fragments, so it may gain text freely, but the usage lines and examples
// quoted here must stay as they are, spacing and line breaks included. Both options succeed with
// status 0 and print to standard output, not to standard error.
TEST(Command, HelpAndVersionSucceed) {
    ScratchDir dir;
    const auto help = run_palconv(dir.path(), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(
        help.out.find(
            "Usage: palconv [--from NAME] [--to NAME] [--at N] [--fill vga|black|none] IN OUT"),
        std::string::npos);
    EXPECT_NE(help.out.find("palconv apply"), std::string::npos);
    EXPECT_NE(help.out.find("paintnet"), std::string::npos);
    // quantise's usage names the values its options take (its --fill is base|none, not the
    // conversion's vga|black|none).
    EXPECT_NE(help.out.find("       palconv quantise [--colours N] [--at N] [--keep A-B|editor]... "
                            "[--dither L]\n"
                            "                        [--base PALETTE] [--fill base|none] [--to "
                            "NAME] PICTURE OUT\n"),
              std::string::npos)
        << help.out;
    // Banks and the four tables, an example each.
    for (const char *example :
         {"palconv --from-bank 3 PLAYPAL.PAL", "palconv --into-bank 3", "palconv shades --levels",
          "palconv blend --alpha", "palconv remap title.pal", "palconv fade --steps"}) {
        EXPECT_NE(help.out.find(example), std::string::npos) << example;
    }
    const auto version = run_palconv(dir.path(), {"--version"});
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match at position 0 alone, so a result of 0 means
    // the output starts with "palconv ". What follows the name is left open, so a new version
    // number does not break the test.
    EXPECT_EQ(version.out.rfind("palconv ", 0), 0u) << version.out;
}

// Status 2 is for a command line that cannot be carried out, status 1 (the next tests) for a file
// that cannot be used. The input here is a good palette, so each refusal comes from the arguments
// alone.
TEST(Command, ABadCommandLineExitsWith2SayingWhatIsWrongAndWritesNothing) {
    struct Case {
        Names arguments;
        std::string message;
    };
    // This list ends both the --from and the --to refusals, in this order. A format added to
    // palconv has to be added here too, at its place in the list.
    const std::string formats =
        "(there are vga, rgb, act, jasc, gpl, paintnet, hex, png, c, asm, bas)\n";
    // The messages come in two shapes: those that begin with "palconv: ", and those about the
    // options themselves, which end with this hint. It starts with a line end because it follows
    // the sentence directly.
    const std::string see_help = "\nRun with --help for more information.\n";
    const Case cases[] = {
        {{}, "palconv: name the file to read and the file to write (see --help)\n"},
        {{"in.gpl"}, "palconv: name the file to write (see --help)\n"},
        {{"--bogus", "in.gpl", "out.vga"},
         "The following argument was not expected: --bogus" + see_help},
        {{"in.gpl", "out.vga", "extra"},
         "The following argument was not expected: extra" + see_help},
        {{"--to", "bmp", "in.gpl", "out.vga"}, "palconv: --to: no format 'bmp' " + formats},
        {{"--from", "jpeg", "in.gpl", "out.vga"}, "palconv: --from: no format 'jpeg' " + formats},
        {{"--to"}, "--to: 1 required NAME missing" + see_help},
        {{"in.gpl", "out.unknown"},
         "palconv: cannot tell which format to write out.unknown in; name one with --to\n"},
        {{"in.gpl", "out"},
         "palconv: cannot tell which format to write out in; name one with --to\n"},
        {{"apply", "in.gpl", "image.png"}, "OUT is required" + see_help},
        {{"apply", "--from", "nope", "in.gpl", "image.png", "out.png"},
         "palconv: --from: no format 'nope' " + formats},
    };
    // Each case gets its own folder holding in.gpl alone, so the listing at the end shows any
    // output or temporary file that a refused run left, and one case cannot hide what another did.
    for (const Case &c : cases) {
        ScratchDir dir;
        write_text(dir / "in.gpl", "GIMP Palette\n1 2 3\n");
        const auto run = run_palconv(dir.path(), c.arguments);
        std::string shown;
        for (const auto &a : c.arguments) {
            shown += a + ' ';
        }
        EXPECT_EQ(run.status, 2) << shown << run.err;
        EXPECT_EQ(run.err, c.message) << shown;
        EXPECT_EQ(dir.names(), Names{"in.gpl"}) << shown;
    }
}

TEST(Command, ABadFileExitsWith1NamingItAndLeavesOutAsItWas) {
    struct Case {
        const char *in;
        std::string content;
        const char *out;
        std::string message;
    };
    // The inputs cover a value out of range, a word in place of a number, a malformed hex line,
    // and a .pal that is neither kind: its 300 bytes do not start as JASC-PAL text and are not a
    // multiple of 768.
    const Case cases[] = {
        {"bad.gpl", "GIMP Palette\n0 0 0\n# hot\n300 0 0 Hot\n", "out.vga",
         "palconv: bad.gpl:4: red '300' is out of range 0..255\n"},
        {"bad.pal", "JASC-PAL\r\n0100\r\n1\r\nx 0 0\r\n", "out.png",
         "palconv: bad.pal:4: red 'x' is not a number\n"},
        {"bad.hex", "ffffff\n-1\n", "out.act",
         "palconv: bad.hex:2: expected RRGGBB, six "
         "hexadecimal digits, not '-1'\n"},
        {"short.pal", std::string(300, '\1'), "out.gpl",
         "palconv: short.pal: neither JASC-PAL text nor raw palettes of 768 bytes each (it "
         "has 300 bytes)\n"},
    };
    for (const Case &c : cases) {
        ScratchDir dir;
        write_text(dir / c.in, c.content);
        // An existing OUT is not touched.
        write_text(dir / c.out, "before");
        const auto run = run_palconv(dir.path(), {c.in, c.out});
        EXPECT_EQ(run.status, 1) << c.in;
        EXPECT_EQ(run.err, c.message) << c.in;
        Names expected = {c.in, c.out};
        // The folder's names are compared in sorted order, and the input does not always come
        // first: for the last case out.gpl sorts before short.pal.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dir.names(), expected) << c.in;
        EXPECT_EQ(palconv_test::read_text(dir / c.out), "before") << c.in;
    }
}

// A missing input is reported with the system's reason in full. For the output only the start of
// the message is fixed, up to "cannot create it", so the reason after it may differ.
TEST(Command, MissingInputAndUnwritableOutputExitWith1) {
    ScratchDir dir;
    auto run = run_palconv(dir.path(), {"missing.gpl", "out.vga"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "palconv: missing.gpl: cannot open it: No such file or directory\n");

    write_text(dir / "in.hex", "123456\n");
    // One text format and one PNG are tried, so both kinds of output have to report a missing
    // folder in the same words.
    for (const char *out : {"no/such/folder/out.gpl", "no/such/folder/out.png"}) {
        run = run_palconv(dir.path(), {"in.hex", out});
        EXPECT_EQ(run.status, 1) << out;
        EXPECT_EQ(run.err.rfind(std::string("palconv: ") + out + ": cannot create it", 0), 0u)
            << run.err;
    }
    // The listing would also show a folder "no" if palconv made the missing folders of an output
    // path; it must not.
    EXPECT_EQ(dir.names(), Names{"in.hex"});
}

// A raw palette has 256 entries of 3 bytes, 768 in all. The 8 colours fill bytes 0 to 23, entry 1
// stands at bytes 3 to 5 and entry 7, the last colour, at 21 to 23. Rounding is to the nearest: 32
// * 63 / 255 is 7.9, stored as 8.
TEST(Command, FewColoursFillARawPaletteWithBlackAndSaySo) {
    ScratchDir dir;
    std::filesystem::copy_file(fixture("dusk.gpl"), dir / "dusk.gpl");
    const auto run = run_palconv(dir.path(), {"dusk.gpl", "dusk.vga"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "palconv: dusk.gpl holds 8 colours; entries 8..255 are black\n");
    const std::vector<uint8_t> bytes = read_bytes(dir / "dusk.vga");
    ASSERT_EQ(bytes.size(), 768u);
    // 32 16 64 and 255 255 255 rounded to 6 bits.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 3, bytes.begin() + 6),
              (std::vector<uint8_t>{8, 4, 16}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 21, bytes.begin() + 24),
              (std::vector<uint8_t>{63, 63, 63}));
    // All 744 bytes after the last colour must be zero, so the count has to equal the length of
    // the rest.
    EXPECT_EQ(std::count(bytes.begin() + 24, bytes.end(), 0), 768 - 24);
}

TEST(Command, MoreThan256ColoursAreRefused) {
    ScratchDir dir;
    std::string text = "GIMP Palette\n";
    // 257 is the first count that is too many. The lines are all the same colour, which shows that
    // equal colours count one by one and are not merged to make the list fit.
    for (int i = 0; i < 257; ++i) {
        text += "1 2 3\n";
    }
    write_text(dir / "big.gpl", text);
    const auto run = run_palconv(dir.path(), {"big.gpl", "big.hex"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "palconv: big.gpl: holds 257 colours; a palette holds at most 256\n");
    EXPECT_EQ(dir.names(), Names{"big.gpl"});
}

TEST(Command, TheEditorsRawFileSurvivesAGimpRoundTrip) {
    // A palette as the editor saves it: 768 bytes of 6-bit values, every value 0..63 used.
    std::vector<uint8_t> saved(768);
    // 37 is odd, so it has no factor in common with 64, and each run of 64 bytes holds every value
    // 0..63 once; i / 64 shifts the pattern by one from run to run. The first bytes are 0, 37 and
    // 10 (74 - 64). Any value that did not survive the trip through 8 bits would therefore show.
    for (std::size_t i = 0; i < saved.size(); ++i) {
        saved[i] = static_cast<uint8_t>((i * 37 + i / 64) % 64);
    }
    // The same bytes go by an upper-case .PAL, a name with no extension and .vga. The first two do
    // not settle the format by name, so the content has to: 768 bytes, none above 63.
    for (const char *name : {"SUNSET.PAL", "sunset", "sunset.vga"}) {
        ScratchDir dir;
        write_bytes(dir / name, saved);
        auto run = run_palconv(dir.path(), {name, "sunset.gpl"});
        ASSERT_EQ(run.status, 0) << name << run.err;
        // With all 256 entries given there is nothing to fill, so no note about black entries may
        // appear.
        EXPECT_EQ(run.err, "") << name;
        run = run_palconv(dir.path(), {"--to", "vga", "sunset.gpl", "BACK.PAL"});
        ASSERT_EQ(run.status, 0) << name << run.err;
        EXPECT_EQ(read_bytes(dir / "BACK.PAL"), saved) << name;
    }
}

TEST(Command, FromAndToOverrideTheExtension) {
    ScratchDir dir;
    // Six-bit-looking bytes read as 8-bit on request, written as a hex list to a .txt file.
    std::vector<uint8_t> raw(768, 0);
    // The values 1, 2 and 63 tell the two raw formats apart. As 8-bit values they are written
    // unchanged, 01023f; taken as 6-bit values, 63 would be full brightness and come out as ff.
    raw[0] = 1;
    raw[1] = 2;
    raw[2] = 63;
    write_bytes(dir / "raw.pal", raw);
    const auto run =
        run_palconv(dir.path(), {"--from", "rgb", "--to", "hex", "raw.pal", "out.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = palconv_test::read_text(dir / "out.txt");
    // One colour takes 7 characters, six digits and the line end, so 14 characters are the first
    // two entries.
    EXPECT_EQ(text.substr(0, 14), "01023f\n000000\n");
}

// A 4 x 4 picture whose entry i is the grey (i, i, i). Its pixels use entries 0 and 15, the two
// ends of the palette, while 4, 6, 8 and 10 are in no pixel, so a palette packed down to the used
// entries or cut short would change what the tests read back.
png::IndexedImage sixteen_colour_image() {
    png::IndexedImage image;
    image.width = 4;
    image.height = 4;
    image.pixels = {0, 1, 2, 3, 15, 14, 13, 12, 5, 5, 5, 5, 7, 0, 9, 11};
    for (uint8_t i = 0; i < 16; ++i) {
        image.palette.push_back({i, i, i});
    }
    return image;
}

// The palette is replaced by number: new colour i becomes entry i and no pixel is remapped to a
// closer colour. Chunks that have nothing to do with the palette must come through as well, which
// is why the image is given a text chunk by hand before palconv runs.
TEST(Apply, ReplacesThePaletteAndKeepsThePixels) {
    ScratchDir dir;
    const png::IndexedImage before = sixteen_colour_image();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(png::encode_indexed(before, bytes).why, "");
    // A text chunk after the header, "Title" "mine", which stays.
    const std::vector<uint8_t> text = {'t', 'E', 'X', 't', 'T', 'i', 't',
                                       'l', 'e', 0,   'm', 'i', 'n', 'e'};
    // A PNG chunk is a 4-byte big-endian length, the type, the data and a CRC. The length counts
    // the data alone: 14 bytes in `text` less 4 for "tEXt" gives 10.
    std::vector<uint8_t> chunk = {0, 0, 0, static_cast<uint8_t>(text.size() - 4)};
    chunk.insert(chunk.end(), text.begin(), text.end());
    // The CRC covers type and data but not the length, so it is taken over `text`. It is stored
    // with the high byte first, hence the shifts 24, 16, 8, 0.
    for (int shift = 24; shift >= 0; shift -= 8) {
        chunk.push_back(static_cast<uint8_t>(png::chunk_crc(text) >> shift));
    }
    // Offset 33 is just after the header chunk: 8 bytes of signature, then 4 of length, 4 of type,
    // 13 of data and 4 of CRC. The header has to stay the first chunk, so nothing may go in
    // earlier.
    bytes.insert(bytes.begin() + 33, chunk.begin(), chunk.end());
    write_text(dir / "image.png", std::string(bytes.begin(), bytes.end()));
    std::string hex;
    std::vector<png::Rgb> colours;
    // Twenty colours for an image of sixteen entries: the last four have no entry to go to. Colour
    // 0 is (200, 0, 255) and colour 19 is (219, 228, 236), so every value fits a byte and no two
    // colours are alike.
    for (int i = 0; i < 20; ++i) {
        const png::Rgb c{static_cast<uint8_t>(200 + i), static_cast<uint8_t>(i * 12),
                         static_cast<uint8_t>(255 - i)};
        char line[16];
        std::snprintf(line, sizeof line, "#%02x%02x%02x\n", c.r, c.g, c.b);
        hex += line;
        colours.push_back(c);
    }
    write_text(dir / "new.hex", hex);

    const auto run = run_palconv(dir.path(), {"apply", "new.hex", "image.png", "out.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Colours beyond the image's palette are dropped without a note; only a palette that is too
    // short causes one.
    EXPECT_EQ(run.err, "");
    png::IndexedImage after;
    ASSERT_EQ(png::read_indexed(dir / "out.png", after).why, "");
    EXPECT_EQ(after.width, 4);
    EXPECT_EQ(after.height, 4);
    EXPECT_EQ(after.pixels, before.pixels);
    EXPECT_EQ(after.palette, std::vector<png::Rgb>(colours.begin(), colours.begin() + 16));
    // The length 14 is given because the text holds a zero byte between keyword and value; without
    // it the string would end at "tEXtTitle" and the value would go unchecked.
    EXPECT_NE(palconv_test::read_text(dir / "out.png").find(std::string("tEXtTitle\0mine", 14)),
              std::string::npos);
}

// The image keeps its sixteen entries when only four colours are given. Were the palette cut to
// four, pixels such as 15 would point past its end. The note names the output as well, since the
// black entries are in that file.
TEST(Apply, AShorterPaletteLeavesBlackAndSaysSo) {
    ScratchDir dir;
    ASSERT_EQ(png::write_indexed(dir / "image.png", sixteen_colour_image()).why, "");
    write_text(dir / "four.hex", "ff0000\n00ff00\n0000ff\nffffff\n");
    const auto run = run_palconv(dir.path(), {"apply", "four.hex", "image.png", "out.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "palconv: four.hex holds 4 colours; entries 4..15 are black in out.png\n");
    png::IndexedImage after;
    ASSERT_EQ(png::read_indexed(dir / "out.png", after).why, "");
    ASSERT_EQ(after.palette.size(), 16u);
    EXPECT_EQ(after.palette[3], (png::Rgb{255, 255, 255}));
    EXPECT_EQ(after.palette[4], png::Rgb{});
}

TEST(Apply, ABadPaletteOrImageExitsWith1AndWritesNothing) {
    struct Case {
        const char *palette;
        const char *image;
        std::string message;
    };
    const Case cases[] = {
        {"bad.gpl", "image.png", "palconv: bad.gpl:2: blue '256' is out of range 0..255\n"},
        {"good.hex", "text.png", "palconv: text.png: not a PNG file\n"},
        {"good.hex", "missing.png",
         "palconv: missing.png: cannot open it: No such file or "
         "directory\n"},
    };
    // All the files are written for each case, whichever it uses, so one list of names serves for
    // all of them. An out.png or a temporary file left behind would make that list longer.
    for (const Case &c : cases) {
        ScratchDir dir;
        ASSERT_EQ(png::write_indexed(dir / "image.png", sixteen_colour_image()).why, "");
        write_text(dir / "bad.gpl", "GIMP Palette\n0 0 256\n");
        write_text(dir / "good.hex", "000000\n");
        write_text(dir / "text.png", "hello");
        const auto run = run_palconv(dir.path(), {"apply", c.palette, c.image, "out.png"});
        EXPECT_EQ(run.status, 1) << c.palette << ' ' << c.image;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(dir.names(), (Names{"bad.gpl", "good.hex", "image.png", "text.png"}));
    }
}

} // namespace

namespace {

// An output that is not a regular file (a pipe, as a device would be) is written into, never
// replaced by a renamed file.
TEST(Command, AnOutputThatIsNotARegularFileIsWrittenIntoNotReplaced) {
    ScratchDir dir;
    write_text(dir / "in.hex", "123456\n");
    const auto pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opened for reading and writing, the pipe does not wait for a partner on Linux, and palconv
    // finds a reader when it opens its end. The 768 bytes wait in the pipe's buffer after palconv
    // exits. O_NONBLOCK makes the read below fail at once, not hang, if nothing was written.
    const int reader = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK); // keeps the pipe open
    ASSERT_GE(reader, 0);
    auto run = run_palconv(dir.path(), {"--to", "vga", "in.hex", "pipe"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    unsigned char bytes[768] = {};
    EXPECT_EQ(::read(reader, bytes, sizeof bytes), 768);
    // Adding 127 before dividing by 255 rounds to the nearest: 0x12 is 18, 18 * 63 + 127 is 1261,
    // and 1261 / 255 gives 4.
    EXPECT_EQ(bytes[0], (0x12 * 63 + 127) / 255);
    ::close(reader);
}

// Replacing a file by renaming another over it needs write permission on the folder only, so a
// read-only output is refused only if the file's own mode is looked at first. A pipe with no
// reader has to fail on opening, because a blocking open would wait for ever.
TEST(Command, AReadOnlyOutputOrAPipeWithNoReaderIsRefusedNamingIt) {
    ScratchDir dir;
    write_text(dir / "in.hex", "123456\n");
    write_text(dir / "locked.gpl", "kept");
    ::chmod((dir / "locked.gpl").c_str(), 0444);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    for (const char *out : {"locked.gpl", "pipe"}) {
        // Nothing reads the pipe: palconv answers at once instead of waiting for a reader.
        const auto run = run_palconv(dir.path(), {"--to", "vga", "in.hex", out});
        EXPECT_EQ(run.status, 1) << out;
        EXPECT_EQ(run.err.rfind(std::string("palconv: ") + out + ": cannot create it", 0), 0u)
            << run.err;
    }
    // Four bytes are the original "kept": the refused file was neither emptied nor replaced.
    EXPECT_EQ(read_bytes(dir / "locked.gpl").size(), 4u);
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
    EXPECT_EQ(dir.names(), (Names{"in.hex", "locked.gpl", "pipe"}));
}

// A message quotes the bad line, so the bytes of the file reach the screen through it. The pair c2
// 9b is valid UTF-8 for a control character, so checking for valid UTF-8 alone would let it pass.
// The literal below is split after \x9b because a hex escape takes in every hex digit that
// follows, and "2" is one.
TEST(Command, MessagesNeverPassAFilesControlBytesToTheTerminal) {
    ScratchDir dir;
    // A hex list whose bad line holds an escape sequence, a bell, a C1 control and a stray byte.
    write_text(dir / "in.hex", "\x1b]0;owned\x07\xc2\x9b"
                               "2J\xff\n");
    const auto run = run_palconv(dir.path(), {"in.hex", "out.vga"});
    EXPECT_EQ(run.status, 1);
    for (char c : run.err) {
        // A plain char may be signed, which would turn bytes from 0x80 up into negative numbers;
        // the cast lets them be compared with the printable range 0x20..0x7E.
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << "byte " << int(byte);
    }
    // Each unprintable byte becomes \x and two lower-case hex digits, while the printable ones
    // between them stay, so the line can still be recognised in the file.
    EXPECT_NE(run.err.find("\\x1b]0;owned\\x07\\xc2\\x9b2J\\xff"), std::string::npos) << run.err;

    // The line "zz" is no colour, so the run fails and has to name the file. The bytes c3 a9 are a
    // printable letter, not a control character, and so are not escaped as c2 9b is above.
    write_text(dir / "caf\xc3\xa9.hex", "zz\n"); // a name in UTF-8 is shown as it is
    const auto named = run_palconv(dir.path(), {"caf\xc3\xa9.hex", "out.vga"});
    EXPECT_NE(named.err.find("caf\xc3\xa9.hex"), std::string::npos) << named.err;
}

TEST(Command, ThePaletteOfAnyPictureThePreviewShowsCanBeTaken) {
    // 1200 x 1200 pixels of noise in 256 colours: a PNG of well over a megabyte.
    ScratchDir dir;
    png::IndexedImage image;
    image.width = image.height = 1200;
    image.pixels.resize(1200 * 1200);
    // A fixed seed gives the same picture on every run. The multiplication wraps at 32 bits, which
    // is defined for unsigned numbers, and the pixel takes the top byte because the low bits of
    // such a generator repeat after a short period.
    uint32_t seed = 13;
    for (uint8_t &pixel : image.pixels) {
        seed = seed * 1103515245u + 12345u;
        pixel = static_cast<uint8_t>(seed >> 24);
    }
    for (int i = 0; i < 256; ++i) {
        image.palette.push_back({static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i)});
    }
    ASSERT_EQ(png::write_indexed(dir / "big.png", image).why, "");
    // Guards the test itself: noise hardly compresses, but if the encoder did bring the file under
    // 1 MiB, the conversion below would no longer show that a large picture is accepted.
    ASSERT_GT(std::filesystem::file_size(dir / "big.png"), 1u << 20);
    const auto run = run_palconv(dir.path(), {"big.png", "out.vga"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<uint8_t> out = read_bytes(dir / "out.vga");
    ASSERT_EQ(out.size(), 768u);
    EXPECT_EQ(out[3 * 255], 63); // entry 255: (255, 0, 0) in six bits
    EXPECT_EQ(out[3 * 255 + 2], 0);
}

TEST(Command, AnOutputKeepsItsModeAndItsLink) {
    ScratchDir dir;
    write_text(dir / "in.hex", "123456\n");
    write_text(dir / "private.vga", "old");
    ::chmod((dir / "private.vga").c_str(), 0600);
    // The link's target is relative and is resolved from the link's own folder, so it points at
    // the private.vga beside it.
    std::filesystem::create_symlink("private.vga", dir / "link.vga");
    const auto run = run_palconv(dir.path(), {"in.hex", "link.vga"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.vga"));
    // The 768 bytes must arrive in the file behind the link. Writing a new file under the name
    // link.vga would replace the link and leave "old" in private.vga.
    EXPECT_EQ(read_bytes(dir / "private.vga").size(), 768u);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "private.vga").c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits. A file newly created with
    // default permissions would commonly be readable by others, so 0600 has to be carried over
    // from the old output.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(dir.names(), (Names{"in.hex", "link.vga", "private.vga"}));
}

} // namespace

namespace {

// Sixteen colours (16i, 255 - 16i, 7), as a pixel artist's GIMP palette holds them.
std::string sixteen_colour_gpl() {
    std::string text = "GIMP Palette\nName: Mine\n";
    for (int i = 0; i < 16; ++i) {
        // Entry 1 gives the line "16 239 7 c1" and entry 15 gives "240 15 7 c15". Every colour
        // differs from the others, so one that is moved or lost shows up.
        text += std::to_string(16 * i) + " " + std::to_string(255 - 16 * i) + " 7 c" +
                std::to_string(i) + "\n";
    }
    return text;
}

// Entry i of the sixteen, rounded to 6 bits: round(16i * 63 / 255), round((255 - 16i) * 63 /
// 255), round(7 * 63 / 255) = 2.
std::vector<uint8_t> sixteen_in_six_bits() {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 16; ++i) {
        // In whole numbers, adding 127 before the division rounds to the nearest. For entry 1 red
        // is (1008 + 127) / 255 = 4 and green is (15057 + 127) / 255 = 59.
        bytes.push_back(static_cast<uint8_t>((16 * i * 63 + 127) / 255));
        bytes.push_back(static_cast<uint8_t>(((255 - 16 * i) * 63 + 127) / 255));
        bytes.push_back(2);
    }
    return bytes;
}

TEST(Command, ADashReadsStandardInputAndWritesStandardOutput) {
    ScratchDir dir;
    write_text(dir / "mine.gpl", sixteen_colour_gpl());
    // Standard input, found to be a GIMP palette by what it holds.
    auto run = run_palconv(dir.path(), {"-", "mine.hex"}, "mine.gpl");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(palconv_test::read_text(dir / "mine.hex").substr(0, 14), "00ff07\n10ef07\n");
    // Standard output needs the format named; the bytes go nowhere else.
    run = run_palconv(dir.path(), {"--to", "jasc", "mine.gpl", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("JASC-PAL\r\n0100\r\n16\r\n0 255 7\r\n")) << run.out;
    // Both at once.
    run = run_palconv(dir.path(), {"--to", "hex", "-", "-"}, "mine.gpl");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, palconv_test::read_text(dir / "mine.hex"));
    // A dash has no extension to take the format from, so without --to the command is refused with
    // status 2, although the input is good.
    run = run_palconv(dir.path(), {"mine.gpl", "-"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "palconv: name the format to write to standard output with --to\n");
    // The listing also shows that "-" was never taken as a file name: no file called "-" was made
    // by the runs that wrote to standard output.
    EXPECT_EQ(dir.names(), (Names{"mine.gpl", "mine.hex"}));
}

TEST(Command, FillNoneWritesTheColoursAlone) {
    ScratchDir dir;
    write_text(dir / "mine.gpl", sixteen_colour_gpl());
    const auto run = run_palconv(dir.path(), {"--fill", "none", "mine.gpl", "mine.vga"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no note about black entries: there are none";
    // Sixteen entries of 3 bytes make a file of 48 bytes, with no padding up to 768.
    EXPECT_EQ(read_bytes(dir / "mine.vga"), sixteen_in_six_bits());
    // Read back, the short file holds the sixteen colours.
    auto back = run_palconv(dir.path(), {"mine.vga", "back.hex"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(palconv_test::read_text(dir / "back.hex").size(), 16u * 7);
    // The hex list holds the 6-bit values widened to 8 bits. Narrowing them again has to give the
    // same 48 bytes, so a short raw file survives the round trip as a full one does.
    back = run_palconv(dir.path(), {"--fill", "none", "--to", "vga", "back.hex", "-"});
    EXPECT_EQ(std::vector<uint8_t>(back.out.begin(), back.out.end()), sixteen_in_six_bits());
    // A PNG swatch of sixteen: one row of cells, a palette of sixteen entries.
    ASSERT_EQ(run_palconv(dir.path(), {"--fill", "none", "mine.gpl", "mine.png"}).status, 0);
    png::IndexedImage swatch;
    ASSERT_EQ(png::read_indexed(dir / "mine.png", swatch).why, "");
    EXPECT_EQ(swatch.height, 16);
    EXPECT_EQ(swatch.palette.size(), 16u);
}

TEST(Command, AtPlacesTheColoursAndFillSaysWhatTheRestHold) {
    ScratchDir dir;
    write_text(dir / "mine.gpl", sixteen_colour_gpl());
    auto run = run_palconv(dir.path(), {"--at", "32", "--fill", "vga", "mine.gpl", "mine.vga"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<uint8_t> bytes = read_bytes(dir / "mine.vga");
    ASSERT_EQ(bytes.size(), 768u);
    // Entry 32 starts at byte 32 * 3 = 96, and sixteen colours reach up to byte 144, where entry
    // 48 begins. The checks below look at the entries on both sides of this block, 31 and 48, to
    // catch a placement that is off by one.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 96, bytes.begin() + 144), sixteen_in_six_bits());
    // The VGA's defaults elsewhere: entry 1 blue 0 0 42, entry 31 white, entry 48 green 0 63 0,
    // entry 255 black.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 3, bytes.begin() + 6),
              (std::vector<uint8_t>{0, 0, 42}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 93, bytes.begin() + 96),
              (std::vector<uint8_t>{63, 63, 63}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 144, bytes.begin() + 147),
              (std::vector<uint8_t>{0, 63, 0}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 765, bytes.end()),
              (std::vector<uint8_t>{0, 0, 0}));

    // Black by default, before the colours as after them, and said so.
    run = run_palconv(dir.path(), {"--at", "32", "mine.gpl", "black.vga"});
    ASSERT_EQ(run.status, 0) << run.err;
    // With colours in the middle there are two black ranges, and the note has to name both: 0..31
    // before them and 48..255 after.
    EXPECT_EQ(run.err, "palconv: mine.gpl holds 16 colours; entries 0..31 and 48..255 are black\n");
    const std::vector<uint8_t> black = read_bytes(dir / "black.vga");
    ASSERT_EQ(black.size(), 768u);
    EXPECT_EQ(std::vector<uint8_t>(black.begin() + 96, black.begin() + 144), sixteen_in_six_bits());
    EXPECT_EQ(std::count(black.begin(), black.begin() + 96, 0), 96);
    EXPECT_EQ(std::count(black.begin() + 144, black.end(), 0), 768 - 144);

    // A list format then holds the entries up to the last colour.
    run = run_palconv(dir.path(), {"--at", "2", "mine.gpl", "mine.hex"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(palconv_test::read_text(dir / "mine.hex").starts_with("000000\n000000\n00ff07\n"));
    // Two black entries and sixteen colours make 18 lines. A list can end anywhere, so unlike the
    // raw file it is not filled up to 256 entries.
    EXPECT_EQ(palconv_test::read_text(dir / "mine.hex").size(), 18u * 7);
}

TEST(Command, EachFillPlacementAndStreamWritesWhatItSays) {
    // A `size` of 0 means that the length is not checked. `bytes` is a std::string and not a C
    // string because several of the expected pieces hold zero bytes.
    struct Case {
        Names arguments;
        const char *input; // a file of the folder as standard input, or none
        std::size_t size;  // of the output (standard output for "-")
        std::size_t at;    // where `bytes` must stand in it
        std::string bytes;
        std::string err;
    };
    const std::string black16 = "palconv: mine.gpl holds 16 colours; entries 16..255 are black\n";
    // Offsets follow the format: 7 bytes an entry in a hex list, so entry 17 is at 119, and 3 in a
    // raw file, so the black starts at 48 and runs for 240 * 3 = 720 bytes. An ACT file has 4
    // bytes after its 768, a count and a transparent entry, high byte first: moving by 10 turns
    // entry 2 into 12, and the colours then end at a count of 18.
    const Case cases[] = {
        // The VGA's defaults as a list: all 256 entries, entry 17 the grey (5, 5, 5).
        {{"--fill", "vga", "mine.gpl", "mine.hex"}, nullptr, 256 * 7, 0, "00ff07\n10ef07\n", ""},
        {{"--fill", "vga", "mine.gpl", "mine.hex"}, nullptr, 256 * 7, 17 * 7, "141414\n", ""},
        // Black given is black by default: a list of the colours, a raw file of 256 and a note.
        {{"--fill", "black", "mine.gpl", "mine.hex"}, nullptr, 16 * 7, 15 * 7, "f00f07\n", ""},
        {{"--fill", "black", "mine.gpl", "mine.vga"},
         nullptr,
         768,
         48,
         std::string(720, '\0'),
         black16},
        // An ACT file's colours moved to entry 10 take its transparent entry (2) with them.
        {{"--at", "10", "trailer.act", "moved.act"}, nullptr, 772, 768, {0, 18, 0, 12}, ""},
        {{"--at", "10", "trailer.act", "moved.act"}, nullptr, 772, 30, {0, 0, 0, 10, 20, 30}, ""},
        // Standard input: raw 6-bit bytes, and a PNG swatch, found by what they hold.
        {{"--to", "hex", "-", "-"}, "raw.vga", 256 * 7, 0, "001c38\n55718e\n", ""},
        {{"--to", "hex", "-", "-"}, "swatch.png", 16 * 7, 0, "00ff07\n10ef07\n", ""},
        // A PNG to standard output.
        {{"--to", "png", "mine.gpl", "-"}, nullptr, 0, 0, "\x89PNG\r\n\x1a\n", black16},
    };
    for (const Case &c : cases) {
        ScratchDir dir;
        write_text(dir / "mine.gpl", sixteen_colour_gpl());
        std::filesystem::copy_file(fixture("trailer.act"), dir / "trailer.act");
        std::vector<uint8_t> raw;
        for (int i = 0; i < 768; ++i) {
            // The remainder keeps each byte within 0..63, as 6-bit data must be. Entry 1 is (21,
            // 28, 35). Widened to 8 bits as v * 4 + v / 16, entry 0 becomes 00 1c 38 and entry 1
            // becomes 55 71 8e, the two lines the table expects.
            raw.push_back(static_cast<uint8_t>(i * 7 % 64)); // entry 0: (0, 7, 14)
        }
        write_bytes(dir / "raw.vga", raw);
        // The swatch for standard input is made by palconv itself, with --fill none so that its
        // palette has sixteen entries and the list read from it has sixteen lines. It must exist
        // before the case runs.
        ASSERT_EQ(run_palconv(dir.path(), {"--fill", "none", "mine.gpl", "swatch.png"}).status, 0);
        std::string shown;
        for (const auto &a : c.arguments) {
            shown += a + ' ';
        }
        const auto run = run_palconv(dir.path(), c.arguments, c.input ? c.input : "");
        ASSERT_EQ(run.status, 0) << shown << run.err;
        EXPECT_EQ(run.err, c.err) << shown;
        // Every case puts its output last, so the name is taken from there and a dash selects what
        // was caught from standard output.
        const std::string &out_name = c.arguments.back();
        const std::string out = out_name == "-" ? run.out : palconv_test::read_text(dir / out_name);
        // The size of the PNG depends on how well it compresses, so for that case only the
        // signature at its start is compared.
        if (c.size != 0) {
            EXPECT_EQ(out.size(), c.size) << shown;
        }
        EXPECT_EQ(out.substr(c.at, c.bytes.size()), c.bytes) << shown;
    }
}

TEST(Command, AFewColoursSwatchHasRowsOfSixteenCellsAndTheRestShowEntry0) {
    struct Case {
        int count, height;
    };
    // Height is 16 for each row begun: 5 and 16 colours need one row, 17 and 20 need two. 16 and
    // 17 stand on either side of the step.
    const Case cases[] = {{20, 32}, {5, 16}, {16, 16}, {17, 32}};
    for (const Case &c : cases) {
        ScratchDir dir;
        std::string text = "GIMP Palette\n";
        for (int i = 0; i < c.count; ++i) {
            text += std::to_string(12 * i) + " 1 2\n";
        }
        write_text(dir / "few.gpl", text);
        const auto run = run_palconv(dir.path(), {"--fill", "none", "few.gpl", "few.png"});
        ASSERT_EQ(run.status, 0) << run.err;
        png::IndexedImage swatch;
        ASSERT_EQ(png::read_indexed(dir / "few.png", swatch).why, "");
        EXPECT_EQ(swatch.width, 256) << c.count;
        EXPECT_EQ(swatch.height, c.height) << c.count;
        ASSERT_EQ(swatch.palette.size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(swatch.palette.back(),
                  (png::Rgb{static_cast<uint8_t>(12 * (c.count - 1)), 1, 2}));
        // The middle of the last colour's cell of 16 x 16, and of the cell after it.
        const auto cell = [&](int i) {
            // For colour 19 the cell is column 3 of row 1, and its middle is x = 56, y = 24.
            // Sampling the middle keeps the check away from the edges of the cell.
            const int x = i % 16 * 16 + 8, y = i / 16 * 16 + 8;
            return swatch.pixels[static_cast<std::size_t>(y * swatch.width + x)];
        };
        EXPECT_EQ(cell(c.count - 1), c.count - 1) << c.count;
        // When the count is a multiple of 16 the last row is full and the next cell would lie
        // below the picture, so reading it would run past the end of the pixels.
        if (c.count % 16 != 0) {
            EXPECT_EQ(cell(c.count), 0) << c.count << ": a cell with no colour";
        }
        const auto back = run_palconv(dir.path(), {"--to", "gpl", "few.png", "-"});
        // The GIMP text has four lines before the colours and one line for each colour. Cells that
        // show entry 0 for want of a colour must not come back as extra colours.
        EXPECT_EQ(std::count(back.out.begin(), back.out.end(), '\n'), 4 + c.count) << c.count;
    }
}

TEST(Command, APlacementThatDoesNotFitIsRefusedAndWritesNothing) {
    struct Case {
        Names arguments;
        std::string message;
    };
    // Sixteen colours from entry 241 would need entry 256, one past the end. That refusal depends
    // on the file's count, while --at 256 is out of range whatever the file holds, and --fill none
    // leaves no entries before the colours for --at 3 to skip.
    const Case cases[] = {
        {{"--at", "241", "mine.gpl", "out.vga"},
         "palconv: mine.gpl: its 16 colours do not fit at entry 241 (entries 0..255)\n"},
        {{"--at", "3", "--fill", "none", "mine.gpl", "out.vga"},
         "palconv: --fill none writes the colours alone, from entry 0; it cannot place them at "
         "entry 3\n"},
        {{"--at", "256", "mine.gpl", "out.vga"},
         "--at: Value 256 not in range 0 to 255\nRun with --help for more information.\n"},
        {{"--fill", "white", "mine.gpl", "out.vga"},
         "--fill: white not in {vga,black,none}\nRun with --help for more information.\n"},
    };
    for (const Case &c : cases) {
        ScratchDir dir;
        write_text(dir / "mine.gpl", sixteen_colour_gpl());
        const auto run = run_palconv(dir.path(), c.arguments);
        // The second argument, the value of the first option, differs in every case and so is
        // enough to tell which one failed.
        EXPECT_EQ(run.status, 2) << c.arguments[1];
        EXPECT_EQ(run.err, c.message) << c.arguments[1];
        EXPECT_EQ(dir.names(), Names{"mine.gpl"}) << c.arguments[1];
    }
    // The last entry that fits.
    ScratchDir dir;
    write_text(dir / "mine.gpl", sixteen_colour_gpl());
    // 240 + 16 is exactly 256, so the colours take entries 240..255; together with the refusal of
    // 241 this fixes the limit from both sides.
    EXPECT_EQ(run_palconv(dir.path(), {"--at", "240", "mine.gpl", "out.vga"}).status, 0);
}

} // namespace

TEST(Command, AListConvertedToItsOwnFormatComesBackAsItWas) {
    // The editor's disk and palconv share the writer that keeps what did not change: comments,
    // blank lines, names, columns, CRLF line ends, a trailer. A new .pal is raw unless --to
    // says JASC-PAL.
    ScratchDir dir;
    for (const char *name : {"dusk.gpl", "crlf.pal", "list.hex", "brights.txt", "trailer.act"}) {
        std::filesystem::copy_file(fixture(name), dir / name);
        // The output keeps the extension of the input, so the format is the same on both sides
        // without --to, except for the .pal below.
        const std::string out = "back" + std::filesystem::path(name).extension().string();
        Names arguments = {name, out};
        if (out == "back.pal") {
            arguments.insert(arguments.begin(), {"--to", "jasc"});
        }
        const auto run = run_palconv(dir.path(), arguments);
        EXPECT_EQ(run.status, 0) << name << run.err;
        // The files are compared byte for byte, not colour by colour, because a rewritten list
        // could hold the same colours and still have lost its comments, spacing or line ends.
        EXPECT_EQ(read_bytes(dir / out), read_bytes(dir / name)) << name;
    }
}
