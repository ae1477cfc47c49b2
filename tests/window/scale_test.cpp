// Tests of the frame scaled to the picture's size: whole-number scales exact, the smoothed last
// step of the 4:3 picture, and only the rows showing what changed written.
#include "host/frame/scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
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
        EXPECT_EQ(frame::scale_changed(view(screen), map, frame::whole_screen(), out),
                  (std::vector<frame::Area>{{0, 0, 320 * k, 200 * k}}));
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
    frame::scale_changed(view(screen), map, frame::whole_screen(), out);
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

// An output pixel shows a change when either screen pixel it is sampled from changed.
bool shows(const frame::ScaleMap &map, const frame::Changed &changed, int x, int y) {
    const frame::RowBlend &r = map.rows[static_cast<std::size_t>(y)];
    const int column = map.columns[static_cast<std::size_t>(x)];
    const auto in = [&](int row) {
        const frame::Span s = changed[static_cast<std::size_t>(row)];
        return column >= s.x && column < s.x + s.count;
    };
    return in(r.first) || (r.weight != 0 && in(r.second));
}

// Changes two rows apart, one far below them at the right edge, and one in a column that a
// picture half as wide does not sample.
TEST(Scale, WritesOnlyTheAreasShowingWhatChanged) {
    struct Case {
        int width, height;
    };
    const Case cases[] = {{640, 400}, {640, 480}, {960, 720}, {300, 187}, {160, 100}};
    const Screen screen = numbered();
    frame::Changed changed{};
    changed[50] = {100, 10};
    changed[52] = {10, 3};
    changed[150] = {300, 20};
    changed[199] = {0, 1}; // column 0 alone: not sampled when the picture is half as wide
    constexpr uint32_t kUntouched = 0x12345678u;
    for (const Case &c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        const frame::ScaleMap map = frame::scale_map(c.width, c.height);
        std::vector<uint32_t> full(static_cast<std::size_t>(c.width * c.height));
        frame::scale_changed(view(screen), map, frame::whole_screen(), full);
        std::vector<uint32_t> out(full.size(), kUntouched);
        const std::vector<frame::Area> areas =
            frame::scale_changed(view(screen), map, changed, out);
        ASSERT_GE(areas.size(), 2u) << size;
        const auto inside = [&](int x, int y) {
            return std::any_of(areas.begin(), areas.end(), [&](const frame::Area &a) {
                return x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
            });
        };
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * c.width + x);
                ASSERT_TRUE(!shows(map, changed, x, y) || inside(x, y))
                    << size << ": " << x << "," << y << " shows a change outside every area";
                ASSERT_EQ(out[i], inside(x, y) ? full[i] : kUntouched)
                    << size << " at " << x << "," << y;
            }
        }
        // Each area is as small as what it shows: a change in its first and last row and in
        // its first and last column.
        for (const frame::Area &a : areas) {
            bool top = false, bottom = false, left = false, right = false;
            for (int x = a.x; x < a.x + a.w; ++x) {
                top = top || shows(map, changed, x, a.y);
                bottom = bottom || shows(map, changed, x, a.y + a.h - 1);
            }
            for (int y = a.y; y < a.y + a.h; ++y) {
                left = left || shows(map, changed, a.x, y);
                right = right || shows(map, changed, a.x + a.w - 1, y);
            }
            EXPECT_TRUE(top && bottom && left && right)
                << size << ": area " << a.x << "," << a.y << " " << a.w << "x" << a.h;
        }
        EXPECT_TRUE(frame::scale_changed(view(screen), map, {}, out).empty()) << size;
    }
}

TEST(Scale, ShrunkPicturesSampleEveryOutputPixelFromTheScreen) {
    const Screen screen = numbered();
    const frame::ScaleMap map = frame::scale_map(160, 100);
    std::vector<uint32_t> out(static_cast<std::size_t>(map.width * map.height));
    frame::scale_changed(view(screen), map, frame::whole_screen(), out);
    // Column x shows screen column 2x + 1 (the middle of the pair); rows blend pairs halfway.
    EXPECT_EQ(map.columns[0], 1);
    EXPECT_EQ(map.columns[159], 319);
    EXPECT_EQ(map.rows[10], (frame::RowBlend{20, 21, 128}));
}

} // namespace
