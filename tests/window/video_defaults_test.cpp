// Tests of what SDL is told before it starts: each default gives way to the user's own choice,
// the X input method is left out only when the keyboard has nothing to compose with, and the
// wake-up SDL sends to a window that was just closed ends nothing.
#include "host/sdl/video_defaults.h"
#include "support/needs.h"
#include "tests/window/window_support.h"
#include "tests/window/xsession.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Last: Xlib's macros (None, Bool) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/keysym.h>

namespace {

// Variables set or removed for one test, put back as they were at its end.
class Environment {
  public:
    // Only names passed to set() are put back, so a variable that the tested code may change has
    // to go through set() first, even if just to remove it.
    ~Environment() {
        for (const auto &[name, value] : saved_) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    }
    // The first call for a name saves its value. Later calls must not, or the destructor would
    // restore a value of the test's own, as when SDL_RENDER_DRIVER is first removed and then set
    // to "opengl".
    void set(const std::string &name, const std::optional<std::string> &value) {
        if (!saved_.contains(name)) {
            const char *old = std::getenv(name.c_str());
            // Copied into a string, because setenv may invalidate the pointer getenv returned.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    static std::optional<std::string> get(const char *name) {
        const char *value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

  private:
    // No value means the variable was absent, which is not the same as set to an empty string.
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(VideoDefaults, NoGpuUnlessTheUserNamesOne) {
    Environment env;
    env.set("DISPLAY", std::nullopt); // no keyboard map to read here
    env.set("SDL_RENDER_DRIVER", std::nullopt);
    env.set("SDL_FRAMEBUFFER_ACCELERATION", std::nullopt);
    {
        // The inner scope ends this object before the environment changes and the second one is
        // made.
        const sdl_host::VideoDefaults defaults;
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_DRIVER), "software");
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
    }
    env.set("SDL_RENDER_DRIVER", "opengl");
    env.set("SDL_FRAMEBUFFER_ACCELERATION", "opengl");
    const sdl_host::VideoDefaults defaults;
    // SDL_GetHint also looks in the environment, and a hint set at a lower priority than override
    // gives way to the variable found there.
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
    // Called after SDL_Init, because only then is it settled which video driver runs.
    defaults.started();
    const char *hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    // Compared as optionals, so that a null hint can be expected and strings are compared by
    // content, not by pointer.
    EXPECT_EQ(hint ? std::optional<std::string>(hint) : std::nullopt,
              expected ? std::optional<std::string>(expected) : std::nullopt)
        << "driver " << SDL_GetCurrentVideoDriver() << ", user's choice " << (user ? user : "none");
    // Each caller runs this function twice, and the second run needs SDL to start afresh and
    // choose its driver again.
    SDL_Quit();
}

TEST(VideoDefaults, ElsewhereThanOnX11SdlChoosesHowTheSurfaceIsShown) {
    Environment env;
    // The dummy driver needs no display, so this runs without an X server.
    env.set("SDL_VIDEODRIVER", "dummy");
    env.set("DISPLAY", std::nullopt);
    expect_framebuffer_hint_after_start(nullptr, nullptr);
    expect_framebuffer_hint_after_start("opengl", "opengl");
}

TEST(VideoDefaults, NoSessionBusIsLookedForWhereThereIsNone) {
    test::TempFolder runtime;
    const std::string bus = (runtime / "bus").string();
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy() adds no terminator; the zeroed address and the byte held back supply it.
    bus.copy(address.sun_path, sizeof address.sun_path - 1);
    // bind() alone creates the socket file. Nothing listens on it, so the second case below passes
    // only if the file's presence is enough.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    test::TempFolder plain;
    // An ordinary file named "bus" must count as no bus.
    std::ofstream(plain / "bus") << "not a socket";

    struct Case {
        const char *what;
        std::optional<std::string> address, runtime_dir, expected;
    };
    // An expected value of nullopt means the variable is still unset, leaving the bus to be found
    // through the runtime folder; "disabled:" is expected where no socket is there.
    const Case cases[] = {
        {"the user's address", "unix:path=/run/bus", runtime.path().string(), "unix:path=/run/bus"},
        {"the user's bus socket", std::nullopt, runtime.path().string(), std::nullopt},
        {"no runtime folder", std::nullopt, std::nullopt, "disabled:"},
        {"a runtime folder without a bus", std::nullopt, plain.path().string(), "disabled:"},
    };
    for (const Case &c : cases) {
        Environment env;
        env.set("DISPLAY", std::nullopt);
        env.set("DBUS_SESSION_BUS_ADDRESS", c.address);
        env.set("XDG_RUNTIME_DIR", c.runtime_dir);
        const sdl_host::VideoDefaults defaults;
        EXPECT_EQ(Environment::get("DBUS_SESSION_BUS_ADDRESS"), c.expected) << c.what;
    }
    close(listener);
}

// Each test gets its own Xvfb and a connection to it, separate from any that the tested code
// opens. The connection is closed in TearDown, before the server_ member is destroyed.
class VideoDefaultsOnX : public ::testing::Test {
  protected:
    void SetUp() override {
        HUE13_NEED(test::missing_program("Xvfb", "xvfb"));
        ASSERT_TRUE(server_.started()) << server_.why_not();
        x_ = XOpenDisplay(server_.display().c_str());
        ASSERT_NE(x_, nullptr);
        int first = 0;
        // Xlib returns the lowest and highest keycodes; the highest serves as the spare key.
        XDisplayKeycodes(x_, &first, &spare_key_);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when SetUp stopped early, and x_ is then still null.
        if (x_ != nullptr) {
            map_spare_key(NoSymbol);
            XCloseDisplay(x_);
        }
    }
    // Puts `keysym` on a key that Xvfb leaves unused.
    void map_spare_key(KeySym keysym) {
        XChangeKeyboardMapping(x_, spare_key_, 1, &keysym, 1);
        // Waits until the server has handled the change. Without it, another connection could
        // still read the old keyboard map.
        XSync(x_, False);
    }

    xtest::Xvfb server_;
    Display *x_ = nullptr;
    int spare_key_ = 0;
};

TEST_F(VideoDefaultsOnX, TheInputMethodIsLeftOutOnlyWhenNothingComposes) {
    // `home` stays empty, so the tester's own ~/.XCompose cannot sway a case, and `cache` keeps
    // any Compose cache out of the real one.
    test::TempFolder home, own_home, cache;
    std::ofstream(own_home / ".XCompose") << "include \"%L\"\n";
    struct Case {
        const char *what;
        KeySym spare;
        std::optional<std::string> xmodifiers, compose_file;
        bool own_compose = false;
        bool left_out = false;
    };
    // Rows that stop after four values take the defaults: no ~/.XCompose, and the input method
    // kept. Each of them adds one reason to compose to the first row.
    const Case cases[] = {
        {"nothing composes", NoSymbol, std::nullopt, std::nullopt, false, true},
        {"a dead key", XK_dead_acute, std::nullopt, std::nullopt},
        {"the Compose key", XK_Multi_key, std::nullopt, std::nullopt},
        {"the user's Compose file", NoSymbol, std::nullopt, "/etc/hostname"},
        {"the user's ~/.XCompose", NoSymbol, std::nullopt, std::nullopt, true},
        {"the user's input method", NoSymbol, "@im=ibus", std::nullopt},
    };
    for (const Case &c : cases) {
        // Every case sets the key again, so a dead key from one row does not last into the next.
        map_spare_key(c.spare);
        Environment env;
        env.set("DISPLAY", server_.display());
        env.set("SDL_VIDEODRIVER", std::nullopt);
        env.set("HOME", (c.own_compose ? own_home : home).path().string());
        env.set("XDG_CACHE_HOME", cache.path().string());
        env.set("XMODIFIERS", c.xmodifiers);
        env.set("XCOMPOSEFILE", c.compose_file);
        env.set("XCOMPOSECACHE", std::nullopt);
        const sdl_host::VideoDefaults defaults;
        const std::optional<std::string> now = Environment::get("XMODIFIERS");
        if (c.left_out) {
            // Only the prefix is checked, not which name follows "@im=".
            EXPECT_TRUE(now && now->starts_with("@im=")) << c.what;
            EXPECT_EQ(Environment::get("XCOMPOSECACHE"), std::nullopt) << c.what;
        } else {
            EXPECT_EQ(now, c.xmodifiers) << c.what;
        }
    }
}

// A global, because an Xlib error handler is a plain function that gets no pointer to the test's
// data.
std::vector<int> errors_seen;

int record_error(Display *, XErrorEvent *error) {
    errors_seen.push_back(error->request_code);
    // Xlib ignores the value. Returning at all lets the test go on, where the default handler
    // would end the process.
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
    // Installed before VideoDefaults is made, so it sees only the errors passed on to it. On its
    // own it would record both failing requests below.
    XSetErrorHandler(record_error);
    Environment env;
    env.set("DISPLAY", std::nullopt);
    const sdl_host::VideoDefaults defaults;
    // The window is destroyed at once but its id is kept, so each later request naming it fails
    // with BadWindow.
    const Window gone = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(x_, gone);
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = gone;
    wake.xclient.format = 32;
    XSendEvent(x_, gone, False, NoEventMask, &wake);
    // The same error from a request other than XSendEvent: this one must still be reported.
    XMapWindow(x_, gone);
    // X errors arrive asynchronously; the round trip brings both in before the handler is taken
    // away.
    XSync(x_, False);
    // Null brings back Xlib's default handler. The handler belongs to the whole process, so the
    // recorder would otherwise stay for later tests.
    XSetErrorHandler(nullptr);
    EXPECT_EQ(errors_seen, std::vector<int>{X_MapWindow});
}

} // namespace
