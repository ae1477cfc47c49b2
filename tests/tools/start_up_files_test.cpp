// tests/tools/start_up_files_test.cpp — the three start-up files as the build leaves them: the
// font holds the glyph sheet and survives the program's own writer, the button picture fits the
// program's buffer, and the menu file keeps within what the menu reader takes.
#include "gfx/font.h"
#include "gfx/image.h"
#include "tools/font_table.h"
#include "tools/glyph_sheet.h"
#include "tools/picture_source.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The build passes both roots in as macros: the committed sources are read from one tree and the
// files made from them from the other.
const fs::path kSources = fs::path(HUE13_SOURCE_DIR) / "data";
const fs::path kBuilt = fs::path(HUE13_BINARY_DIR) / "data";

// A file that cannot be opened gives an empty vector, not an error, so callers check the size or
// compare with known content.
Bytes file_bytes(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An ASSERT macro returns without a value and cannot stand in a function that returns one. A fault
// is therefore recorded as a failure, and the caller carries on with the sheet as it is.
tools::GlyphSheet committed_sheet() {
    tools::GlyphSheet sheet;
    const std::string fault = tools::read_glyph_sheet(kSources / "font6x6.txt", sheet).why;
    EXPECT_EQ(fault, "");
    return sheet;
}

// The font lives in globals of the program, so it is unloaded after each test to keep one test's
// font out of the next. The scratch path is a reference into the temporary folder object, which
// must stay declared before it because members are initialised in that order.
class StartUpFiles : public ::testing::Test {
  protected:
    void TearDown() override { unload_font(); }
    test::TempFolder temp_{"tools"};
    const fs::path &scratch_ = temp_.path();
};

TEST_F(StartUpFiles, FontFileHoldsEveryGlyphOfTheSheet) {
    const tools::GlyphSheet sheet = committed_sheet();
    ASSERT_EQ(load_font((kBuilt / "6x6.blf").c_str()), 1);
    ASSERT_EQ(xfontsize, 6);
    ASSERT_EQ(yfontsize, 6);
    for (int code = 0; code < 256; ++code) {
        const uint8_t *glyph = font[code];
        ASSERT_EQ(glyph[0], 6) << code;
        ASSERT_EQ(glyph[1], 6) << code;
        // Two size bytes come before the pixels: 6 * 6 = 36 of them, at offsets 2 to 37, so the
        // range ends at 38.
        const Bytes loaded(glyph + 2, glyph + 38);
        EXPECT_EQ(loaded, sheet.glyphs[static_cast<std::size_t>(code)]) << "code " << code;
    }
}

TEST_F(StartUpFiles, FontWriterReproducesTheFontFile) {
    const Bytes built = file_bytes(kBuilt / "6x6.blf");
    ASSERT_EQ(built.size(), 1155u);
    EXPECT_EQ(built[0], 6);
    EXPECT_EQ(built[1], 6);
    EXPECT_EQ(built.back(), 0);

    ASSERT_EQ(load_font((kBuilt / "6x6.blf").c_str()), 1);
    save_font((scratch_ / "loaded.blf").c_str());
    // Loading and saving again must give the same file byte for byte, so neither direction may
    // lose or reorder anything.
    EXPECT_EQ(file_bytes(scratch_ / "loaded.blf"), built);

    // The sheet put straight into the table, as mkfont does, gives the same file.
    ASSERT_EQ(tools::install_font(committed_sheet()).why, "");
    save_font((scratch_ / "installed.blf").c_str());
    EXPECT_EQ(file_bytes(scratch_ / "installed.blf"), built);
}

TEST_F(StartUpFiles, FontTableRefusesSizesTheProgramCannotLoad) {
    tools::GlyphSheet sheet;
    // Only the width is out of range, by one, so the refusal can come from nothing else.
    sheet.width = max_xfontsize + 1;
    sheet.height = 6;
    EXPECT_NE(tools::install_font(sheet).why, "");
    // No font was loaded before this, so a null table shows that the refused sheet left nothing
    // behind.
    EXPECT_EQ(font, nullptr);
}

// Every code draws something but the blanks, text keeps clear of the spacing column and row,
// and box-drawing glyphs reach each edge only where a line of a neighbour meets them.
TEST_F(StartUpFiles, FontKeepsItsSpacingAndJoins) {
    const tools::GlyphSheet sheet = committed_sheet();
    const std::set<int> blanks = {0, 32, 255};
    for (int code = 0; code < 256; ++code) {
        const auto &glyph = sheet.glyphs[static_cast<std::size_t>(code)];
        const bool blank = std::all_of(glyph.begin(), glyph.end(), [](uint8_t p) { return !p; });
        // Checks both directions: a listed blank must be empty, and a code that is not listed must
        // draw at least one pixel.
        EXPECT_EQ(blank, blanks.count(code) == 1) << "code " << code;
    }
    for (int code = 33; code <= 126; ++code) {
        for (int n = 0; n < 6; ++n) {
            EXPECT_FALSE(sheet.pixel(code, 5, n)) << "code " << code << " column 5, row " << n;
            EXPECT_FALSE(sheet.pixel(code, n, 5)) << "code " << code << " row 5, column " << n;
        }
    }
    // The pixels at which a glyph may touch an edge: none, 2 for a single line, or 1 and 3 for a
    // double one. Neighbouring glyphs meet only if they use the same places.
    const std::set<std::vector<int>> joins = {{}, {2}, {1, 3}};
    for (int code = 179; code <= 218; ++code) {
        std::array<std::vector<int>, 4> edges; // left, right, top, bottom
        for (int n = 0; n < 6; ++n) {
            const std::array<bool, 4> set = {sheet.pixel(code, 0, n), sheet.pixel(code, 5, n),
                                             sheet.pixel(code, n, 0), sheet.pixel(code, n, 5)};
            for (std::size_t e = 0; e < 4; ++e) {
                if (set[e]) {
                    edges[e].push_back(n);
                }
            }
        }
        int arms = 0;
        for (const auto &edge : edges) {
            EXPECT_EQ(joins.count(edge), 1u) << "code " << code;
            arms += edge.empty() ? 0 : 1;
        }
        // A single line straight down column 2 touches the top at {2} and the bottom at {2}, which
        // makes two arms. A corner also has two, a tee three and a cross four; one arm alone would
        // be a line that stops short.
        EXPECT_GE(arms, 2) << "code " << code;
    }
}

TEST_F(StartUpFiles, ButtonPictureFitsTheProgramsBuffer) {
    tools::PictureSource source;
    ASSERT_EQ(tools::read_picture(kSources / "button.txt", source).why, "");
    const Bytes block = source.block();
    // The block counts its two size bytes as well. At 10 wide, 7 rows take 2 + 70 = 72 bytes and
    // fit, while 8 rows would take 82.
    EXPECT_LE(block.size(), 74u);
    // The three buttons stand 10 pixels apart.
    EXPECT_LE(source.width, 10);

    const Bytes built = file_bytes(kBuilt / "BUTTON.PIC");
    EXPECT_EQ(built, block);
    std::set<uint8_t> legend;
    for (const auto &[character, index] : source.legend) {
        legend.insert(index);
    }
    // Starts at 2 to pass over the width and height, which are not palette indices; the message
    // subtracts them again to name the pixel.
    for (std::size_t n = 2; n < built.size(); ++n) {
        EXPECT_EQ(legend.count(built[n]), 1u) << "pixel " << n - 2;
    }

    std::array<uint8_t, 74> buttonpic{};
    loadpic(buttonpic.data(), 74, (kBuilt / "BUTTON.PIC").c_str());
    // Only the block's own length is compared, since a smaller picture does not fill the buffer.
    EXPECT_TRUE(std::equal(block.begin(), block.end(), buttonpic.begin()));
}

TEST_F(StartUpFiles, MenuFileKeepsWithinTheMenuReadersLimits) {
    const Bytes bytes = file_bytes(kSources / "MORWA.MNU");
    EXPECT_EQ(file_bytes(kBuilt / "MORWA.MNU"), bytes);
    // An assertion, because asking an empty vector for its last byte is undefined.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\n') << "the last item needs its line end";
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 0) << "Unix line ends";

    std::vector<std::string> lines;
    std::string line;
    for (const uint8_t b : bytes) {
        // A line is stored only when its line end arrives, so the check above for a final line end
        // is what keeps the last item in the list.
        if (b == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(b);
        }
    }
    std::size_t n = 0;
    // Hands out the lines one after another and checks the length of each. Past the end it records
    // a failure and returns an empty text, so the walk goes on without reading outside the vector.
    auto next = [&](std::size_t most) {
        EXPECT_LT(n, lines.size()) << "the file ends early";
        const std::string text = n < lines.size() ? lines[n] : "";
        EXPECT_LE(text.size(), most) << "line " << n + 1 << ": " << text;
        ++n;
        return text;
    };
    // Reads a line as a number of one to three digits. The empty case is turned into 0 because
    // std::stoi throws on an empty string.
    auto count = [&](int most) {
        const std::string text = next(3);
        EXPECT_FALSE(text.empty()) << "line " << n;
        EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << "line " << n;
        const int value = text.empty() ? 0 : std::stoi(text);
        EXPECT_LE(value, most) << "line " << n;
        return value;
    };

    // A multiset, so that a command listed twice counts 2 and fails the check for exactly one.
    std::multiset<std::string> items;
    const int menus = count(3);
    EXPECT_GE(menus, 1);
    for (int m = 0; m < menus; ++m) {
        const std::string title = next(18);
        EXPECT_FALSE(title.empty()) << "menu " << m;
        const int length = count(19);
        for (int j = 0; j < length; ++j) {
            items.insert(next(18));
        }
    }
    // The walk must use up the file exactly. One menu of two items takes 5 lines: the menu count,
    // the title, the item count and the two items.
    EXPECT_EQ(n, lines.size()) << "lines after the last menu";
    for (const char *command : {"Load", "Save as...", "Exit", "Dither"}) {
        EXPECT_EQ(items.count(command), 1u) << command;
    }
}

} // namespace
