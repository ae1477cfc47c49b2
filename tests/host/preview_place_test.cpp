// Tests of how large a preview window opens and where it goes beside the editor's window.
#include "host/preview/placement.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using preview::Box;

TEST(PreviewPlacement, OpensAtAWholeScaleWithinNineTenthsOfTheDesktopOrSmallerInProportion) {
    struct Case {
        int width, height, scale;
        bool aspect;
        int w, h;
        bool whole;
    };
    // A desktop of 1024x768: nine tenths is 921x691.
    const Case cases[] = {
        {320, 200, 2, true, 640, 480, true},    // a mode-13h screen is shown 4:3
        {320, 200, 2, false, 640, 400, true},   // unless square pixels are asked for
        {16, 8, 3, true, 48, 24, true},         // any other picture has square pixels
        {16, 8, 0, true, 912, 456, true},       // 57 = 921 / 16
        {320, 200, 0, true, 640, 480, true},    // 2 = 691 / 240
        {2000, 1500, 0, true, 921, 690, false}, // larger than the desktop: 0.4605 of it
        {4000, 100, 2, true, 8000, 200, false}, // a scale asked for is kept, not whole-fitted
    };
    for (const Case &c : cases) {
        const preview::Opening opening = preview::opening_size(
            preview::shown_size(c.width, c.height, c.aspect), c.scale, 1024, 768);
        EXPECT_EQ(opening.w, c.w) << c.width << 'x' << c.height << " at " << c.scale;
        EXPECT_EQ(opening.h, c.h) << c.width << 'x' << c.height << " at " << c.scale;
        EXPECT_EQ(opening.whole, c.whole) << c.width << 'x' << c.height << " at " << c.scale;
    }
}

TEST(PreviewPlacement, BesideTheEditorOrUnderItWhicheverShowsThePictureLargerNeverOverIt) {
    struct Case {
        const char *what;
        Box editor, outer; // outer boxes now
        int inner_w, inner_h;
        preview::ShownSize shown;
        std::array<int, 2> editor_at;
        std::array<int, 4> preview; // outer top left, inner size
        bool whole;
    };
    const Box desktop{0, 0, 1024, 768};
    const Case cases[] = {
        // Scale 2 chosen for the desktop alone; beside a 640x480 editor only 1 fits: the pair,
        // 640 + 16 + 320 wide, centred, tops level.
        {"beside",
         {192, 144, 640, 480},
         {0, 0, 640, 480},
         640,
         480,
         {320, 240},
         {24, 144},
         {680, 144, 320, 240},
         true},
        // A wide editor: under it there is room for scale 1, beside it none; the pair 400 + 16 +
        // 240 high, centred down the desktop.
        {"under",
         {12, 184, 1000, 400},
         {0, 0, 640, 480},
         640,
         480,
         {320, 240},
         {12, 56},
         {352, 472, 320, 240},
         true},
        // A tall picture beside an editor that leaves it 368 columns: in proportion.
        {"smaller",
         {192, 144, 640, 480},
         {0, 0, 480, 640},
         480,
         640,
         {480, 640},
         {0, 144},
         {656, 144, 368, 490},
         false},
        // Frames of 10 a side and 30 over the top: counted in, the scale 1 fitting beside.
        {"framed",
         {190, 120, 660, 520},
         {0, 0, 340, 280},
         320,
         240,
         {320, 240},
         {4, 120},
         {680, 120, 320, 240},
         true},
    };
    for (const Case &c : cases) {
        const preview::Placement placed =
            preview::place_beside(desktop, c.editor, c.outer, c.inner_w, c.inner_h, c.shown);
        EXPECT_TRUE(placed.room) << c.what;
        EXPECT_EQ((std::array{placed.editor_x, placed.editor_y}), c.editor_at) << c.what;
        EXPECT_EQ((std::array{placed.x, placed.y, placed.w, placed.h}), c.preview) << c.what;
        EXPECT_EQ(placed.whole, c.whole) << c.what;
        // Never over the editor: left of it or above it, their outer boxes apart.
        const Box editor{placed.editor_x, placed.editor_y, c.editor.w, c.editor.h};
        const Box outer{placed.x, placed.y, placed.w + c.outer.w - c.inner_w,
                        placed.h + c.outer.h - c.inner_h};
        EXPECT_TRUE(outer.x >= editor.x + editor.w || outer.y >= editor.y + editor.h) << c.what;
    }
}

TEST(PreviewPlacement, AnEditorLargerThanTheDesktopSendsThePreviewToItsRightEdge) {
    const preview::Placement placed = preview::place_beside(
        {0, 20, 1024, 748}, {0, 0, 1100, 900}, {500, 500, 340, 280}, 320, 240, {320, 240});
    EXPECT_FALSE(placed.room);
    EXPECT_EQ((std::array{placed.x, placed.y, placed.w, placed.h}),
              (std::array{684, 20, 320, 240}));
}

} // namespace
