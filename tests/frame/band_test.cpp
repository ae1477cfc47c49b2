// Tests of the band under the picture as drawn: the status line's text inside its margins and cut
// where the row ends, glyphs clipped at the row's edges, and the strip's faces, lit switches and
// buttons that fit.
#include "host/frame/band.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frame::kBandBackground;
using frame::kBandText;
using frame::RowPixels;

int count(const RowPixels &row, uint32_t colour) {
    int n = 0;
    for (uint32_t p : row.pixels) {
        n += p == colour ? 1 : 0;
    }
    return n;
}

TEST(BandDrawing, TheStatusLinesTextStandsInItsMarginsAndStopsWhereTheRowDoes) {
    // 40 pixels at scale 2 hold two characters inside the margins of 4: "-I" of "-I-".
    RowPixels row(40, 16);
    frame::draw_status_row(row, "-I-", 2);
    // '-' is row 2, columns 1..3 of its glyph; 'I' has 9 pixels; each is 2x2 here.
    EXPECT_EQ(count(row, kBandText), (3 + 9) * 4);
    EXPECT_EQ(count(row, kBandBackground), 40 * 16 - (3 + 9) * 4);
    EXPECT_EQ(row.at(6, 6), kBandText) << "the dash: 4 + 2 * 1 across, 2 + 2 * 2 down";
    EXPECT_EQ(row.at(11, 7), kBandText);
    EXPECT_EQ(row.at(5, 6), kBandBackground);
    EXPECT_EQ(row.at(12, 7), kBandBackground);
    EXPECT_EQ(row.at(18, 2), kBandText) << "the I's top bar, 12 pixels on";
    EXPECT_EQ(row.at(31, 6), kBandBackground) << "the third character does not fit";
}

TEST(BandDrawing, AGlyphIsClippedAtTheRowsEdges) {
    RowPixels row(4, 4);
    frame::draw_text(row, -3, 1, "\xDB", 1, kBandText); // the full block, 6x6
    EXPECT_EQ(count(row, kBandText), 3 * 3);
    EXPECT_EQ(row.at(2, 3), kBandText);
    EXPECT_EQ(row.at(3, 1), 0u) << "right of the block: as it was";
    EXPECT_EQ(row.at(0, 0), 0u) << "above it";
}

TEST(BandDrawing, TheStripShowsEachButtonThatFitsAndLightsTheSwitchesThatAreOn) {
    RowPixels row(320, 8);
    frame::draw_strip_row(row, 1, true, false);
    EXPECT_EQ(row.at(1, 0), kBandBackground) << "the margin";
    EXPECT_EQ(row.at(2, 0), frame::kButtonFace) << "swap's face";
    EXPECT_EQ(row.at(22, 0), kBandBackground) << "between swap and copy";
    EXPECT_EQ(row.at(284, 0), frame::kButtonLit) << "cycling runs";
    EXPECT_EQ(row.at(306, 0), frame::kButtonFace) << "the picture stays";
    EXPECT_EQ(row.at(314, 0), kBandBackground) << "after the last";
    EXPECT_GT(count(row, kBandText), 0) << "the labels";

    RowPixels narrow(313, 8);
    frame::draw_strip_row(narrow, 1, false, true);
    EXPECT_EQ(narrow.at(284, 0), frame::kButtonFace);
    EXPECT_EQ(narrow.at(306, 0), kBandBackground) << "the arrow does not fit: not drawn";

    RowPixels twice(640, 16);
    frame::draw_strip_row(twice, 2, false, true);
    EXPECT_EQ(twice.at(3, 0), kBandBackground);
    EXPECT_EQ(twice.at(4, 0), frame::kButtonFace);
    EXPECT_EQ(twice.at(612, 15), frame::kButtonLit) << "the arrow, lit: the picture follows";
}

// Which rows of the band a look draws: both at first and when all the window is drawn, else only
// what says something the display does not show.
TEST(ShownBand, DrawsARowAgainOnlyWhenWhatItSaysIsNotWhatTheDisplayShows) {
    const host_input::BandRows rows{{0, 480, 640, 16}, {0, 496, 640, 16}, 2};
    auto places = [&](const frame::ShownBand &band, bool whole) {
        std::vector<int> ys;
        for (const frame::ShownBand::Drawn &row : band.draw(rows, whole)) {
            EXPECT_EQ(row.pixels.width, row.place.w);
            EXPECT_EQ(row.pixels.height, row.place.h);
            ys.push_back(row.place.y);
        }
        return ys;
    };
    frame::ShownBand band;
    band.set_text("entry  17");
    EXPECT_TRUE(band.differs());
    EXPECT_EQ(places(band, false), (std::vector<int>{480, 496})) << "nothing shown yet";
    band.drawn(true);
    EXPECT_FALSE(band.differs());
    EXPECT_EQ(places(band, false), (std::vector<int>{}));
    EXPECT_EQ(places(band, true), (std::vector<int>{480, 496})) << "the window drawn anew";
    band.set_lit(true, false);
    EXPECT_EQ(places(band, false), (std::vector<int>{480})) << "cycling lit: the strip";
    band.drawn(true);
    band.set_text("entry  18");
    EXPECT_EQ(places(band, false), (std::vector<int>{496})) << "the status line";
    band.drawn(false); // the display did not take it
    band.set_text("entry  17");
    EXPECT_EQ(places(band, false), (std::vector<int>{480, 496})) << "not known to be shown";
    EXPECT_EQ(band.draw({}, true).size(), 0u) << "no band: no rows";
    // What a row is drawn with: the text in the status row, the lit strip.
    band.set_text("-");
    const std::vector<frame::ShownBand::Drawn> drawn = band.draw(rows, true);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].pixels.at(284 * 2, 0), frame::kButtonLit);
    EXPECT_EQ(drawn[1].pixels.at(6, 6), kBandText);
    // A long note's first row in the strip's place: drawn again, as text, the buttons gone.
    band.drawn(true);
    band.set_text("-", "-");
    const std::vector<frame::ShownBand::Drawn> note = band.draw(rows, false);
    ASSERT_EQ(note.size(), 1u) << "the strip's row alone";
    EXPECT_EQ(note[0].place.y, 480);
    EXPECT_EQ(note[0].pixels.at(6, 6), kBandText);
    EXPECT_EQ(note[0].pixels.at(284 * 2, 0), frame::kBandBackground) << "no button under it";
    band.drawn(true);
    band.set_text("-");
    EXPECT_EQ(places(band, false), (std::vector<int>{480})) << "the buttons back";
}

} // namespace
