// The preview's window, on SDL's offscreen display: its size and title, which events are its
// own, a close that closes only it, and drawing only when the DAC changed.
#include "host/sdl/preview_window.h"

#include "pc/dac.h"
#include "support/needs.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

namespace {

using sdl_host::PreviewWindow;

// Checks the preview's size, title, placing, drawing and closing on real SDL windows, and the
// sorting of events on bare event structs. SDL's video is started once for the suite, and SetUp
// looks at the outcome in video_ before each fixture test. The tests find the SDL window by the
// preview's id and read position, size and pixels back from SDL, so the figures expected rest on
// the offscreen desktop's size. A window must be open before it is looked up, since its id is 0
// after a close.
class PreviewWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Has to come before SDL_Init, which picks the video driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        video_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        // A failed start leaves nothing to shut down.
        if (video_) {
            SDL_Quit();
        }
    }
    void SetUp() override {
        HUE13_NEED(video_ ? ""
                          : "no offscreen video: " + std::string(SDL_GetError()) +
                                " (Debian package libsdl2-dev)");
    }
    // Gives null when SDL no longer knows the id, as after a close.
    static SDL_Window *window_of(const PreviewWindow &preview) {
        return SDL_GetWindowFromID(preview.window_id());
    }
    // Static because the suite's set-up runs before there is a fixture object.
    static bool video_;
};
bool PreviewWindowTest::video_ = false;

SDL_Event window_event(Uint32 id, SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = id;
    event.window.event = static_cast<Uint8>(what);
    return event;
}

// A plain TEST, as it needs no window: it runs even where SDL has no video.
TEST(PreviewEvents, TheWindowsEventsAndTheMouseOverItOutsideADrag) {
    constexpr Uint32 kMine = 7, kEditor = 3;
    auto of_type = [](Uint32 type, Uint32 id) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, and each kind of event keeps the window's id in its own member, so
        // the id must go where the type says.
        switch (type) {
        case SDL_MOUSEMOTION:
            event.motion.windowID = id;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.button.windowID = id;
            break;
        case SDL_MOUSEWHEEL:
            event.wheel.windowID = id;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.key.windowID = id;
            break;
        case SDL_TEXTINPUT:
            event.text.windowID = id;
            break;
        default:
            break;
        }
        return event;
    };
    struct Case {
        const char *what;
        SDL_Event event;
        // 0 means there is no preview. The last case has 0 in the event too, so equal ids alone
        // must not make it the preview's.
        Uint32 preview;
        // True in the cases of a drag. Motion and the button's release are then not the preview's
        // even with its id, while its window events still are.
        bool relative;
        bool mine;
    };
    const Case cases[] = {
        {"its close", window_event(kMine, SDL_WINDOWEVENT_CLOSE), kMine, false, true},
        {"its close in a drag", window_event(kMine, SDL_WINDOWEVENT_CLOSE), kMine, true, true},
        {"the editor's close", window_event(kEditor, SDL_WINDOWEVENT_CLOSE), kMine, false, false},
        {"its exposure", window_event(kMine, SDL_WINDOWEVENT_EXPOSED), kMine, false, true},
        {"motion over it", of_type(SDL_MOUSEMOTION, kMine), kMine, false, true},
        {"a press on it", of_type(SDL_MOUSEBUTTONDOWN, kMine), kMine, false, true},
        {"the wheel over it", of_type(SDL_MOUSEWHEEL, kMine), kMine, false, true},
        {"motion in a drag", of_type(SDL_MOUSEMOTION, kMine), kMine, true, false},
        {"the release ending a drag", of_type(SDL_MOUSEBUTTONUP, kMine), kMine, true, false},
        {"motion over the editor", of_type(SDL_MOUSEMOTION, kEditor), kMine, false, false},
        {"a key typed with it in front", of_type(SDL_KEYDOWN, kMine), kMine, false, false},
        {"text typed with it in front", of_type(SDL_TEXTINPUT, kMine), kMine, false, false},
        {"quit", of_type(SDL_QUIT, 0), kMine, false, false},
        {"no preview", window_event(0, SDL_WINDOWEVENT_CLOSE), 0, false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sdl_host::is_preview_event(c.event, c.preview, c.relative), c.mine) << c.what;
    }
}

TEST_F(PreviewWindowTest, ATitledWindowScaledByAWholeNumber) {
    struct Case {
        int width, height, scale;
        // With this on, a 320x200 picture counts as 240 rows high (200 * 6 / 5), so scale 2 gives
        // 640x480; with it off, 640x400.
        bool aspect;
        // For scale 0 the limits are 921 by 691. A 16x8 picture could go 57 times across and 86
        // times down; the smaller wins: 912x456.
        int window_w, window_h;
    };
    // The offscreen desktop is 1024x768; 0 takes the largest scale within nine tenths of it.
    const Case cases[] = {
        {320, 200, 2, true, 640, 480},  // a mode-13h screen is shown 4:3
        {320, 200, 2, false, 640, 400}, // unless square pixels are asked for
        {16, 8, 3, true, 48, 24},       // any other picture has square pixels
        {16, 8, 0, true, 912, 456},     // 57 = 921 / 16
        {320, 200, 0, true, 640, 480},  // 2 = 691 / 240
    };
    for (const Case &c : cases) {
        preview::Picture picture{
            c.width, c.height, std::vector<uint8_t>(static_cast<std::size_t>(c.width * c.height))};
        const PreviewWindow preview(picture, "sprite.png", c.scale, c.aspect);
        ASSERT_TRUE(preview.open()) << SDL_GetError();
        int w = 0, h = 0;
        SDL_GetWindowSize(window_of(preview), &w, &h);
        EXPECT_EQ(w, c.window_w) << c.width << 'x' << c.height << " at " << c.scale;
        EXPECT_EQ(h, c.window_h) << c.width << 'x' << c.height << " at " << c.scale;
        EXPECT_STREQ(SDL_GetWindowTitle(window_of(preview)), "hue13 preview - sprite.png");
    }
}

TEST_F(PreviewWindowTest, PlacedBesideTheEditorOrUnderItNeverOverIt) {
    struct Case {
        const char *what;
        int editor_w, editor_h;
        int picture_w, picture_h;
        int scale;
        // In the first case the pair is 976 wide, so the editor goes to (1024 - 976) / 2 = 24 and
        // the preview to 24 + 640 + 16 = 680. Scale 2 would need 1296 columns. Under the wide
        // editor the preview is centred on it: 12 + (1000 - 320) / 2 = 352. The shrunk heights are
        // 108 * 240 / 320 = 81 and 368 * 640 / 480 = 490, rounded down.
        SDL_Rect editor, preview; // where they end up
    };
    // The offscreen desktop is 1024x768; the editor's window starts in its middle.
    const Case cases[] = {
        // Scale 2 was chosen to fit the desktop; beside a 640x480 editor only 1 fits: the pair,
        // 640 + 16 + 320 wide, centred.
        {"a scale of its own", 640, 480, 320, 200, 0, {24, 144, 640, 480}, {680, 144, 320, 240}},
        // A scale asked for that does not fit beside it either: the largest whole one that does.
        {"the scale asked for", 640, 480, 320, 200, 2, {24, 144, 640, 480}, {680, 144, 320, 240}},
        // A wide editor: under it there is room for scale 1 (320x240), beside it none; the pair
        // 400 + 16 + 240 high, centred down the desktop.
        {"under a wide editor", 1000, 400, 320, 200, 0, {12, 56, 1000, 400}, {352, 472, 320, 240}},
        // No room for scale 1 anywhere: shown smaller, beside the editor (108 = 1024 - 900 - 16).
        {"smaller, in proportion", 900, 700, 320, 200, 0, {0, 34, 900, 700}, {916, 34, 108, 81}},
        // A tall picture beside an editor that leaves it 368 columns: 480x640 at 368/480, tops
        // level where the editor was.
        {"a tall picture", 640, 480, 480, 640, 0, {0, 144, 640, 480}, {656, 144, 368, 490}},
    };
    for (const Case &c : cases) {
        // Made anew for each case, because placing can move the editor too: the 640-wide one
        // starts at x = 192 and ends at 24 or 0.
        SDL_Window *editor = SDL_CreateWindow("hue13", SDL_WINDOWPOS_CENTERED,
                                              SDL_WINDOWPOS_CENTERED, c.editor_w, c.editor_h, 0);
        ASSERT_NE(editor, nullptr) << SDL_GetError();
        PreviewWindow preview(
            preview::Picture{c.picture_w, c.picture_h,
                             std::vector<uint8_t>(static_cast<std::size_t>(c.picture_w) *
                                                  static_cast<std::size_t>(c.picture_h))},
            "a.png", c.scale);
        ASSERT_TRUE(preview.open());
        preview.place_beside(editor);
        auto rect_of = [](SDL_Window *window) {
            SDL_Rect r{};
            SDL_GetWindowPosition(window, &r.x, &r.y);
            SDL_GetWindowSize(window, &r.w, &r.h);
            return r;
        };
        auto as_array = [](SDL_Rect r) { return std::array<int, 4>{r.x, r.y, r.w, r.h}; };
        const SDL_Rect e = rect_of(editor);
        const SDL_Rect p = rect_of(window_of(preview));
        EXPECT_EQ(as_array(e), as_array(c.editor)) << c.what;
        EXPECT_EQ(as_array(p), as_array(c.preview)) << c.what;
        // Tests the rule by itself, so a wrong figure in the table cannot let an overlap pass.
        EXPECT_FALSE(SDL_HasIntersection(&e, &p)) << c.what << ": the preview covers the editor";
        SDL_DestroyWindow(editor);
    }
}

TEST_F(PreviewWindowTest, DrawsThePictureThroughTheDacOnlyWhenTheDacChanged) {
    // Two pixels at scale 4 make a window of 8 x 4: index 5 fills the left half, index 7 the
    // right.
    PreviewWindow preview(preview::Picture{2, 1, {5, 7}}, "two.png", 4);
    ASSERT_TRUE(preview.open());
    pc::Dac dac;
    dac.load(pc::kVgaDefaultPalette);
    // Full red in the DAC's six bits, shown as 0xFF. Register 7 keeps its default of 42 in each
    // colour, shown as 42 * 4 + 42 / 16 = 170, or 0xAA.
    dac.set_register(5, 63, 0, 0);

    auto shown = [&] {
        std::array<uint32_t, 8 * 4> pixels{};
        SDL_Renderer *renderer = SDL_GetRenderer(window_of(preview));
        SDL_RenderSetLogicalSize(renderer, 0, 0); // read the whole window
        // The last 8 * 4 is the length of a row in bytes, 8 pixels of 4 bytes; in the array's size
        // it is 8 columns by 4 rows.
        EXPECT_EQ(
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 8 * 4),
            0)
            << SDL_GetError();
        // Puts back the picture's 2x1 logical size, so the next present draws to the whole window
        // again.
        SDL_RenderSetLogicalSize(renderer, 2, 1);
        // One sample from each half, in the second row: column 1 lies in the left pixel's columns
        // 0 to 3, column 6 in the right one's 4 to 7.
        return std::array<uint32_t, 2>{pixels[8 + 1], pixels[8 + 6]};
    };
    preview.present(dac.registers());
    EXPECT_EQ(preview.presented(), 1u);
    EXPECT_EQ(shown(), (std::array<uint32_t, 2>{0xFFFF0000u, 0xFFAAAAAAu}));

    preview.present(dac.registers());
    dac.set_register(7, 42, 42, 42); // the value it has: nothing changes
    preview.present(dac.registers());
    EXPECT_EQ(preview.presented(), 1u) << "an unchanged DAC costs nothing";

    dac.set_register(7, 0, 0, 63);
    preview.present(dac.registers());
    EXPECT_EQ(preview.presented(), 2u);
    EXPECT_EQ(shown(), (std::array<uint32_t, 2>{0xFFFF0000u, 0xFF0000FFu}));

    // No registers are passed here, so the preview has to hold on to what it last showed.
    EXPECT_TRUE(preview.handle(window_event(preview.window_id(), SDL_WINDOWEVENT_EXPOSED)));
    EXPECT_EQ(preview.presented(), 3u) << "uncovered, it is drawn again";
}

TEST_F(PreviewWindowTest, ItsCloseClosesOnlyIt) {
    PreviewWindow preview(preview::Picture{1, 1, {0}}, "one.png", 1);
    ASSERT_TRUE(preview.open());
    // Kept in a variable because window_id() answers 0 after the close, and the later checks need
    // the old id.
    const Uint32 id = preview.window_id();
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(preview.handle(window_event(id + 100, SDL_WINDOWEVENT_CLOSE)));
    EXPECT_TRUE(preview.open()) << "another window's close is not the preview's";

    EXPECT_TRUE(preview.handle(window_event(id, SDL_WINDOWEVENT_CLOSE)));
    EXPECT_FALSE(preview.open());
    EXPECT_EQ(preview.window_id(), 0u);
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
    // What was still queued for it stays its own, and drawing is a no-op now.
    EXPECT_TRUE(preview.handle(window_event(id, SDL_WINDOWEVENT_CLOSE)));
    pc::Dac dac;
    dac.set_register(0, 1, 2, 3);
    preview.present(dac.registers());
    // Nothing was presented before the close either, so the count is still 0.
    EXPECT_EQ(preview.presented(), 0u);
}

TEST_F(PreviewWindowTest, APictureThatCannotBeReadOpensNothing) {
    // Capturing has to begin before the constructor, which is where the message is printed.
    testing::internal::CaptureStderr();
    const PreviewWindow preview("no-such-picture.png", 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(preview.open());
    EXPECT_EQ(said, "hue13: no-such-picture.png: cannot open it: No such file or directory\n");
}

} // namespace
