// tests/palconv/quantise_keeps_test.cpp — what `palconv quantise` keeps: --fill none writes the
// picture's N colours alone, and a --base list keeps its names, its lines and its 8-bit values
// wherever the result holds the base's colours.
#include "palconv/scratch.h"
#include "png/png_rgba.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using palconv_test::read_bytes;
using palconv_test::read_text;
using palconv_test::run_palconv;
using palconv_test::ScratchDir;
using palconv_test::write_bytes;
using palconv_test::write_text;

// The ASSERT inside returns from this helper alone, which is why it returns void and why each test
// calls it within ASSERT_NO_FATAL_FAILURE: otherwise a test would run on without its art.png.
void write_picture(const ScratchDir &dir) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(png::encode_rgba(pictures::photo_like(64, 40), bytes).why, "");
    write_bytes(dir / "art.png", bytes);
}

TEST(QuantiseKeeps, FillNoneWritesTheColoursAlone) {
    ScratchDir dir;
    ASSERT_NO_FATAL_FAILURE(write_picture(dir));
    auto run = run_palconv(dir.path(),
                           {"quantise", "--colours", "16", "--fill", "none", "art.png", "few.hex"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string hex = read_text(dir / "few.hex");
    // One line for each colour, the last one ended by a newline too, so counting newlines counts
    // entries.
    EXPECT_EQ(std::count(hex.begin(), hex.end(), '\n'), 16) << hex;
    run = run_palconv(dir.path(),
                      {"quantise", "--colours", "16", "--fill", "none", "art.png", "few.vga"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The .vga form has no header: 16 entries of 3 register bytes make 48.
    EXPECT_EQ(read_bytes(dir / "few.vga").size(), 48u);
    // Without it, all 256 entries: the base's beside the picture's.
    run = run_palconv(dir.path(), {"quantise", "--colours", "16", "art.png", "all.hex"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string all = read_text(dir / "all.hex");
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 256);

    // Entry 3 would leave entries 0 to 2 with nothing to hold, so the pair of options is refused
    // with status 2 instead of shifting the colours.
    run = run_palconv(dir.path(), {"quantise", "--colours", "16", "--at", "3", "--fill", "none",
                                   "art.png", "no.hex"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "palconv: --fill none writes the colours alone, from entry 0; it cannot "
                       "place them at entry 3\n");
    // The refusal has to leave no output file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir / "no.hex"));
}

TEST(QuantiseKeeps, ABaseKeepsItsNamesLinesAndEightBitValues) {
    ScratchDir dir;
    ASSERT_NO_FATAL_FAILURE(write_picture(dir));
    // 8-bit values no 6-bit register holds: 250 reads as 62, which widens to 251.
    write_text(dir / "mine.gpl", "GIMP Palette\nName: Harbour\n# fixed colours\n"
                                 "250   1 130\tSunset\n  7   7   7\tShadow\n");
    // The kept entries 0 and 1 would fill the gap below entry 2 exactly, yet the rule stays plain:
    // any start but 0 is refused.
    const auto run =
        run_palconv(dir.path(), {"quantise", "--keep", "0-1", "--at", "2", "--colours", "8",
                                 "--base", "mine.gpl", "--fill", "none", "art.png", "out.gpl"});
    ASSERT_EQ(run.status, 2) << "--fill none only from entry 0";
    // From entry 0 the span is 0 to 7. Entries 0 and 1 in it are kept, so the picture's own
    // colours get the other six.
    const auto kept =
        run_palconv(dir.path(), {"quantise", "--keep", "0-1", "--colours", "8", "--base",
                                 "mine.gpl", "--fill", "none", "art.png", "out.gpl"});
    ASSERT_EQ(kept.status, 0) << kept.err;
    const std::string gpl = read_text(dir / "out.gpl");
    // Compared as text from the first byte, so the column padding, the tabs and the comment line
    // count as well as the values. A trip through the registers would turn 250 into 251 and fail
    // here.
    EXPECT_TRUE(gpl.starts_with("GIMP Palette\nName: Harbour\n# fixed colours\n"
                                "250   1 130\tSunset\n  7   7   7\tShadow\n"))
        << gpl.substr(0, 200);
    // Three header lines, then eight entries. The two kept ones are among the eight, not added to
    // them.
    EXPECT_EQ(std::count(gpl.begin(), gpl.end(), '\n'), 3 + 8);

    // In another format, the 8-bit values stay too, and the base's name.
    const auto hex = run_palconv(dir.path(), {"quantise", "--keep", "0-1", "--colours", "8",
                                              "--base", "mine.gpl", "art.png", "out.hex"});
    ASSERT_EQ(hex.status, 0) << hex.err;
    // fa0182 is 250, 1, 130 in hexadecimal; a red that had passed through 6 bits would read fb.
    EXPECT_TRUE(read_text(dir / "out.hex").starts_with("fa0182\n070707\n"));
    // With - the palette goes to standard output, where no file name tells the format, so --to
    // names it.
    const auto c = run_palconv(dir.path(), {"quantise", "--keep", "0-1", "--colours", "8", "--base",
                                            "mine.gpl", "--to", "gpl", "art.png", "-"});
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_NE(c.out.find("Name: Harbour\n"), std::string::npos);
}

} // namespace
