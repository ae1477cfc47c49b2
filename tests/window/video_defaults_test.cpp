// Tests of what SDL is told before it starts: each default gives way to the user's own choice,
// and the wake-up SDL sends to a window that was just closed ends nothing.
#include "host/sdl/video_defaults.h"
#include "tests/window/xsession.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Last: Xlib's macros (None, Bool) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

// Variables set or removed for one test, put back as they were at its end.
class Environment {
  public:
    ~Environment() {
        for (const auto &[name, value] : saved_) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    }
    void set(const std::string &name, const std::optional<std::string> &value) {
        if (!saved_.contains(name)) {
            const char *old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    static std::optional<std::string> get(const char *name) {
        const char *value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(VideoDefaults, NoGpuUnlessTheUserNamesOne) {
    Environment env;
    env.set("DISPLAY", std::nullopt); // no keyboard map to read here
    env.set("SDL_RENDER_DRIVER", std::nullopt);
    env.set("SDL_FRAMEBUFFER_ACCELERATION", std::nullopt);
    {
        const sdl_host::VideoDefaults defaults;
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_DRIVER), "software");
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
    }
    env.set("SDL_RENDER_DRIVER", "opengl");
    env.set("SDL_FRAMEBUFFER_ACCELERATION", "opengl");
    const sdl_host::VideoDefaults defaults;
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_DRIVER), "opengl");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "opengl");
}

// The window's surface stays in memory the display reads only where that is X11's own; with
// another video driver SDL chooses (a texture where the driver has no such memory), unless the
// user named a choice.
void expect_framebuffer_hint_after_start(const char *user, const char *expected) {
    Environment env;
    env.set("SDL_FRAMEBUFFER_ACCELERATION", user ? std::optional<std::string>(user) : std::nullopt);
    const sdl_host::VideoDefaults defaults;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    defaults.started();
    const char *hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    EXPECT_EQ(hint ? std::optional<std::string>(hint) : std::nullopt,
              expected ? std::optional<std::string>(expected) : std::nullopt)
        << "driver " << SDL_GetCurrentVideoDriver() << ", user's choice " << (user ? user : "none");
    SDL_Quit();
}

TEST(VideoDefaults, ElsewhereThanOnX11SdlChoosesHowTheSurfaceIsShown) {
    Environment env;
    env.set("SDL_VIDEODRIVER", "dummy");
    env.set("DISPLAY", std::nullopt);
    expect_framebuffer_hint_after_start(nullptr, nullptr);
    expect_framebuffer_hint_after_start("opengl", "opengl");
}

class VideoDefaultsOnX : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!server_.started()) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        x_ = XOpenDisplay(server_.display().c_str());
        ASSERT_NE(x_, nullptr);
    }
    void TearDown() override {
        if (x_ != nullptr) {
            XCloseDisplay(x_);
        }
    }

    xtest::Xvfb server_;
    Display *x_ = nullptr;
};

std::vector<int> errors_seen;

int record_error(Display *, XErrorEvent *error) {
    errors_seen.push_back(error->request_code);
    return 0;
}

TEST_F(VideoDefaultsOnX, OnX11TheSurfaceStaysInSharedMemoryUnlessTheUserChooses) {
    Environment env;
    env.set("SDL_VIDEODRIVER", "x11");
    env.set("DISPLAY", server_.display());
    expect_framebuffer_hint_after_start(nullptr, "0");
    expect_framebuffer_hint_after_start("1", "1");
}

TEST_F(VideoDefaultsOnX, AWakeUpSentToAClosedWindowEndsNothingAndOtherErrorsStillCount) {
    XSetErrorHandler(record_error);
    Environment env;
    env.set("DISPLAY", std::nullopt);
    const sdl_host::VideoDefaults defaults;
    const Window gone = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(x_, gone);
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = gone;
    wake.xclient.format = 32;
    XSendEvent(x_, gone, False, NoEventMask, &wake);
    XMapWindow(x_, gone);
    XSync(x_, False);
    XSetErrorHandler(nullptr);
    EXPECT_EQ(errors_seen, std::vector<int>{X_MapWindow});
}

} // namespace
