// tests/palconv/keeping_writer_test.cpp — the keeping writer asks the format's record alone;
// names and alphas stay with their colours under --at; a line rewritten keeps its width; a
// byte-order mark stays at the file's start; a save over a file not read writes every colour the
// file does not give back; and a save costs about the model's size, however many lines it has.
#include "palconv/heap_meter.h"
#include "palconv/scratch.h"
#include "palette/disk_translator.h"
#include "palette/gpl.h"
#include "palette/keeping_writer.h"
#include "palette/vga_colours.h"
#include "pc/dac.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using palconv_test::read_text;
using palconv_test::run_palconv;
using palconv_test::ScratchDir;
using palconv_test::write_text;
using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string &text) {
    return {text.begin(), text.end()};
}

std::string text_of(const Bytes &bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(KeepingWriter, KeepsWhatTheFormatsRecordSaysWhateverTheFormatIsCalled) {
    // A list format known to no code by name: its record alone says how its lines go.
    const palconv::Format unnamed{.name = "tinted",
                                  .extension = ".tint",
                                  .decode = palconv::decode_gpl,
                                  .encode = palconv::encode_gpl,
                                  .list = &palconv::kGimpList,
                                  .keeps_values = true};
    const Bytes model = bytes_of("GIMP Palette\n# mine\n 10  20  30 Sky\n 40  50  60 Sea\n");
    palconv::Palette palette;
    ASSERT_EQ(unnamed.decode(model, "model", palette).why, "");
    palette.colours[1] = {41, 5, 6};
    EXPECT_EQ(text_of(palconv::encode_over(unnamed, palette, model)),
              "GIMP Palette\n# mine\n 10  20  30 Sky\n 41   5   6 Sea\n");

    // The editor's save: an 8-bit value the register still rounds to stays (41 reads as 10,
    // which is 41 again); the edited entry past the file's end is added with a name of its own.
    Bytes vga(768, 0);
    vga[0] = 2, vga[1] = 5, vga[2] = 7;  // 10 20 30 round to these
    vga[3] = 10, vga[4] = 1, vga[5] = 2; // 41 and 5 round to 10 and 1; 6 to 1, so 2 is 8
    vga[6] = 63;                         // entry 2 edited
    palconv::SaveModel kept;
    const Bytes replaced = palconv::encode_over(unnamed, palette, model);
    kept.replaced = replaced;
    const Bytes baseline(768, 0);
    kept.baseline = baseline;
    EXPECT_EQ(text_of(palconv::encode_vga_colours(vga, unnamed, "sky.tint", kept)),
              "GIMP Palette\n# mine\n 10  20  30 Sky\n 41   5   8 Sea\n255   0   0\tIndex 2\n");
}

TEST(KeepingWriter, NamesAndAlphasStayWithTheirColoursUnderAt) {
    ScratchDir dir;
    write_text(dir / "named.gpl",
               "GIMP Palette\nName: Flags\n255   0   0\tRed\n  0   0 255\tBlue\n");
    const auto gpl = run_palconv(dir.path(), {"--at", "2", "named.gpl", "out.gpl"});
    ASSERT_EQ(gpl.status, 0) << gpl.err;
    EXPECT_EQ(read_text(dir / "out.gpl"), "GIMP Palette\nName: Flags\n  0   0   0\tIndex 0\n"
                                          "  0   0   0\tIndex 1\n255   0   0\tRed\n"
                                          "  0   0 255\tBlue\n");

    write_text(dir / "alpha.txt", "; mine\r\n80FF0000\r\n4000FF00\r\n");
    const auto paintnet = run_palconv(dir.path(), {"--at", "1", "alpha.txt", "out.txt"});
    ASSERT_EQ(paintnet.status, 0) << paintnet.err;
    EXPECT_EQ(read_text(dir / "out.txt"), "; mine\r\nFF000000\r\n80FF0000\r\n4000FF00\r\n");

    // The VGA's defaults around them: the defaults before, the colours with their names, the
    // defaults after.
    const auto filled =
        run_palconv(dir.path(), {"--at", "2", "--fill", "vga", "named.gpl", "vga.gpl"});
    ASSERT_EQ(filled.status, 0) << filled.err;
    const std::string text = read_text(dir / "vga.gpl");
    EXPECT_TRUE(text.starts_with("GIMP Palette\nName: Flags\n  0   0   0\tIndex 0\n"
                                 "  0   0 170\tIndex 1\n255   0   0\tRed\n  0   0 255\tBlue\n"
                                 "170   0   0\tIndex 4\n"))
        << text.substr(0, 200);
    EXPECT_TRUE(text.ends_with("  0   0   0\tIndex 255\n")) << text.substr(text.size() - 60);
}

TEST(KeepingWriter, ALineRewrittenKeepsItsWidthSaveAfterSave) {
    const palconv::Format &gpl = *palconv::format_named("gpl");
    struct Case {
        std::string line; // a colour line of the model
        palconv::Rgb now;
        std::string want;
    };
    const Case cases[] = {
        {" 12  10  28\tDusk", {12, 8, 28}, " 12   8  28\tDusk"},
        {" 12   8  28\tDusk", {12, 9, 28}, " 12   9  28\tDusk"},
        {" 12   9  28\tDusk", {255, 100, 5}, "255 100   5\tDusk"},
        {"255 100   5\tDusk", {1, 2, 3}, "  1   2   3\tDusk"},
        // A wider number takes blanks from before it, keeping one between numbers.
        {"1 2 3 Dusk", {100, 200, 255}, "100 200 255 Dusk"},
        {"\t1\t2\t3", {10, 20, 30}, "\t10\t20\t30"},
    };
    for (const Case &c : cases) {
        const Bytes model = bytes_of("GIMP Palette\n" + c.line + "\n");
        palconv::Palette palette;
        ASSERT_EQ(gpl.decode(model, "model", palette).why, "") << c.line;
        palette.colours[0] = c.now;
        EXPECT_EQ(text_of(palconv::encode_over(gpl, palette, model)),
                  "GIMP Palette\n" + c.want + "\n")
            << c.line;
    }
    // JASC-PAL's numbers stand one blank apart, as it writes them.
    const palconv::Format &jasc = *palconv::format_named("jasc");
    const Bytes model = bytes_of("JASC-PAL\r\n0100\r\n1\r\n200 100 50\r\n");
    palconv::Palette palette;
    ASSERT_EQ(jasc.decode(model, "model", palette).why, "");
    palette.colours[0] = {1, 2, 3};
    EXPECT_EQ(text_of(palconv::encode_over(jasc, palette, model)),
              "JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n");
}

TEST(KeepingWriter, AByteOrderMarkStaysAtTheStartAndNowhereElse) {
    const std::string mark = "\xEF\xBB\xBF";
    ScratchDir dir;
    write_text(dir / "one.hex", mark + "ff0000\n");
    const auto hex = run_palconv(dir.path(), {"--at", "3", "one.hex", "out.hex"});
    ASSERT_EQ(hex.status, 0) << hex.err;
    EXPECT_EQ(read_text(dir / "out.hex"), mark + "000000\n000000\n000000\nff0000\n");
    const auto back = run_palconv(dir.path(), {"out.hex", "back.gpl"});
    EXPECT_EQ(back.status, 0) << "the file written reads back: " << back.err;

    // A one-colour list that grows: the colours added after it carry no mark.
    for (const auto &[format, model, want] :
         {std::tuple{"hex", mark + "#FF0000", mark + "#FF0000\n#00FF00\n#0000FF"},
          std::tuple{"paintnet", mark + "80ff0000\r\n",
                     mark + "80ff0000\r\nff00ff00\r\nff0000ff\r\n"}}) {
        const palconv::Format &f = *palconv::format_named(format);
        palconv::Palette palette;
        ASSERT_EQ(f.decode(bytes_of(model), "model", palette).why, "") << format;
        palette.count = 3;
        palette.colours[1] = {0, 255, 0};
        palette.colours[2] = {0, 0, 255};
        EXPECT_EQ(text_of(palconv::encode_over(f, palette, bytes_of(model))), want) << format;
    }
}

std::string gpl_of(int colours, int base) {
    std::string text = "GIMP Palette\n";
    for (int i = 0; i < colours; ++i) {
        text += std::to_string((base + 4 * i) % 256) + " 4 8\n";
    }
    return text;
}

TEST(KeepingWriter, ASaveOverAFileNotReadWritesEveryColourItWouldNotGiveBack) {
    // hue13 a.gpl (256 colours), then Save as over b.gpl (16), never loaded: all 256 go.
    pc::Dac dac;
    palconv::DiskTranslator translator(&dac);
    const std::string a = gpl_of(256, 0);
    translator.start_from("a.gpl", bytes_of(a));
    Bytes program(a.size());
    ASSERT_TRUE(translator.decode("a.gpl", program = bytes_of(a)));
    dac.load(std::span<const uint8_t, 768>(program.data(), 768));
    const Bytes old = bytes_of(gpl_of(16, 100));
    Bytes saved = program;
    ASSERT_TRUE(translator.encode("b.gpl", saved, [&] { return old; }));
    palconv::Palette back;
    ASSERT_EQ(palconv::decode_palette(saved, "b.gpl", nullptr, back).why, "");
    EXPECT_EQ(back.count, 256);
    // 252 is no entry of b.gpl: it went to the register as 62, which widens to 251.
    EXPECT_EQ(back.colours[255].r, 251);

    // Started on the VGA's defaults, with entry 3 edited: the 16 colours go, and no more, for
    // a fresh editor shows the defaults past them.
    pc::Dac fresh;
    fresh.load(std::span<const uint8_t, 768>(pc::kVgaDefaultPalette));
    palconv::DiskTranslator untouched(&fresh);
    Bytes defaults(pc::kVgaDefaultPalette.begin(), pc::kVgaDefaultPalette.end());
    defaults[9] = 63;
    fresh.set_register(3, 63, defaults[10], defaults[11]);
    ASSERT_TRUE(untouched.encode("b.gpl", defaults, [&] { return old; }));
    ASSERT_EQ(palconv::decode_palette(defaults, "b.gpl", nullptr, back).why, "");
    EXPECT_EQ(back.count, 16);
    EXPECT_EQ(back.colours[3].r, 255);
}

TEST(KeepingWriter, ASaveCostsAboutTheModelsSizeHoweverManyLinesItHas) {
    // Four million blank lines around one colour.
    const std::string blanks(std::size_t{4} << 20, '\n');
    const Bytes model = bytes_of("GIMP Palette\n" + blanks + "1 2 3 one\n" + blanks);
    const palconv::Format &gpl = *palconv::format_named("gpl");
    palconv::Palette palette;
    ASSERT_EQ(gpl.decode(model, "model", palette).why, "");
    palette.colours[0] = {9, 9, 9};
    Bytes written;
    {
        palconv_test::HeapMeter meter;
        written = palconv::encode_over(gpl, palette, model);
        EXPECT_LT(meter.peak(), model.size() * 3 / 2) << "bytes held at once";
    }
    EXPECT_EQ(written.size(), model.size());

    // The editor's save of the same, over it.
    Bytes vga(768, 0);
    vga[0] = 2;
    const Bytes untouched(768, 0);
    palconv::SaveModel kept;
    kept.replaced = model;
    kept.baseline = untouched;
    {
        palconv_test::HeapMeter meter;
        written = palconv::encode_vga_colours(vga, gpl, "big.gpl", kept);
        EXPECT_LT(meter.peak(), model.size() * 3 / 2) << "bytes held at once";
    }
    EXPECT_EQ(written.size(), model.size());
}

} // namespace
