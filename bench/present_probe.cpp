// bench/present_probe.cpp — a preloaded library that times the window host from outside.
//
// Loaded with LD_PRELOAD into an unchanged hue13, it stands in front of a few SDL calls and
// notes when each happened (CLOCK_MONOTONIC, shared by every process): an event handed to the
// host by SDL_PollEvent, SDL_WaitEvent or SDL_WaitEventTimeout ("E"), the start of an upload (a
// texture's, SDL_LockTexture or SDL_UpdateTexture, or the window surface's, SDL_UpdateWindowSurface
// or SDL_UpdateWindowSurfaceRects: "U"), the end of a present ("P": SDL_RenderPresent, or the
// surface's update returning), and the host
// starting to block for the next event ("W"), which it does only when the program waits. For the
// start-up it notes when the libraries were loaded, before main ("L"), and when SDL_Init,
// SDL_CreateWindow and SDL_CreateRenderer or SDL_GetWindowSurface began and returned ("I" "i", "C"
// "c", "R" "r"). The notes
// go to the file named by HUE13_PROBE_LOG when the process ends; without that variable nothing is
// noted. HUE13_PROBE_READY names a file made after the first present (the editor is on the screen);
// with HUE13_PROBE_QUIT_AT_IDLE=1 the host is sent SDL_QUIT when it first blocks, so a start-up can
// be timed to its end. hue13 loads its window host, and SDL with it, as a module when it opens a
// window; the probe, linked with SDL, has SDL and its libraries loaded at exec instead, so they
// count in "L", and it stands in front of SDL for the module as for any other caller.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Note {
    char kind;
    uint32_t type;
    int64_t ns;
    int a, b, state;
};

int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

template <typename F> F real(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

class Probe {
  public:
    Probe() {
        if (const char *log = std::getenv("HUE13_PROBE_LOG")) {
            log_ = log;
            notes_.reserve(1 << 16);
            note('L');
        }
        if (const char *ready = std::getenv("HUE13_PROBE_READY")) {
            ready_ = ready;
        }
        const char *quit = std::getenv("HUE13_PROBE_QUIT_AT_IDLE");
        quit_at_idle_ = quit != nullptr && quit[0] == '1';
    }
    ~Probe() { write(); }
    Probe(const Probe &) = delete;
    Probe &operator=(const Probe &) = delete;

    bool on() const { return !log_.empty(); }

    void note(char kind, uint32_t type = 0, int a = 0, int b = 0, int state = 0) {
        if (on()) {
            notes_.push_back({kind, type, now_ns(), a, b, state});
        }
    }

    void event(const SDL_Event &e) {
        switch (e.type) {
        case SDL_MOUSEMOTION:
            note('E', e.type, e.motion.x, e.motion.y, static_cast<int>(e.motion.state));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            note('E', e.type, e.button.x, e.button.y, e.button.button);
            break;
        default:
            note('E', e.type);
            break;
        }
    }

    // `r` null: the window's surface was sent to the display.
    void presented(SDL_Renderer *r) {
        note('P');
        if (!ready_.empty()) {
            if (FILE *f = std::fopen(ready_.c_str(), "w")) {
                std::fclose(f);
            }
            ready_.clear();
        }
        if (on() && name_.empty()) {
            SDL_RendererInfo info{};
            if (r == nullptr) {
                name_ = "none (the window's surface)";
            } else {
                name_ = SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "unknown";
            }
        }
    }

    // The host is about to block: the program waits with its screen presented.
    void blocking() {
        note('W');
        if (quit_at_idle_) {
            quit_at_idle_ = false;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

  private:
    void write() {
        if (!on()) {
            return;
        }
        FILE *f = std::fopen(log_.c_str(), "w");
        if (f == nullptr) {
            return;
        }
        std::fprintf(f, "renderer %s\n", name_.empty() ? "none" : name_.c_str());
        for (const Note &n : notes_) {
            std::fprintf(f, "%c %lld %u %d %d %d\n", n.kind, static_cast<long long>(n.ns), n.type,
                         n.a, n.b, n.state);
        }
        std::fclose(f);
    }

    std::string log_, ready_, name_;
    bool quit_at_idle_ = false;
    std::vector<Note> notes_;
};

Probe &probe() {
    static Probe instance;
    return instance;
}

// Made when the library is loaded, before hue13's main: the "L" note.
[[maybe_unused]] const Probe &at_load = probe();

} // namespace

extern "C" {

int SDL_Init(Uint32 flags) {
    static const auto next = real<int (*)(Uint32)>("SDL_Init");
    probe().note('I');
    const int status = next(flags);
    probe().note('i');
    return status;
}

SDL_Window *SDL_CreateWindow(const char *title, int x, int y, int w, int h, Uint32 flags) {
    static const auto next =
        real<SDL_Window *(*)(const char *, int, int, int, int, Uint32)>("SDL_CreateWindow");
    probe().note('C');
    SDL_Window *window = next(title, x, y, w, h, flags);
    probe().note('c');
    return window;
}

SDL_Renderer *SDL_CreateRenderer(SDL_Window *window, int index, Uint32 flags) {
    static const auto next =
        real<SDL_Renderer *(*)(SDL_Window *, int, Uint32)>("SDL_CreateRenderer");
    probe().note('R');
    SDL_Renderer *renderer = next(window, index, flags);
    probe().note('r');
    return renderer;
}

SDL_Surface *SDL_GetWindowSurface(SDL_Window *window) {
    static const auto next = real<SDL_Surface *(*)(SDL_Window *)>("SDL_GetWindowSurface");
    probe().note('R');
    SDL_Surface *surface = next(window);
    probe().note('r');
    return surface;
}

int SDL_PollEvent(SDL_Event *event) {
    static const auto next = real<int (*)(SDL_Event *)>("SDL_PollEvent");
    const int got = next(event);
    if (got != 0 && event != nullptr) {
        probe().event(*event);
    }
    return got;
}

int SDL_WaitEvent(SDL_Event *event) {
    static const auto next = real<int (*)(SDL_Event *)>("SDL_WaitEvent");
    probe().blocking();
    const int got = next(event);
    if (got != 0 && event != nullptr) {
        probe().event(*event);
    }
    return got;
}

int SDL_WaitEventTimeout(SDL_Event *event, int timeout) {
    static const auto next = real<int (*)(SDL_Event *, int)>("SDL_WaitEventTimeout");
    if (timeout != 0) {
        probe().blocking();
    }
    const int got = next(event, timeout);
    if (got != 0 && event != nullptr) {
        probe().event(*event);
    }
    return got;
}

int SDL_LockTexture(SDL_Texture *texture, const SDL_Rect *rect, void **pixels, int *pitch) {
    static const auto next =
        real<int (*)(SDL_Texture *, const SDL_Rect *, void **, int *)>("SDL_LockTexture");
    probe().note('U');
    return next(texture, rect, pixels, pitch);
}

int SDL_UpdateTexture(SDL_Texture *texture, const SDL_Rect *rect, const void *pixels, int pitch) {
    static const auto next =
        real<int (*)(SDL_Texture *, const SDL_Rect *, const void *, int)>("SDL_UpdateTexture");
    probe().note('U');
    return next(texture, rect, pixels, pitch);
}

int SDL_UpdateWindowSurface(SDL_Window *window) {
    static const auto next = real<int (*)(SDL_Window *)>("SDL_UpdateWindowSurface");
    probe().note('U');
    const int status = next(window);
    probe().presented(nullptr);
    return status;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window *window, const SDL_Rect *rects, int count) {
    static const auto next =
        real<int (*)(SDL_Window *, const SDL_Rect *, int)>("SDL_UpdateWindowSurfaceRects");
    probe().note('U');
    const int status = next(window, rects, count);
    probe().presented(nullptr);
    return status;
}

void SDL_RenderPresent(SDL_Renderer *renderer) {
    static const auto next = real<void (*)(SDL_Renderer *)>("SDL_RenderPresent");
    next(renderer);
    probe().presented(renderer);
}

} // extern "C"
