// Tests of the pieces the window adds around the editor's screen, without a display: the
// palette states of undo and redo, the status line's text, the host keys, the file state behind
// the title, the numbered file beside the last one, and the picture's place above the line.
#include "host/input/layout.h"
#include "host/sdl/close_question.h"
#include "host/sdl/desktop.h"
#include "host/sdl/keymap.h"
#include "host/sdl/status_line.h"
#include "host/sdl/work_state.h"
#include "tests/window/window_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using sdl_host::PaletteState;
using sdl_host::UndoHistory;

PaletteState palette_with(uint8_t first) {
    PaletteState p{};
    p[0] = first;
    return p;
}

TEST(UndoHistory, StepsBackAndForthAndANewStateForgetsWhatWasAhead) {
    UndoHistory h;
    EXPECT_FALSE(h.undo()) << "nothing kept";
    EXPECT_TRUE(h.keep(palette_with(0)));
    EXPECT_FALSE(h.keep(palette_with(0))) << "the same palette again is no new state";
    EXPECT_FALSE(h.undo()) << "the start palette has nothing before it";
    h.keep(palette_with(1));
    h.keep(palette_with(2));
    EXPECT_EQ(h.undo().value_or(palette_with(99))[0], 1);
    EXPECT_EQ(h.undo().value_or(palette_with(99))[0], 0);
    EXPECT_FALSE(h.undo());
    EXPECT_EQ(h.redo().value_or(palette_with(99))[0], 1);
    EXPECT_EQ(h.steps_ahead(), 1u);
    // A change made after an undo: the state that was ahead is gone.
    EXPECT_FALSE(h.keep(palette_with(1))) << "the restored state is the current one";
    EXPECT_TRUE(h.keep(palette_with(5)));
    EXPECT_FALSE(h.redo());
    EXPECT_EQ(h.undo().value_or(palette_with(99))[0], 1);
    EXPECT_EQ(h.undo().value_or(palette_with(99))[0], 0);
}

TEST(UndoHistory, KeepsTheLast1000StepsAndDropsTheOldestBeyond) {
    constexpr int kSteps = 1000; // as the README promises
    UndoHistory h;
    const int made = kSteps + 10;
    for (int n = 0; n <= made; ++n) {
        PaletteState p{};
        p[0] = static_cast<uint8_t>(n);
        p[1] = static_cast<uint8_t>(n >> 8);
        h.keep(p);
    }
    int steps = 0;
    std::optional<PaletteState> last;
    while (auto s = h.undo()) {
        last = s;
        ++steps;
    }
    EXPECT_EQ(steps, kSteps);
    ASSERT_TRUE(last);
    EXPECT_EQ((*last)[0] | (*last)[1] << 8, 10) << "the oldest state still kept";
}

TEST(StatusLine, ReadsTheEntryAndTheFileWithItsMark) {
    struct Case {
        sdl_host::StatusInfo info;
        int columns;
        std::string text;
    };
    const sdl_host::StatusEntry orange{17, 63, 21, 0};
    const std::string entry = "entry  17  r 63 g 21 b  0  #FF5500"; // 34 characters
    const auto blanks = [](std::size_t n) { return std::string(n, ' '); };
    const Case cases[] = {
        {{orange, "mine.gpl", false}, 53, entry + blanks(11) + "mine.gpl"},
        {{orange, "mine.gpl", true}, 53, entry + blanks(9) + "mine.gpl \x07"},
        {{sdl_host::StatusEntry{255, 1, 16, 32}, "", false},
         53,
         "entry 255  r  1 g 16 b 32  #044182" + blanks(11) + "untitled"},
        {{std::nullopt, "", true}, 20, blanks(10) + "untitled \x07"},
        // Too narrow for the whole name: it keeps its end, after two blanks.
        {{orange, "a-very-long-name.gpl", false}, 45, entry + blanks(2) + "..ame.gpl"},
        {{orange, "x.gpl", false}, 10, "entry  17 "},
        {{orange, "x.gpl", false}, 0, ""},
    };
    for (const Case &c : cases) {
        const std::string text = sdl_host::status_text(c.info, c.columns);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.size(), static_cast<std::size_t>(c.columns)) << c.text;
    }
    EXPECT_EQ(sdl_host::status_text({std::nullopt, "caf\xC3\xA9.pal", false}, 12),
              "    caf\x82.pal")
        << "a name in the PC's code page";
}

TEST(StatusLine, FitsAsManyCharactersAsTheBandHoldsInsideItsMargins) {
    EXPECT_EQ(sdl_host::status_columns(640, 2), 52); // (640 - 8) / 12
    EXPECT_EQ(sdl_host::status_columns(320, 1), 52);
    EXPECT_EQ(sdl_host::status_columns(1280, 4), 52);
    EXPECT_EQ(sdl_host::status_columns(3, 1), 0);
}

SDL_Keysym key(SDL_Keycode sym, uint16_t mod) {
    SDL_Keysym k{};
    k.sym = sym;
    k.mod = mod;
    return k;
}

TEST(HostKeys, AreTheWindowsOwnAndEveryOtherKeyIsTheProgramsOwn) {
    using sdl_host::HostKey;
    struct Case {
        SDL_Keycode sym;
        uint16_t mod;
        HostKey key;
    };
    const Case cases[] = {
        {SDLK_RETURN, KMOD_LALT, HostKey::Fullscreen},
        {SDLK_KP_ENTER, KMOD_RALT, HostKey::Fullscreen},
        {SDLK_F5, KMOD_LCTRL, HostKey::Screenshot},
        {SDLK_z, KMOD_LCTRL, HostKey::Undo},
        {SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, HostKey::Redo},
        {SDLK_y, KMOD_LCTRL, HostKey::Redo},
        {SDLK_F6, KMOD_LCTRL, HostKey::StatusLine},
        {SDLK_F4, KMOD_LALT, HostKey::Close},
        {SDLK_z, KMOD_NONE, HostKey::None},              // the letter z
        {SDLK_z, KMOD_LALT, HostKey::None},              // Alt+Z, an extended key for the program
        {SDLK_z, KMOD_LCTRL | KMOD_LALT, HostKey::None}, // AltGr on some keyboards
        {SDLK_y, KMOD_LCTRL | KMOD_LSHIFT, HostKey::None},
        {SDLK_RETURN, KMOD_NONE, HostKey::None},
        {SDLK_F5, KMOD_NONE, HostKey::None},
        {SDLK_F4, KMOD_LCTRL, HostKey::None},
        {SDLK_a, KMOD_LCTRL, HostKey::None}, // Ctrl+A: code 1 for the program
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sdl_host::host_key_for(key(c.sym, c.mod)), c.key)
            << SDL_GetKeyName(c.sym) << " with " << c.mod;
    }
}

TEST(WorkState, ChangedMeansTheRegistersDifferFromTheLastFileOrTheStartPalette) {
    sdl_host::WorkState work;
    const PaletteState start = palette_with(1), edited = palette_with(2), file = palette_with(3);
    EXPECT_FALSE(work.changed(edited)) << "nothing to differ from before the start";
    work.start(start);
    work.start(edited); // only the first start counts
    EXPECT_EQ(work.title(start), "hue13 — untitled");
    EXPECT_EQ(work.title(edited), "hue13 — untitled •");
    work.file("folder/mine.gpl", file);
    EXPECT_EQ(work.display_name(), "mine.gpl");
    EXPECT_EQ(work.title(file), "hue13 — mine.gpl");
    EXPECT_EQ(work.title(start), "hue13 — mine.gpl •") << "the start palette is no longer it";
    EXPECT_EQ(sdl_host::ascii_title(work.title(start)), "hue13 - mine.gpl *");
    EXPECT_EQ(sdl_host::ascii_title("caf\xC3\xA9 \xE2\x80\x94"), "caf? -");
}

TEST(NumberedBeside, TakesTheFirstFreeNumberBesideTheFile) {
    test::TempFolder folder;
    const auto at = [&](const std::string &name) { return folder.path() / name; };
    std::ofstream(at("mine-1.gpl")) << "taken";
    std::ofstream(at("untitled-1.pal")) << "taken";
    EXPECT_EQ(sdl_host::numbered_beside(at("mine.gpl"), "."), at("mine-2.gpl"));
    EXPECT_EQ(sdl_host::numbered_beside(at("other"), "."), at("other-1"));
    EXPECT_EQ(sdl_host::numbered_beside({}, folder.path()), at("untitled-2.pal"));
}

TEST(LayoutWithStatusLine, ThePictureKeepsItsScaleAndPlaceAboveTheLine) {
    // --scale 2: 640 x 480 picture (4:3) and a 16-row line under it; square pixels: 640 x 400.
    const host_input::Layout crt(640, 496, 640, 496, true, 16);
    EXPECT_EQ(crt.picture(), (host_input::Rect{0, 0, 640, 480}));
    EXPECT_EQ(crt.status(), (host_input::Rect{0, 480, 640, 16}));
    EXPECT_EQ(crt.scale(), 2);
    const host_input::Layout square(640, 416, 640, 416, false, 16);
    EXPECT_EQ(square.picture(), (host_input::Rect{0, 0, 640, 400}));
    // A pointer over the line is at the picture's bottom row; the ratio stays two mickeys a
    // screen pixel.
    EXPECT_EQ(crt.screen_at(100, 490), (host_input::ScreenPoint{50, 199}));
    EXPECT_EQ(crt.window_at({50, 199}), (host_input::WindowPoint{101, 478}));
    const host_input::Layout plain(640, 480, 640, 480, true);
    EXPECT_EQ(plain.status().h, 0);
    EXPECT_EQ(crt.mickeys_y().num * plain.mickeys_y().den,
              plain.mickeys_y().num * crt.mickeys_y().den);
    // The default scale leaves room for the line.
    EXPECT_EQ(host_input::comfortable_scale(1280, 1024, true, 8), 3);
    EXPECT_EQ(host_input::comfortable_scale(1280, 800, true, 8), 2);
    EXPECT_EQ(host_input::comfortable_scale(1280, 800, true, 0), 3);
}

} // namespace
