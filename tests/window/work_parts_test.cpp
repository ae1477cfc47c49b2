// Tests of the pieces the window adds around the editor's screen, without a display: the host
// keys as SDL's keys name them, the title as the window sets it, and the picture's place above
// the line. The session's own pieces are tested in tests/session, the band's in tests/host_input.
#include "host/input/layout.h"
#include "host/sdl/desktop.h"
#include "host/sdl/keymap.h"
#include "host/text/ascii_title.h"
#include "tests/window/window_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
        {SDLK_F7, KMOD_LCTRL, HostKey::SteadyScreens},
        {SDLK_s, KMOD_LCTRL, HostKey::Save},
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

// The colour tools' keys as the README lists them, pressed as SDL names them.
TEST(ToolKeysInTheWindow, EachKeyOfTheReadmeGivesItsTool) {
    struct Case {
        SDL_Keycode sym;
        const char *line;
    };
    const Case cases[] = {
        {SDLK_s, "swap"},          {SDLK_c, "copy"},           {SDLK_r, "reverse"},
        {SDLK_h, "sort hue"},      {SDLK_l, "sort lightness"}, {SDLK_u, "sort luminance"},
        {SDLK_m, "ramp hsv"},      {SDLK_k, "ramp oklab"},     {SDLK_n, "negative"},
        {SDLK_g, "grey"},          {SDLK_EQUALS, "lighter"},   {SDLK_MINUS, "darker"},
        {SDLK_PERIOD, "rotate 1"}, {SDLK_COMMA, "rotate -1"},
    };
    for (const Case &c : cases) {
        const session::ToolButton *button = sdl_host::tool_button_for(key(c.sym, KMOD_LALT));
        ASSERT_NE(button, nullptr) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(button->line, c.line) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(sdl_host::tool_button_for(key(c.sym, KMOD_RALT)), nullptr)
            << SDL_GetKeyName(c.sym) << " with AltGr types a character";
        EXPECT_EQ(sdl_host::tool_button_for(key(c.sym, KMOD_NONE)), nullptr);
    }
}

TEST(AsciiTitle, StandsInForWhatALatin1TitleCannotShow) {
    EXPECT_EQ(text::ascii_title("hue13 \xE2\x80\x94 mine.gpl \xE2\x80\xA2"), "hue13 - mine.gpl *");
    EXPECT_EQ(text::ascii_title("caf\xC3\xA9 \xE2\x80\x94"), "caf? -");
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
