// Tests of the frame scaled to the picture's size: whole-number scales exact, the smoothed last
// step of the 4:3 picture, and only the rows showing what changed written.
#include "host/frame/scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Screen = std::vector<uint32_t>;

// Each screen pixel a colour of its own, so every copied pixel tells where it came from.
Screen numbered() {
    Screen s(pc::kDisplayBytes);
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = 0xFF000000u | static_cast<uint32_t>(i);
    }
    return s;
}

std::span<const uint32_t, pc::kDisplayBytes> view(const Screen &s) {
    return std::span<const uint32_t, pc::kDisplayBytes>(s.data(), pc::kDisplayBytes);
}

uint32_t at(const Screen &s, int x, int y) {
    return s[static_cast<std::size_t>(y) * pc::kScreenWidth + static_cast<std::size_t>(x)];
}

TEST(Scale, WholeNumberScalesRepeatEveryPixelExactly) {
    const Screen screen = numbered();
    for (const int k : {1, 2, 3, 4, 5, 6, 7}) {
        const frame::ScaleMap map = frame::scale_map(320 * k, 200 * k);
        std::vector<uint32_t> out(static_cast<std::size_t>(map.width * map.height));
        EXPECT_EQ(frame::scale_rows(view(screen), map, {0, 200}, out), (frame::Rows{0, 200 * k}));
        for (int y = 0; y < map.height; ++y) {
            for (int x = 0; x < map.width; ++x) {
                ASSERT_EQ(out[static_cast<std::size_t>(y * map.width + x)],
                          at(screen, x / k, y / k))
                    << "scale " << k << " at " << x << "," << y;
            }
        }
    }
}

TEST(Scale, FourByThreeBlendsOnlyAtTheEdgesBetweenRows) {
    // 240 rows from 200: rows scaled by 2 to 400, then shrunk by 5/6 with a linear blend.
    const frame::ScaleMap map = frame::scale_map(320, 240);
    int blended = 0;
    for (std::size_t y = 0; y < map.rows.size(); ++y) {
        const frame::RowBlend &r = map.rows[y];
        ASSERT_LE(r.weight, 256u);
        if (r.weight == 0) {
            EXPECT_EQ(r.first, r.second);
        } else {
            EXPECT_EQ(r.second, r.first + 1) << "row " << y;
            ++blended;
        }
        if (y > 0) {
            EXPECT_GE(r.first, map.rows[y - 1].first) << "rows in order";
        }
    }
    // Output row y's middle is at 5/3 y + 1/3 in the doubled rows: a blend only when that
    // falls between two doubled rows of different screen rows.
    EXPECT_EQ(map.rows[0], (frame::RowBlend{0, 0, 0}));
    EXPECT_EQ(map.rows[1], (frame::RowBlend{1, 1, 0}));   // 2: the first copy of row 1
    EXPECT_EQ(map.rows[2], (frame::RowBlend{1, 2, 171})); // 3 2/3: mostly row 2
    EXPECT_EQ(map.rows[239].first, 199);
    EXPECT_EQ(map.rows[239].weight, 0u);
    EXPECT_GT(blended, 0);
    EXPECT_LT(blended, 240);
}

TEST(Scale, BlendsEachChannelAndKeepsSolidColoursExact) {
    Screen screen(pc::kDisplayBytes, 0xFF204060u);
    for (int x = 0; x < pc::kScreenWidth; ++x) {
        screen[static_cast<std::size_t>(pc::kScreenWidth + x)] = 0xFFE0C0A0u; // row 1
    }
    const frame::ScaleMap map = frame::scale_map(640, 480);
    std::vector<uint32_t> out(static_cast<std::size_t>(map.width * map.height));
    frame::scale_rows(view(screen), map, {0, 200}, out);
    for (int y = 0; y < map.height; ++y) {
        const frame::RowBlend &r = map.rows[static_cast<std::size_t>(y)];
        const uint32_t a = r.first == 1 ? 0xFFE0C0A0u : 0xFF204060u;
        const uint32_t b = r.second == 1 ? 0xFFE0C0A0u : 0xFF204060u;
        const uint32_t v = out[static_cast<std::size_t>(y * map.width + 5)];
        for (const int shift : {0, 8, 16, 24}) {
            const uint32_t ca = a >> shift & 0xFF, cb = b >> shift & 0xFF;
            const uint32_t want = (ca * (256 - r.weight) + cb * r.weight + 128) >> 8;
            ASSERT_EQ(v >> shift & 0xFF, want) << "row " << y << " shift " << shift;
        }
        if (a == b) {
            ASSERT_EQ(v, a) << "row " << y;
        }
    }
}

TEST(Scale, WritesOnlyTheRowsShowingWhatChanged) {
    struct Case {
        int width, height;
    };
    const Case cases[] = {{640, 400}, {640, 480}, {960, 720}, {300, 187}};
    const Screen screen = numbered();
    constexpr uint32_t kUntouched = 0x12345678u;
    for (const Case &c : cases) {
        const frame::ScaleMap map = frame::scale_map(c.width, c.height);
        std::vector<uint32_t> full(static_cast<std::size_t>(c.width * c.height));
        frame::scale_rows(view(screen), map, {0, 200}, full);
        std::vector<uint32_t> out(full.size(), kUntouched);
        const frame::Rows written = frame::scale_rows(view(screen), map, {50, 3}, out);
        ASSERT_FALSE(written.empty());
        for (int y = 0; y < c.height; ++y) {
            const frame::RowBlend &r = map.rows[static_cast<std::size_t>(y)];
            const bool shows = r.second >= 50 && r.first <= 52;
            const bool inside = y >= written.first && y < written.first + written.count;
            EXPECT_EQ(shows, inside) << c.width << "x" << c.height << " row " << y;
            for (int x = 0; x < c.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * c.width + x);
                ASSERT_EQ(out[i], inside ? full[i] : kUntouched)
                    << c.width << "x" << c.height << " at " << x << "," << y;
            }
        }
        EXPECT_TRUE(frame::scale_rows(view(screen), map, {}, out).empty());
    }
}

TEST(Scale, ShrunkPicturesSampleEveryOutputPixelFromTheScreen) {
    const Screen screen = numbered();
    const frame::ScaleMap map = frame::scale_map(160, 100);
    std::vector<uint32_t> out(static_cast<std::size_t>(map.width * map.height));
    frame::scale_rows(view(screen), map, {0, 200}, out);
    // Column x shows screen column 2x + 1 (the middle of the pair); rows blend pairs halfway.
    EXPECT_EQ(map.columns[0], 1);
    EXPECT_EQ(map.columns[159], 319);
    EXPECT_EQ(map.rows[10], (frame::RowBlend{20, 21, 128}));
}

} // namespace
