// tests/palconv/banks_test.cpp — game palettes as the game wrote them: 8-bit raw files kept
// 8-bit by palconv and the editor's saves, one rule for a new .pal, and raw files of several
// palettes read a bank at a time and written a bank in place, every other byte kept.
#include "palconv/scratch.h"
#include "palette/disk_translator.h"
#include "palette/vga_colours.h"

#include <gtest/gtest.h>

namespace {

using palconv_test::read_bytes;
using palconv_test::read_text;
using palconv_test::run_palconv;
using palconv_test::ScratchDir;
using palconv_test::write_bytes;
using palconv_test::write_text;
using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;

// `banks` palettes of 8-bit values as DOS games write them, the 6-bit registers shifted up:
// byte i of bank k is ((i + 7k) % 64) << 2, so each bank differs and none is above 252.
Bytes game_lump(int banks) {
    Bytes lump;
    for (int k = 0; k < banks; ++k) {
        for (int i = 0; i < 768; ++i) {
            lump.push_back(static_cast<uint8_t>(((i + 7 * k) % 64) << 2));
        }
    }
    return lump;
}

// The same in 6 bits: byte i of bank k is (i + 7k) % 64.
Bytes six_bit_lump(int banks) {
    Bytes lump;
    for (int k = 0; k < banks; ++k) {
        for (int i = 0; i < 768; ++i) {
            lump.push_back(static_cast<uint8_t>((i + 7 * k) % 64));
        }
    }
    return lump;
}

Bytes bank_of(const Bytes &file, int bank) {
    return Bytes(file.begin() + 768 * bank, file.begin() + 768 * (bank + 1));
}

TEST(Banks, PalconvReadsTheBankAskedForAndSaysAFileHoldsSeveral) {
    ScratchDir dir;
    write_bytes(dir / "lump.pal", game_lump(14)); // 10,752 bytes, as a game's lump
    write_bytes(dir / "six.dat", six_bit_lump(3));
    // Bank 5 of the 8-bit lump: its bytes as they are, red 35 << 2 = 140 first.
    auto run = run_palconv(dir.path(), {"--from-bank", "5", "lump.pal", "five.hex"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_text(dir / "five.hex").substr(0, 14), "8c9094\n989ca0\n");
    EXPECT_EQ(run.err, "palconv: lump.pal holds 14 palettes; this is bank 5\n");
    // Without --from-bank, bank 0, and the note says how to take another.
    run = run_palconv(dir.path(), {"lump.pal", "first.hex"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_text(dir / "first.hex").substr(0, 7), "000408\n");
    EXPECT_EQ(
        run.err,
        "palconv: lump.pal holds 14 palettes; this is bank 0 (--from-bank K reads another)\n");
    // A 6-bit file of banks with no extension palconv knows, to a raw 6-bit palette: bank 2's
    // bytes as they are.
    run = run_palconv(dir.path(), {"--from-bank", "2", "six.dat", "two.vga"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_bytes(dir / "two.vga"), bank_of(six_bit_lump(3), 2));
}

TEST(Banks, ABankNotThereIsRefusedWith2AndWritesNothing) {
    struct Case {
        Names arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--from-bank", "3", "six.pal", "out.gpl"},
         "palconv: six.pal holds 3 palettes (banks 0..2); there is no bank 3\n"},
        {{"--from-bank", "1", "one.pal", "out.gpl"},
         "palconv: one.pal holds 1 palette (bank 0); there is no bank 1\n"},
        {{"--from-bank", "1", "mine.gpl", "out.gpl"},
         "palconv: mine.gpl: a GIMP palette holds one palette; banks are in raw files of 768 "
         "bytes each\n"},
        {{"--from-bank", "256", "six.pal", "out.gpl"},
         "--from-bank: Value 256 not in range 0 to 255\nRun with --help for more information.\n"},
        {{"--into-bank", "3", "mine.gpl", "six.pal"},
         "palconv: six.pal holds 3 palettes (banks 0..2); there is no bank 3\n"},
        {{"--into-bank", "0", "mine.gpl", "text.pal"},
         "palconv: text.pal: not a raw file of palettes (39 bytes; banks are 768 bytes each), so "
         "it has no bank 0\n"},
        {{"--into-bank", "0", "--to", "gpl", "mine.gpl", "six.pal"},
         "palconv: --into-bank writes into a raw file of palettes; --to gpl is none\n"},
        {{"--into-bank", "0", "mine.gpl", "-"},
         "palconv: --into-bank writes into an existing file; it cannot be standard output\n"},
        // Without --into-bank a file of banks is not replaced by one palette.
        {{"mine.gpl", "six.pal"},
         "palconv: six.pal holds 3 palettes; name the one to write with --into-bank K (or "
         "remove six.pal to replace it with one palette)\n"},
    };
    for (const Case &c : cases) {
        ScratchDir dir;
        write_bytes(dir / "six.pal", six_bit_lump(3));
        write_bytes(dir / "one.pal", six_bit_lump(1));
        write_text(dir / "mine.gpl", "GIMP Palette\n1 2 3\n");
        write_text(dir / "text.pal", "JASC-PAL\r\n0100\r\n2\r\n0 0 0\r\n1 2 3\r\n\r\n\r\n\r\n");
        const auto run = run_palconv(dir.path(), c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments[0] << " " << c.arguments[1];
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(dir.names(), (Names{"mine.gpl", "one.pal", "six.pal", "text.pal"}));
        EXPECT_EQ(read_bytes(dir / "six.pal"), six_bit_lump(3)) << "left as it was";
    }
    ScratchDir dir;
    write_text(dir / "mine.gpl", "GIMP Palette\n1 2 3\n");
    const auto run = run_palconv(dir.path(), {"--into-bank", "0", "mine.gpl", "none.pal"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "palconv: none.pal: --into-bank writes into an existing raw file of "
                       "palettes; there is none\n");
    EXPECT_EQ(dir.names(), Names{"mine.gpl"});
}

TEST(Banks, IntoBankWritesTheColoursInPlaceAndKeepsEveryOtherByte) {
    ScratchDir dir;
    // Three colours of 8-bit values a 6-bit register cannot hold.
    write_text(dir / "mine.gpl", "GIMP Palette\n250 1 130\n7 7 7\n255 255 255\n");
    write_bytes(dir / "lump.pal", game_lump(3));
    write_bytes(dir / "six.pal", six_bit_lump(3));
    write_bytes(dir / "regs.vga", Bytes{63, 0, 32, 3, 4, 1});

    // An 8-bit file takes the colours' own 8-bit values, at --at 10.
    auto run = run_palconv(dir.path(), {"--into-bank", "1", "--at", "10", "mine.gpl", "lump.pal"});
    ASSERT_EQ(run.status, 0) << run.err;
    Bytes want = game_lump(3);
    const Bytes colours = {250, 1, 130, 7, 7, 7, 255, 255, 255};
    std::copy(colours.begin(), colours.end(), want.begin() + 768 + 30);
    EXPECT_EQ(read_bytes(dir / "lump.pal"), want);

    // A 6-bit file takes them rounded: 250 -> 62, 1 -> 0, 130 -> 32, 7 -> 2, 255 -> 63.
    run = run_palconv(dir.path(), {"--into-bank", "2", "mine.gpl", "six.pal"});
    ASSERT_EQ(run.status, 0) << run.err;
    Bytes six = six_bit_lump(3);
    const Bytes rounded = {62, 0, 32, 2, 2, 2, 63, 63, 63};
    std::copy(rounded.begin(), rounded.end(), six.begin() + 2 * 768);
    EXPECT_EQ(read_bytes(dir / "six.pal"), six);

    // 6-bit registers into an 8-bit file: a byte that still rounds to its register stays, another
    // is widened. Bank 0's entry 0 holds 0 4 8 (0, 1, 2), entry 1 12 16 20 (3, 4, 5); the
    // registers are 63 0 32 and 3 4 1.
    run = run_palconv(dir.path(), {"--into-bank", "0", "regs.vga", "lump.pal"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes widened = {255, 0, 130, 12, 16, 4};
    std::copy(widened.begin(), widened.end(), want.begin());
    EXPECT_EQ(read_bytes(dir / "lump.pal"), want);

    // --fill fills the rest of that bank, and only that bank.
    run = run_palconv(dir.path(), {"--into-bank", "1", "--fill", "black", "mine.gpl", "lump.pal"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::fill(want.begin() + 768, want.begin() + 2 * 768, 0);
    std::copy(colours.begin(), colours.end(), want.begin() + 768);
    EXPECT_EQ(read_bytes(dir / "lump.pal"), want);
}

TEST(EightBitFiles, PalconvWritesANewPalRawAndOneOverAFileAsThatFileIs) {
    ScratchDir dir;
    write_text(dir / "mine.gpl", "GIMP Palette\n250 1 130\n");
    write_bytes(dir / "game.pal", game_lump(1));
    write_text(dir / "text.pal", "JASC-PAL\r\n0100\r\n1\r\n9 9 9\r\n");
    struct Case {
        Names arguments;
        const char *out;
        Bytes first; // the bytes OUT begins with
        std::size_t size;
    };
    const Case cases[] = {
        // A new .pal: raw, 6-bit, 768 bytes.
        {{"mine.gpl", "new.pal"}, "new.pal", {62, 0, 32, 0, 0, 0}, 768},
        // Over an 8-bit raw file: 8-bit, the list's own values.
        {{"mine.gpl", "game.pal"}, "game.pal", {250, 1, 130, 0, 0, 0}, 768},
        // Over JASC-PAL text, or as --to says: JASC-PAL.
        {{"mine.gpl", "text.pal"}, "text.pal", Bytes{'J', 'A', 'S', 'C'}, 0},
        {{"--to", "jasc", "mine.gpl", "asked.pal"}, "asked.pal", Bytes{'J', 'A', 'S', 'C'}, 0},
    };
    for (const Case &c : cases) {
        const auto run = run_palconv(dir.path(), c.arguments);
        ASSERT_EQ(run.status, 0) << c.out << run.err;
        const Bytes written = read_bytes(dir / c.out);
        EXPECT_EQ(Bytes(written.begin(), written.begin() + static_cast<long>(c.first.size())),
                  c.first)
            << c.out;
        if (c.size != 0) {
            EXPECT_EQ(written.size(), c.size) << c.out;
        }
    }
}

Bytes registers_of(palconv::DiskTranslator &translator, const std::string &name,
                   const Bytes &file) {
    Bytes bytes = file;
    EXPECT_TRUE(translator.decode(name, bytes)) << name;
    return bytes;
}

TEST(EightBitFiles, TheEditorsSaveOverAnEightBitFileStaysEightBit) {
    const Bytes game = game_lump(1);
    palconv::DiskTranslator translator;
    // Load: each 8-bit byte rounded to 6 bits (v << 2 rounds to v, but 252 to 62).
    Bytes regs = registers_of(translator, "GAME.PAL", game);
    ASSERT_EQ(regs.size(), 768u);
    EXPECT_EQ(Bytes(regs.begin(), regs.begin() + 6), (Bytes{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(regs[63], 62) << "252";
    // Saved over unchanged: byte for byte.
    Bytes saved = regs;
    ASSERT_TRUE(translator.encode("GAME.PAL", saved, [&] { return game; }));
    EXPECT_EQ(saved, game);
    // One component changed: that byte alone, widened as the DAC drives it (40 -> 162).
    regs[4] = 40;
    saved = regs;
    ASSERT_TRUE(translator.encode("GAME.PAL", saved, [&] { return game; }));
    Bytes want = game;
    want[4] = 162;
    EXPECT_EQ(saved, want);
    // A new .pal, and one over a 6-bit file, are the registers' own bytes.
    saved = regs;
    ASSERT_TRUE(translator.encode("NEW.PAL", saved, [] { return Bytes(); }));
    EXPECT_EQ(saved, regs);
}

TEST(EightBitFiles, TheEditorKeepsEveryBankButTheOneItSaves) {
    for (const Bytes &lump : {game_lump(14), six_bit_lump(14)}) {
        const bool eight = lump[63] > 63;
        palconv::DiskTranslator translator;
        // Load takes bank 0: rounded from 8 bits, or the file as it is (the program reads its
        // first 768 bytes).
        Bytes regs = registers_of(translator, "lump.pal", lump);
        EXPECT_EQ(regs.size(), eight ? 768u : lump.size());
        regs.resize(768);
        EXPECT_EQ(Bytes(regs.begin(), regs.begin() + 4), (Bytes{0, 1, 2, 3}));
        regs[0] = 63;
        Bytes saved = regs;
        ASSERT_TRUE(translator.encode("lump.pal", saved, [&] { return lump; }));
        Bytes want = lump;
        want[0] = eight ? 255 : 63;
        EXPECT_EQ(saved, want) << (eight ? "8-bit" : "6-bit");
    }
}

} // namespace
