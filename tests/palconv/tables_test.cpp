// tests/palconv/tables_test.cpp — the shade, blend, remap and fade tables, pinned byte for byte
// on small palettes whose nearest entries are plain to see (ties to the lower entry among them),
// their source-code outputs built with gcc and NASM, and bad values refused before anything is
// written.
#include "palconv/scratch.h"
#include "palette/tables.h"
#include "support/needs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using palconv_test::read_bytes;
using palconv_test::read_text;
using palconv_test::run_palconv;
using palconv_test::ScratchDir;
using palconv_test::write_text;
using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;

// Four colours: black, white, grey (128), red. Entries 4..255 are not the palette's.
const std::string kFour = "GIMP Palette\n0 0 0\n255 255 255\n128 128 128\n255 0 0\n";

// A row of 256 entries: `first` for entries 0, 1, 2, ..., then `rest` for all the others.
Bytes row(std::initializer_list<uint8_t> first, uint8_t rest = 0) {
    Bytes out(first);
    out.resize(256, rest);
    return out;
}

Bytes rows(std::initializer_list<Bytes> each) {
    Bytes out;
    for (const Bytes &r : each) {
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// A blend table of four.gpl: by_f[f][b] for the four colours; entries past them are black.
Bytes blend_of(std::initializer_list<std::initializer_list<uint8_t>> by_f) {
    Bytes out(65536, 0);
    std::size_t f = 0;
    for (const auto &by_b : by_f) {
        std::size_t b = 0;
        for (const uint8_t entry : by_b) {
            out[f * 256 + b++] = entry;
        }
        for (; b < 256; ++b) {
            out[f * 256 + b] = by_b.begin()[0]; // over black, as over entry 0
        }
        ++f;
    }
    for (; f < 256; ++f) {
        for (std::size_t b = 0; b < 4; ++b) {
            out[f * 256 + b] = by_f.begin()[0].begin()[b]; // black drawn over b
        }
    }
    return out;
}

struct TableCase {
    Names arguments; // the command, its options and the palette files, OUT last ("t.bin")
    Bytes want;
    const char *why;
};

void expect_tables(std::initializer_list<TableCase> cases) {
    for (const TableCase &c : cases) {
        ScratchDir dir;
        write_text(dir / "four.gpl", kFour);
        // Near white, near grey, dark red.
        write_text(dir / "near.hex", "fafafa\n82787d\n0a0000\n");
        // Where the two metrics part: a dark grey, a dark red, a pink.
        write_text(dir / "dark.hex", "404040\n800000\nff8080\n");
        // Black and the same grey twice.
        write_text(dir / "twice.gpl", "GIMP Palette\n0 0 0\n128 128 128\n128 128 128\n");
        Names arguments = c.arguments;
        arguments.push_back("t.bin");
        const auto run = run_palconv(dir.path(), arguments);
        ASSERT_EQ(run.status, 0) << c.why << ": " << run.err;
        EXPECT_EQ(read_bytes(dir / "t.bin"), c.want) << c.why;
    }
}

TEST(Tables, ShadesAreTheNearestEntriesToEachColourMovedTowardTheTarget) {
    expect_tables({
        // Row l is each colour times (4 - l)/4, rounded half up. White: 255, 191 (grey is
        // 63 away, white 64), 128 (grey), 64 (black and grey both 64 away: black). Grey: 128,
        // 96 (grey), 64 (a tie: black), 32. Red: 255, 191 and 128 (red still nearer than
        // black), 64 (black). Entries past the palette are black, and stay black.
        {{"shades", "--levels", "4", "four.gpl"},
         rows({row({0, 1, 2, 3}), row({0, 2, 2, 3}), row({0, 2, 0, 3}), row({0, 0, 0, 0})}),
         "toward black"},
        // Halfway to white: black 127.5 -> 128 (grey); grey 191.5 -> 192 (white 63 away, grey
        // 64); red (255, 128, 128): grey is 127 away in red alone.
        {{"shades", "--levels", "2", "--toward", "#FFFFFF", "four.gpl"},
         rows({row({0, 1, 2, 3}), row({2, 1, 1, 2}, 2)}),
         "toward white"},
        // Black may not be taken: what went to black goes to the nearest of the rest (grey,
        // and for red's last row (64, 0, 0) red, 191 away against grey's 64, 128, 128), and
        // entries past the palette, black themselves, too.
        {{"shades", "--levels", "4", "--range", "1-3", "four.gpl"},
         rows({row({2, 1, 2, 3}, 2), row({2, 2, 2, 3}, 2), row({2, 2, 2, 3}, 2),
               row({2, 2, 2, 3}, 2)}),
         "black reserved"},
        // Two ranges together: grey and red alone.
        {{"shades", "--levels", "1", "--range", "2", "--range", "3-3", "four.gpl"},
         row({2, 2, 2, 3}, 2),
         "two ranges"},
    });
}

TEST(Tables, ABlendIsTheNearestEntryToTheDrawnColourOverTheOneUnderIt) {
    expect_tables({
        // Half and half: white over black 127.5 -> 128 (grey); grey over black 64 (a tie:
        // black); red over black (128, 0, 0) stays red; red over white (255, 128, 128) is grey;
        // white over grey 191.5 -> 192 (white); grey and red (192, 64, 64): red (63, 64, 64
        // away) before grey (64, 64, 64).
        {{"blend", "four.gpl"},
         blend_of({{0, 2, 0, 3}, {2, 1, 1, 2}, {0, 1, 2, 3}, {3, 2, 3, 3}}),
         "alpha 50"},
        // A quarter of f: white over black 63.75 -> 64 (a tie: black); black over white
        // 191.25 -> 191 (grey) and over grey 96 (grey); red over white (255, 191, 191) is
        // white; white over red (255, 64, 64): red (64, 64 away) against grey (127, 64, 64).
        {{"blend", "--alpha", "25", "four.gpl"},
         blend_of({{0, 2, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}}),
         "alpha 25"},
    });
}

TEST(Tables, ARemapTakesEachEntryToTheNearestOfTheOtherPalette) {
    expect_tables({
        {{"remap", "near.hex", "four.gpl"}, row({1, 2, 0}, 0), "every entry"},
        // Without black, dark red (10, 0, 0) is nearer grey (118, 128, 128 away: 46,692) than
        // red (245 away: 60,025); so are the black entries past the three colours.
        {{"remap", "--range", "1-3", "near.hex", "four.gpl"}, row({1, 2, 2}, 2), "black kept"},
    });
}

// By --metric oklab the nearest entry is the least squared distance in OKLab. four.gpl there
// (L, a, b; a grey's a and b are 0 and its L the cube root of its light):
//   black (0, 0, 0), white (1, 0, 0), grey 128 (0.5999, 0, 0), red (0.6280, 0.2249, 0.1258).
// The colours the tables below search for, with their squared distances to each entry:
//   grey 191 (0.8047, 0, 0):            white 0.0382, grey 0.0419
//   grey 192 (0.8078, 0, 0):            white 0.0369, grey 0.0432
//   grey 64  (0.3715, 0, 0):            grey 0.0522, red 0.1322, black 0.1380
//   grey 32  (0.2435, 0, 0):            black 0.0593, grey 0.1270, red 0.2142
//   (191, 0, 0) (0.5053, 0.1809, 0.1013): red 0.0176, grey 0.0519
//   (128, 0, 0) (0.3767, 0.1349, 0.0755): grey 0.07370, red 0.07376, black 0.1658
//   (64, 0, 0)  (0.2333, 0.0835, 0.0468): black 0.0636, grey 0.1436, red 0.1820
//   (255, 128, 128) (0.7445, 0.1442, 0.0568): red 0.0248, grey 0.0449, white 0.0893
//   (192, 64, 64)   (0.5539, 0.1497, 0.0673): red 0.0145, grey 0.0291
//   black itself: grey 0.3598, red 0.4607, white 1
// So darks go to grey sooner than in RGB, where 64 ties black and grey and (128, 0, 0) is red.
TEST(Tables, ByOklabNearestIsTheLeastSquaredDistanceInOklab) {
    expect_tables({
        // White: 255, 191 (white, RGB grey), 128, 64 (grey, RGB black). Grey: 128, 96, 64 (grey,
        // RGB black), 32 (black). Red: 255, 191 (red), 128 (grey, RGB red), 64 (black).
        {{"shades", "--metric", "oklab", "--levels", "4", "four.gpl"},
         rows({row({0, 1, 2, 3}), row({0, 1, 2, 3}), row({0, 2, 2, 2}), row({0, 2, 0, 0})}),
         "shades"},
        // Without black: black goes to grey, and so do grey 32 and (64, 0, 0) (RGB: red).
        {{"shades", "--metric", "oklab", "--levels", "4", "--range", "1-3", "four.gpl"},
         rows({row({2, 1, 2, 3}, 2), row({2, 1, 2, 3}, 2), row({2, 2, 2, 2}, 2),
               row({2, 2, 2, 2}, 2)}),
         "shades, black reserved"},
        // Half and half (f over b): black over white 128, over grey 64, over red (128, 0, 0):
        // grey; white over grey 192: white; white over red (255, 128, 128): red; grey over red
        // (192, 64, 64): red. RGB: 0 2 0 3, 2 1 1 2, 0 1 2 3, 3 2 3 3.
        {{"blend", "--metric", "oklab", "four.gpl"},
         blend_of({{0, 2, 2, 2}, {2, 1, 1, 3}, {2, 1, 2, 3}, {2, 3, 3, 3}}),
         "blend"},
        // Grey 64, (128, 0, 0) and pink: grey, grey, red; RGB black (a tie), red, grey.
        {{"remap", "--metric", "oklab", "dark.hex", "four.gpl"}, row({2, 2, 3}, 0), "remap"},
        {{"remap", "--metric", "rgb", "dark.hex", "four.gpl"}, row({0, 3, 2}, 0), "RGB"},
        {{"remap", "dark.hex", "four.gpl"}, row({0, 3, 2}, 0), "RGB by default"},
        // Without black, the black entries past the three colours go to grey.
        {{"remap", "--metric", "oklab", "--range", "1-3", "dark.hex", "four.gpl"},
         row({2, 2, 3}, 2),
         "remap, black reserved"},
        // The same grey twice: the lower, unless the range leaves it out. All three colours are
        // nearer grey than black; the blacks past them are black, or as near both greys.
        {{"remap", "--metric", "oklab", "dark.hex", "twice.gpl"}, row({1, 1, 1}, 0), "a tie"},
        {{"remap", "--metric", "oklab", "--range", "1-2", "dark.hex", "twice.gpl"},
         row({1, 1, 1}, 1),
         "ties in range"},
        {{"remap", "--metric", "oklab", "--range", "2", "dark.hex", "twice.gpl"},
         row({2, 2, 2}, 2),
         "the lower left out"},
    });
}

TEST(Tables, AFadeStepsEachRegisterTowardTheTarget) {
    // The registers: black 0, white 63, grey 128 -> 32, red 63 0 0; the rest 0.
    auto step = [](std::initializer_list<uint8_t> four, uint8_t rest) {
        Bytes out(four);
        for (std::size_t i = out.size(); i < 768; ++i) {
            out.push_back(rest);
        }
        return out;
    };
    expect_tables({
        // Three steps to black: v, v / 2 (63 -> 31.5 -> 32, 32 -> 16), 0.
        {{"fade", "--steps", "3", "four.gpl"},
         rows({step({0, 0, 0, 63, 63, 63, 32, 32, 32, 63, 0, 0}, 0),
               step({0, 0, 0, 32, 32, 32, 16, 16, 16, 32, 0, 0}, 0), step({}, 0)}),
         "to black"},
        // Four steps: 2v/3 (63 -> 42, 32 -> 21.3 -> 21), v/3 (21, 10.7 -> 11), 0.
        {{"fade", "--steps", "4", "four.gpl"},
         rows({step({0, 0, 0, 63, 63, 63, 32, 32, 32, 63, 0, 0}, 0),
               step({0, 0, 0, 42, 42, 42, 21, 21, 21, 42, 0, 0}, 0),
               step({0, 0, 0, 21, 21, 21, 11, 11, 11, 21, 0, 0}, 0), step({}, 0)}),
         "four steps"},
        // To white (63): (v + 63) / 2: 0 -> 31.5 -> 32, 32 -> 47.5 -> 48. #808080 is 32.
        {{"fade", "--steps", "3", "--toward", "#FFFFFF", "four.gpl"},
         rows({step({0, 0, 0, 63, 63, 63, 32, 32, 32, 63, 0, 0}, 0),
               step({32, 32, 32, 63, 63, 63, 48, 48, 48, 63, 32, 32}, 32), step({}, 63)}),
         "to white"},
        {{"fade", "--steps", "2", "--toward", "808080", "four.gpl"},
         rows({step({0, 0, 0, 63, 63, 63, 32, 32, 32, 63, 0, 0}, 0), step({}, 32)}),
         "to grey, without the #"},
    });
}

TEST(Tables, NearestIsTheLeastSquaredDistanceWithTiesToTheLowerEntry) {
    palconv::Palette palette;
    palette.colours[0] = {10, 10, 10};
    palette.colours[1] = {20, 10, 10};
    palette.colours[2] = {10, 20, 10};
    palette.colours[7] = {15, 10, 10};
    palconv::AllowedEntries allowed{};
    allowed[1] = allowed[2] = allowed[7] = true;
    struct Case {
        palconv::Rgb colour;
        int nearest;
    };
    const Case cases[] = {
        {{15, 15, 10}, 7}, // 1: 25 + 25, 2: 25 + 25, 7: 25
        {{20, 15, 10}, 1}, // 1: 25, 2: 100 + 25, 7: 25 + 25
        {{10, 15, 10}, 2}, // 0 is nearest, but not allowed; 2: 25, 7: 25 + 25
        {{15, 15, 15}, 7}, // 1: 25+25+25, 2: the same, 7: 25+25
        {{12, 12, 12}, 7}, // 7: 9+4+4 against 1: 64+4+4
    };
    const palconv::NearestSearch search(palette.colours, allowed, palconv::Metric::rgb);
    for (const Case &c : cases) {
        EXPECT_EQ(search.nearest(c.colour), c.nearest)
            << int(c.colour.r) << " " << int(c.colour.g) << " " << int(c.colour.b);
    }
    allowed[7] = false;
    EXPECT_EQ(palconv::NearestSearch(palette.colours, allowed, palconv::Metric::rgb)
                  .nearest({15, 15, 10}),
              1)
        << "1 and 2 are as near: the lower";
    for (const palconv::Metric metric : {palconv::Metric::rgb, palconv::Metric::oklab}) {
        EXPECT_EQ(palconv::NearestSearch(palette.colours, palconv::AllowedEntries{}, metric)
                      .nearest({1, 2, 3}),
                  -1);
    }
}

int shell(const std::string &command) {
    return std::system(command.c_str());
}

TEST(Tables, TheSourceCodeOutputsHoldTheRawTableByteForByte) {
    HUE13_NEED(test::missing_program("gcc", "g++"));
    HUE13_NEED(test::missing_program("nasm", "nasm"));
    ScratchDir dir;
    write_text(dir / "four.gpl", kFour);
    ASSERT_EQ(run_palconv(dir.path(), {"shades", "--levels", "8", "four.gpl", "raw.bin"}).status,
              0);
    const Bytes raw = read_bytes(dir / "raw.bin");
    ASSERT_EQ(raw.size(), 8u * 256);
    for (const std::string out : {"light.h", "light.inc", "light.bas"}) {
        const auto run = run_palconv(dir.path(), {"shades", "--levels", "8", "four.gpl", out});
        ASSERT_EQ(run.status, 0) << out << run.err;
    }
    const std::string c = read_text(dir / "light.h");
    EXPECT_NE(c.find("#define LIGHT_LEVELS 8\n"), std::string::npos) << c.substr(0, 400);
    EXPECT_NE(c.find("const unsigned char light[8][256] = {\n"), std::string::npos);
    std::ofstream(dir / "dump.c")
        << "#include <stdio.h>\n#include \"light.h\"\nint main(void) {\n"
        << "    if (sizeof light != 256 * LIGHT_LEVELS) return 1;\n"
        << "    fwrite(light, 1, sizeof light, stdout);\n    return 0;\n}\n";
    const std::string d = dir.path().string();
    ASSERT_EQ(shell("cd '" + d +
                    "' && gcc -std=c89 -pedantic -Wall -Wextra -Werror dump.c -o dump" +
                    " && ./dump > c.bin"),
              0)
        << c.substr(0, 400);
    EXPECT_EQ(read_bytes(dir / "c.bin"), raw);

    std::ofstream(dir / "use.asm") << "%include \"light.inc\"\ndw LIGHT_LEVELS\n";
    ASSERT_EQ(shell("cd '" + d + "' && nasm -w+error=all -f bin use.asm -o asm.bin"), 0)
        << read_text(dir / "light.inc").substr(0, 400);
    Bytes want = raw;
    want.insert(want.end(), {8, 0});
    EXPECT_EQ(read_bytes(dir / "asm.bin"), want);

    std::istringstream lines(read_text(dir / "light.bas"));
    Bytes values;
    bool labelled = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "light:") {
            labelled = true;
        } else if (line.rfind("DATA ", 0) == 0) {
            ASSERT_TRUE(labelled) << "DATA before the label";
            std::istringstream items(line.substr(5));
            for (std::string item; std::getline(items, item, ',');) {
                values.push_back(static_cast<uint8_t>(std::stoi(item)));
            }
        } else {
            EXPECT_EQ(line.rfind("' ", 0), 0u) << "neither a comment nor DATA: " << line;
        }
    }
    EXPECT_EQ(values, raw);

    // A blend in C is one row of 65,536; a fade rows of 768 with its steps; to standard output
    // --to names the language.
    const auto blend = run_palconv(dir.path(), {"blend", "--to", "c", "four.gpl", "-"});
    ASSERT_EQ(blend.status, 0) << blend.err;
    EXPECT_NE(blend.out.find("const unsigned char four[65536] = {\n"), std::string::npos);
    ASSERT_EQ(run_palconv(dir.path(), {"fade", "--steps", "5", "four.gpl", "dim.inc"}).status, 0);
    EXPECT_NE(read_text(dir / "dim.inc").find("\nDIM_STEPS equ 5\ndim db "), std::string::npos);
}

TEST(Tables, ABadValueExitsWith2SayingWhatIsWrongAndWritesNothing) {
    struct Case {
        Names arguments;
        std::string message;
    };
    const std::string help = "\nRun with --help for more information.\n";
    const Case cases[] = {
        {{"shades", "--levels", "0", "four.gpl", "out.bin"},
         "--levels: Value 0 not in range 1 to 256" + help},
        {{"shades", "--levels", "257", "four.gpl", "out.bin"},
         "--levels: Value 257 not in range 1 to 256" + help},
        {{"blend", "--alpha", "101", "four.gpl", "out.bin"},
         "--alpha: Value 101 not in range 0 to 100" + help},
        {{"shades", "--range", "9-3", "four.gpl", "out.bin"},
         "palconv: --range: '9-3' is not an entry (0..255) nor a range of them (A-B, A not above "
         "B)\n"},
        {{"remap", "--range", "256", "four.gpl", "four.gpl", "out.bin"},
         "palconv: --range: '256' is not an entry (0..255) nor a range of them (A-B, A not above "
         "B)\n"},
        {{"fade", "--steps", "1", "four.gpl", "out.bin"},
         "--steps: Value 1 not in range 2 to 256" + help},
        {{"fade", "--toward", "#12345", "four.gpl", "out.bin"},
         "palconv: --toward: '#12345' is not a colour #RRGGBB\n"},
        {{"shades", "--toward", "#12345G", "four.gpl", "out.bin"},
         "palconv: --toward: '#12345G' is not a colour #RRGGBB\n"},
        {{"shades", "--range", "10-20", "four.gpl", "out.bin"},
         "palconv: --range allows none of the entries four.gpl holds\n"},
        {{"blend", "--to", "pascal", "four.gpl", "out.bin"},
         "--to: pascal not in {raw,c,asm,bas}" + help},
        {{"remap", "four.gpl", "out.bin"}, "OUT is required" + help},
        {{"blend", "--metric", "hsv", "four.gpl", "out.bin"},
         "--metric: hsv not in {rgb,oklab}" + help},
        {{"shades", "--metric", "OKLab", "four.gpl", "out.bin"},
         "--metric: OKLab not in {rgb,oklab}" + help},
        {{"fade", "--metric", "oklab", "four.gpl", "out.bin"},
         "palconv: fade: --metric has no place here: a fade searches for no nearest entry "
         "(--metric is for shades, blend and remap)\n"},
    };
    for (const Case &c : cases) {
        ScratchDir dir;
        write_text(dir / "four.gpl", kFour);
        const auto run = run_palconv(dir.path(), c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments[1] << " " << c.arguments[2];
        EXPECT_EQ(run.err, c.message) << c.arguments[1];
        EXPECT_EQ(dir.names(), Names{"four.gpl"}) << c.arguments[1];
    }
}

} // namespace
