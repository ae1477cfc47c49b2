// tests/window/xsession.h — a private X server and real input for tests of windows.
//
// Xvfb starts a virtual X server on a free display (:90 and up, or HUE13_TEST_DISPLAYS) and stops
// it, by its process id, when it goes out of scope, also when a test fails. Child runs a process
// (the window host under test, xdotool) with its own environment and folder, reads its standard
// output line by line with a deadline, and kills it if it is still running at the end. XSession is
// one connection to the server: xdotool for the person's input (real X events through XTEST, as a
// mouse and keyboard make them), Xlib for what xdotool cannot do without a window manager:
// asking a window to close (WM_DELETE_WINDOW, as a close button does) and reading what a window
// shows. Every wait has a deadline that only guards against hanging; nothing is timed.
//
// A test of a program in a window, the editor itself for one, goes:
//   xtest::Xvfb server;                       // once for a suite; skip when !started()
//   xtest::XSession x(server.display());
//   xtest::Child::Options o;                  // folder: where the program runs (its files)
//   o.env = {{"DISPLAY", server.display()}};  // o.unset = {"WAYLAND_DISPLAY"}
//   xtest::Child program({HUE13_BINARY_DIR "/hue13", "--scale", "2"}, o);
//   const unsigned long w = x.find_window("hue13");
//   x.focus(w); x.click(w, 200, 240); x.type("name"); x.key("Return");
//   x.wait_pixel(w, x, y, 0xRRGGBB);          // what it shows, as the person sees it
//   x.close(w); program.wait();               // the exit status
#pragma once

#include "support/temp_folder.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace xtest {

using namespace std::chrono_literals;

inline constexpr auto kPatience = 20s; // how long a wait may take before the test fails

class Child {
  public:
    struct Options {
        std::filesystem::path folder;           // empty: the current folder
        std::map<std::string, std::string> env; // set in the child's environment
        std::vector<std::string> unset;         // removed from it
        bool pipe_stdin = false;                // else /dev/null
        std::filesystem::path stderr_file;      // empty: inherited
    };
    Child(const std::vector<std::string> &argv, const Options &options);
    ~Child();
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    bool started() const { return pid_ > 0; }
    int pid() const { return pid_; }
    // The next line of standard output (without its end), or nothing when the output ended or
    // the deadline passed.
    std::optional<std::string> read_line(std::chrono::milliseconds patience = kPatience);
    // Reads lines until one equals `line` (or starts with it, when `prefix`); that line.
    std::optional<std::string> wait_for(const std::string &line, bool prefix = false,
                                        std::chrono::milliseconds patience = kPatience);
    std::vector<std::string> lines_seen() const { return seen_; }
    void write_line(const std::string &line);
    void signal(int sig);
    // The exit status (128 + signal when killed), or nothing when it is still running at the
    // deadline.
    std::optional<int> wait(std::chrono::milliseconds patience = kPatience);

  private:
    int pid_ = -1;
    int out_fd_ = -1, in_fd_ = -1;
    std::string buffer_;
    bool eof_ = false;
    std::optional<int> status_;
    std::vector<std::string> seen_;
};

// Runs a command to its end; its standard output and exit status.
struct Ran {
    int status = -1;
    std::string out;
};
Ran run(const std::vector<std::string> &argv, const std::map<std::string, std::string> &env = {},
        std::chrono::milliseconds patience = kPatience);

// Whether a program is on the PATH.
bool have_program(const std::string &name);

// The displays a private server may take: :90-159, or what HUE13_TEST_DISPLAYS says ("200-260",
// "95"); nothing when the setting is not such a range.
struct DisplayRange {
    int first = 0, last = 0;
};
std::optional<DisplayRange> display_range(const char *setting);
// Whether display n is taken: its lock file or socket is there, or a server answers on it.
bool display_in_use(int n);

class Xvfb {
  public:
    // Starts a server on the first free display of the range and waits until it accepts
    // connections; started() is false when none could be started, and why_not() says why.
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;

    bool started() const { return child_ != nullptr; }
    const std::string &display() const { return display_; } // ":93"
    const std::string &why_not() const { return why_not_; }
    int pid() const;

  private:
    // What each server tried says on stderr goes here, never to a device of the machine; it is
    // declared first so that it goes after the server.
    test::TempFolder log_folder_{"xvfb"};
    std::unique_ptr<Child> child_;
    std::string display_;
    std::string why_not_;
};

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0; // position on the screen, size
};

// What a window shows, as 0xRRGGBB pixels.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * w + x)]; }
};

class XSession {
  public:
    explicit XSession(const std::string &display);
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;
    bool connected() const { return display_ != nullptr; }

    // xdotool with DISPLAY set to this server; its output, or nothing when it failed.
    std::optional<std::string> xdotool(const std::vector<std::string> &args);
    // The window whose whole name matches `name`, an extended regular expression (waiting until
    // it exists), or 0.
    unsigned long find_window(const std::string &name,
                              std::chrono::milliseconds patience = kPatience);
    // Whether such a window exists now.
    bool window_exists(const std::string &name);
    // Waits until no such window exists.
    bool wait_gone(const std::string &name, std::chrono::milliseconds patience = kPatience);
    Geometry geometry(unsigned long window);
    // Waits until the window has this size (a window is resized asynchronously).
    bool wait_size(unsigned long window, int w, int h,
                   std::chrono::milliseconds patience = kPatience);
    std::optional<std::pair<int, int>> pointer(); // on the screen

    // Input, as a person gives it.
    void focus(unsigned long window);
    void move(unsigned long window, int x, int y); // window coordinates
    void move_by(int dx, int dy);                  // relative motion, as a mouse makes it
    // The pointer to the screen's bottom right corner, clear of every window a test opens
    // there: one server serves a whole test program, and the pointer stays where the last test
    // left it, over the next window's pixels.
    void park_pointer();
    void press(int button);
    void release(int button);
    void click(unsigned long window, int x, int y, int button = 1);
    void type(const std::string &text);
    void key(const std::string &keys); // "Return", "ctrl+F5", ...
    void resize(unsigned long window, int w, int h);

    // The window's name as a desktop shows it (_NET_WM_NAME, UTF-8); empty when it has none.
    std::string title(unsigned long window);
    // The top-level window whose _NET_WM_NAME is exactly `title` (waiting until it exists), or
    // 0; for windows whose WM_NAME xdotool cannot read (a message box's, in UTF-8).
    unsigned long find_titled(const std::string &title,
                              std::chrono::milliseconds patience = kPatience);
    // Waits until the window's title is `title`; the last title seen.
    std::string wait_title(unsigned long window, const std::string &title,
                           std::chrono::milliseconds patience = kPatience);

    // Asks the window to close, as its close button would (WM_DELETE_WINDOW).
    void close(unsigned long window);
    Picture picture(unsigned long window);
    // Waits until the window's pixel (x, y) shows `rgb`; the last value seen.
    uint32_t wait_pixel(unsigned long window, int x, int y, uint32_t rgb,
                        std::chrono::milliseconds patience = kPatience);

  private:
    std::string name_;
    void *display_ = nullptr; // Xlib's Display
    std::map<std::string, std::string> env_;
};

} // namespace xtest
