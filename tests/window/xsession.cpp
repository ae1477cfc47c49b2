// tests/window/xsession.cpp — a private X server and real input for tests of windows.
#include "tests/window/xsession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// Runs child processes with piped standard streams, and builds on that to start a private X server
// and put real input into windows on it. The server is itself a child process, picked by trying
// display numbers in turn until one both belongs to that child and accepts a connection. A session
// then works along two paths: mouse, keyboard, resizing and pattern searches go through short
// xdotool runs, while geometry, titles, pixels and closing go through its own Xlib connection. As
// windows change asynchronously, most waits here poll until a deadline and return what they last
// saw or an empty result, leaving the verdict to the test.
extern char **environ;

namespace xtest {
namespace {

using Clock = std::chrono::steady_clock;

// Displays tried for a private server: well above what desktops use, and enough of them for
// every test program of a parallel run to have its own. HUE13_TEST_DISPLAYS ("200-260", or one
// display "95") moves the range, beside another user's servers or a second run.
constexpr int kFirstDisplay = 90;
// Both ends are tried, so the default range offers 70 displays, :90 to :159.
constexpr int kLastDisplay = 159;
// Upper bound for either end of a range given in HUE13_TEST_DISPLAYS.
constexpr int kHighestDisplay = 32767;

// The private server's one screen.
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
// Comes to "1280x1024x24". The 24-bit depth is what lets picture() take the low 24 bits of a pixel
// as its RGB value.
const std::string kScreenSize =
    std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";

Display *dpy(void *display) {
    return static_cast<Display *>(display);
}

// Xlib's default error handler ends the process; a test would rather see the failure.
int note_error(Display *, XErrorEvent *) {
    // With the error swallowed, a request on a window that has just vanished shows only in the
    // Xlib call's return value, which is why geometry() and picture() test theirs.
    return 0;
}

// Builds the child's environment from this process's own. A name that is in both `set` and `unset`
// ends up set, because the new values are appended after the filtering.
std::vector<std::string> environment(const std::map<std::string, std::string> &set,
                                     const std::vector<std::string> &unset) {
    std::vector<std::string> out;
    for (char **e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // An inherited entry that is about to be replaced is dropped too, so no name appears twice
        // with the child free to pick either value.
        bool drop = set.contains(name);
        for (const auto &u : unset) {
            drop = drop || u == name;
        }
        if (!drop) {
            out.push_back(entry);
        }
    }
    for (const auto &[name, value] : set) {
        out.push_back(name + '=' + value);
    }
    return out;
}

// Makes the null-terminated array that exec expects. The pointers lead into `strings` itself, so
// that vector must outlive the result and stay unchanged while it is used.
std::vector<char *> pointers(std::vector<std::string> &strings) {
    std::vector<char *> out;
    for (auto &s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

// The process id in an X server's lock file, or -1.
int lock_holder(const std::string &lock) {
    std::ifstream in(lock);
    int pid = -1;
    // The stream skips the blanks that pad the number. A missing or half-written file fails the
    // extraction and gives -1, which matches no running child's process id.
    return in >> pid ? pid : -1;
}

void pause_a_little() {
    std::this_thread::sleep_for(10ms);
}

// Whether a server answers on display n's socket, in the file system or in the abstract
// namespace (where a server of another mount namespace, a container's, leaves no file here).
bool someone_answers(int n) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    for (const bool abstract : {false, true}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            // Without a socket there is nothing to ask with, so the answer is no and the caller
            // relies on its checks of the files.
            return false;
        }
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t start = abstract ? 1 : 0; // an abstract name starts with a zero byte
        // For display 90 the path has 18 characters. It goes to offset 0 for the file system and
        // to offset 1 for the abstract name, where the zeroed first byte marks the kind.
        std::memcpy(address.sun_path + start, path.data(), path.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size());
        // The length must be exact: in an abstract name every byte counts, so passing the whole
        // structure would ask for a name with trailing zeros that no server has.
        const bool answered =
            ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0;
        ::close(fd);
        if (answered) {
            return true;
        }
    }
    return false;
}

} // namespace

// Reads the range setting: unset or empty gives the default, "95" gives {95, 95} and "200-260"
// gives {200, 260}. Anything else is refused with an empty result, such as "260-200", "95-", "-95"
// or "1-2-3".
std::optional<DisplayRange> display_range(const char *setting) {
    if (setting == nullptr || *setting == '\0') {
        return DisplayRange{kFirstDisplay, kLastDisplay};
    }
    const std::string text = setting;
    const std::size_t dash = text.find('-');
    const auto number = [](const std::string &digits) -> std::optional<int> {
        // Checked before std::stoi, which would throw on an empty or non-numeric string and accept
        // "12x" as 12. Five digits are at most 99999, so the conversion cannot overflow.
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        const int n = std::stoi(digits);
        return n <= kHighestDisplay ? std::optional<int>(n) : std::nullopt;
    };
    const std::optional<int> first = number(text.substr(0, dash));
    // No dash means one display, so the last is the first. A dash with nothing after it leaves an
    // empty string, which number() refuses.
    const std::optional<int> last =
        dash == std::string::npos ? first : number(text.substr(dash + 1));
    if (!first || !last || *last < *first) {
        return std::nullopt;
    }
    return DisplayRange{*first, *last};
}

// A lock or socket file left behind by a dead server also counts as in use, so that number is
// passed over. The answer can be out of date at once: another process may take the display before
// the caller does, which Xvfb's constructor allows for.
bool display_in_use(int n) {
    const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    return access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0 ||
           someone_answers(n);
}

namespace {} // namespace

// --- Child ---

Child::Child(const std::vector<std::string> &argv, const Options &options) {
    int out_pipe[2] = {-1, -1};
    int in_pipe[2] = {-1, -1};
    // Close-on-exec keeps these ends out of every other program started from here. A stray copy of
    // the write end would keep read_line() from seeing the end of output after this child has
    // exited.
    if (pipe2(out_pipe, O_CLOEXEC) != 0) {
        return;
    }
    if (options.pipe_stdin && pipe2(in_pipe, O_CLOEXEC) != 0) {
        close(out_pipe[0]);
        close(out_pipe[1]);
        return;
    }
    // Everything the child needs is made before the fork: after it only exec-safe calls.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environment(options.env, options.unset);
    std::vector<char *> arg_ptrs = pointers(args);
    std::vector<char *> env_ptrs = pointers(env);
    const std::string folder = options.folder.string();
    const std::string err_file = options.stderr_file.string();
    const pid_t pid = fork();
    if (pid == 0) {
        // The copy made by dup2 does not carry the close-on-exec flag, so standard output survives
        // the exec while the original pipe ends close.
        dup2(out_pipe[1], STDOUT_FILENO);
        if (options.pipe_stdin) {
            dup2(in_pipe[0], STDIN_FILENO);
        } else {
            // Without a pipe the child reads end of file at once instead of competing for the
            // terminal's input.
            const int null_fd = open("/dev/null", O_RDONLY);
            dup2(null_fd, STDIN_FILENO);
        }
        if (!err_file.empty()) {
            // Opened before the change of folder, so a relative path is taken from the parent's
            // working directory. With no file named, the child shares the parent's standard error.
            const int err_fd = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err_fd, STDERR_FILENO);
        }
        if (!folder.empty() && chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        execvpe(arg_ptrs[0], arg_ptrs.data(), env_ptrs.data());
        // Reached only when exec failed. The parent learns of it as exit status 127 from wait(),
        // or 126 for a folder that could not be entered. _exit is needed here because exit would
        // run the parent's exit handlers and flush its copied output buffers a second time.
        _exit(127);
    }
    // The parent must give up its write end, or its own copy would hold the pipe open and the end
    // of output would never arrive.
    close(out_pipe[1]);
    if (options.pipe_stdin) {
        close(in_pipe[0]);
        in_fd_ = in_pipe[1];
    }
    out_fd_ = out_pipe[0];
    // The fork failed. pid_ stays unset, so signal() and wait() do nothing, and the destructor
    // closes the input end if there is one.
    if (pid < 0) {
        close(out_fd_);
        out_fd_ = -1;
        return;
    }
    pid_ = pid;
}

Child::~Child() {
    if (in_fd_ >= 0) {
        close(in_fd_);
    }
    if (out_fd_ >= 0) {
        close(out_fd_);
    }
    // A child whose status was not collected is killed and then reaped, so none outlives its test
    // or stays as a zombie. Once the status is known the process id may belong to another process
    // and must not be signalled.
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<std::string> Child::read_line(std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    for (;;) {
        // Buffered lines are handed out before the end of output or the deadline is looked at, so
        // what a program printed just before exiting can still be read. Text after the last
        // newline is never returned.
        if (const auto end = buffer_.find('\n'); end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            seen_.push_back(line);
            return line;
        }
        if (eof_ || out_fd_ < 0) {
            return std::nullopt;
        }
        // Worked out afresh in each round, so output arriving in small pieces or an interrupted
        // poll cannot stretch the total wait. A remainder under one millisecond rounds down to 0
        // and ends it.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd p{out_fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        char chunk[4096];
        const ssize_t n = ::read(out_fd_, chunk, sizeof chunk);
        if (n <= 0) {
            eof_ = true;
        } else {
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
}

// Lines that do not match are consumed on the way, so a later call cannot find them. With
// `prefix`, "press" accepts "press 200 100"; without it the whole line must be equal. A patience
// of zero returns nothing, even if a matching line is already buffered.
std::optional<std::string> Child::wait_for(const std::string &line, bool prefix,
                                           std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        std::optional<std::string> got = read_line(left);
        if (!got) {
            return std::nullopt;
        }
        if (*got == line || (prefix && got->starts_with(line))) {
            return got;
        }
    }
    return std::nullopt;
}

void Child::write_line(const std::string &line) {
    if (in_fd_ >= 0) {
        const std::string text = line + '\n';
        // The result is dropped because the child may already have gone. In that case the write
        // raises SIGPIPE, so the calling process has to ignore that signal, as XServerTest does.
        [[maybe_unused]] const ssize_t n = ::write(in_fd_, text.data(), text.size());
    }
}

void Child::signal(int sig) {
    if (pid_ > 0 && !status_) {
        kill(pid_, sig);
    }
}

// Polls for the exit and keeps the status, since a process can be reaped only once; later calls
// return the kept value. It does not read the child's output, so a child blocked on a full pipe
// will not finish until read_line() drains it.
std::optional<int> Child::wait(std::chrono::milliseconds patience) {
    if (status_ || pid_ <= 0) {
        return status_;
    }
    const auto deadline = Clock::now() + patience;
    // The check comes before the clock, so a patience of 0ms still looks once. The Xvfb
    // constructor uses that to ask whether its server has died.
    do {
        int raw = 0;
        const pid_t done = waitpid(pid_, &raw, WNOHANG);
        if (done == pid_) {
            // Death by a signal is reported as the shell does it: SIGTERM, number 15, gives 143.
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return status_;
        }
        pause_a_little();
    } while (Clock::now() < deadline);
    return std::nullopt;
}

// --- run ---

Ran run(const std::vector<std::string> &argv, const std::map<std::string, std::string> &env,
        std::chrono::milliseconds patience) {
    Child::Options options;
    options.env = env;
    Child child(argv, options);
    Ran ran;
    if (!child.started()) {
        return ran;
    }
    // Output is drained before waiting, so a talkative program cannot block on a full pipe. The
    // patience applies to each line and then again to the exit, not to the run as a whole.
    while (std::optional<std::string> line = child.read_line(patience)) {
        ran.out += *line + '\n';
    }
    // A program still running by then is reported as -1, and the destructor of `child` kills it.
    ran.status = child.wait(patience).value_or(-1);
    return ran;
}

bool have_program(const std::string &name) {
    // `command -v` is built into the shell, hence the sh around it; its status is 0 only when the
    // name is found.
    return run({"sh", "-c", "command -v " + name + " >/dev/null"}).status == 0;
}

// --- Xvfb ---

Xvfb::Xvfb() {
    const char *setting = std::getenv("HUE13_TEST_DISPLAYS");
    const std::optional<DisplayRange> range = display_range(setting);
    if (!range) {
        // `setting` cannot be null here, because display_range() answers null with the default
        // range.
        why_not_ = std::string("HUE13_TEST_DISPLAYS is \"") + setting +
                   "\": give a display (\"95\") or a range (\"200-260\")";
        return;
    }
    for (int n = range->first; n <= range->last && !child_; ++n) {
        const std::string display = ":" + std::to_string(n);
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (display_in_use(n)) {
            continue;
        }
        Child::Options options;
        options.stderr_file = log_folder_.path() / ("xvfb" + std::to_string(n) + ".txt");
        auto child = std::make_unique<Child>(std::vector<std::string>{"Xvfb", display, "-nolisten",
                                                                      "tcp", "-screen", "0",
                                                                      kScreenSize, "-noreset"},
                                             options);
        if (!child->started()) {
            continue;
        }
        const auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline) {
            // Ends the wait early for a server that exited, for instance because another process
            // took the display after display_in_use() had looked.
            if (child->wait(0ms)) {
                break; // it could not take this display
            }
            // The server that answers must be ours, not one another test started meanwhile:
            // its lock file holds its process id.
            if (lock_holder(lock) == child->pid()) {
                // The lock file proves whose server it is, and opening a connection proves that it
                // accepts clients. Both are needed before a test may use it. The -noreset option
                // keeps the server from resetting when this first connection closes.
                if (Display *d = XOpenDisplay(display.c_str())) {
                    XCloseDisplay(d);
                    // Filling child_ also ends the outer loop. If the deadline passes instead,
                    // `child` goes out of scope, which kills that server, and the next number is
                    // tried.
                    child_ = std::move(child);
                    display_ = display;
                    break;
                }
            }
            pause_a_little();
        }
    }
    if (!child_) {
        why_not_ = "Xvfb is there but would not start on a free display of :" +
                   std::to_string(range->first) + "-" + std::to_string(range->last) +
                   " (HUE13_TEST_DISPLAYS sets the range)";
    }
}

Xvfb::~Xvfb() {
    if (child_) {
        // SIGTERM comes first because it lets the server remove its lock and socket files. A
        // killed server leaves them behind, and display_in_use() would then pass over that display
        // in later runs.
        child_->signal(SIGTERM);
        if (!child_->wait(5s)) {
            child_->signal(SIGKILL);
            child_->wait(5s);
        }
    }
}

int Xvfb::pid() const {
    return child_ ? child_->pid() : -1;
}

// --- XSession ---

XSession::XSession(const std::string &display) : name_(display), env_{{"DISPLAY", display}} {
    // The handler belongs to the whole process, not to this connection, so it stays in force after
    // the session is gone.
    XSetErrorHandler(note_error);
    display_ = XOpenDisplay(display.c_str());
}

XSession::~XSession() {
    if (display_ != nullptr) {
        XCloseDisplay(dpy(display_));
    }
}

std::optional<std::string> XSession::xdotool(const std::vector<std::string> &args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    // run() returns only once xdotool has finished, so successive calls keep their order. The
    // program under test may still have the events ahead of it, which is why tests wait for its
    // output.
    Ran ran = run(argv, env_);
    if (ran.status != 0) {
        return std::nullopt;
    }
    return ran.out;
}

// `name` is a regular expression, anchored here to match the whole title. When several windows
// match, the first one listed is returned; 0 means that none appeared in time.
unsigned long XSession::find_window(const std::string &name, std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    do {
        if (auto out = xdotool({"search", "--name", "^" + name + "$"})) {
            std::istringstream lines(*out);
            unsigned long id = 0;
            if (lines >> id && id != 0) {
                return id;
            }
        }
        pause_a_little();
    } while (Clock::now() < deadline);
    return 0;
}

bool XSession::window_exists(const std::string &name) {
    // Relies on xdotool's search exiting with a failure when nothing matches, which xdotool()
    // turns into an empty result.
    return xdotool({"search", "--name", "^" + name + "$"}).has_value();
}

bool XSession::wait_gone(const std::string &name, std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    do {
        if (!window_exists(name)) {
            return true;
        }
        pause_a_little();
    } while (Clock::now() < deadline);
    return false;
}

Geometry XSession::geometry(unsigned long window) {
    Geometry g;
    XWindowAttributes a{};
    if (display_ == nullptr || XGetWindowAttributes(dpy(display_), window, &a) == 0) {
        return g;
    }
    Window child = 0;
    // The position in the attributes is relative to the parent window. Translating the window's
    // own corner (0, 0) to the root gives screen coordinates, also when a window manager has put a
    // frame around it.
    XTranslateCoordinates(dpy(display_), window, DefaultRootWindow(dpy(display_)), 0, 0, &g.x, &g.y,
                          &child);
    g.w = a.width;
    g.h = a.height;
    return g;
}

bool XSession::wait_size(unsigned long window, int w, int h, std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    do {
        const Geometry g = geometry(window);
        if (g.w == w && g.h == h) {
            return true;
        }
        pause_a_little();
    } while (Clock::now() < deadline);
    return false;
}

std::optional<std::pair<int, int>> XSession::pointer() {
    if (display_ == nullptr) {
        return std::nullopt;
    }
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(dpy(display_), DefaultRootWindow(dpy(display_)), &root, &child, &rx, &ry,
                       &wx, &wy, &mask)) {
        return std::nullopt;
    }
    // Root coordinates, to be compared with a window position by subtracting the x and y of
    // geometry().
    return std::make_pair(rx, ry);
}

void XSession::focus(unsigned long window) {
    xdotool({"windowfocus", std::to_string(window)});
    // Keys from type() and key() go to whichever window has the focus, so typing before the server
    // reports the change would lose them. After kPatience it returns without a sign of failure.
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(dpy(display_), &focused, &revert);
        if (focused == window) {
            return;
        }
        pause_a_little();
    }
}

void XSession::move(unsigned long window, int x, int y) {
    xdotool(
        {"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y)});
}

void XSession::move_by(int dx, int dy) {
    // The "--" ends the options, so that a negative distance such as -5 is not read as one.
    xdotool({"mousemove_relative", "--", std::to_string(dx), std::to_string(dy)});
}

void XSession::park_pointer() {
    // The bottom right pixel of the screen, (1279, 1023), since coordinates start at 0.
    xdotool({"mousemove", std::to_string(kScreenWidth - 1), std::to_string(kScreenHeight - 1)});
}

void XSession::press(int button) {
    xdotool({"mousedown", std::to_string(button)});
}

void XSession::release(int button) {
    xdotool({"mouseup", std::to_string(button)});
}

void XSession::click(unsigned long window, int x, int y, int button) {
    move(window, x, y);
    press(button);
    release(button);
}

void XSession::type(const std::string &text) {
    // The 20 milliseconds between keystrokes give the receiving program time to take each one.
    xdotool({"type", "--delay", "20", text});
}

void XSession::key(const std::string &keys) {
    xdotool({"key", keys});
}

void XSession::resize(unsigned long window, int w, int h) {
    xdotool({"windowsize", std::to_string(window), std::to_string(w), std::to_string(h)});
}

std::string XSession::title(unsigned long window) {
    if (display_ == nullptr) {
        return {};
    }
    Display *d = dpy(display_);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    std::string name;
    // The length is counted in units of four bytes, so at most 4096 bytes of the title are read. A
    // window without this property gives no text, and the result is an empty string.
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr) {
        name.assign(reinterpret_cast<const char *>(data), items);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return name;
}

// Compares whole titles literally, unlike find_window() with its pattern, and looks only at the
// root's direct children. A window inside a window manager's frame is therefore not found.
unsigned long XSession::find_titled(const std::string &wanted, std::chrono::milliseconds patience) {
    if (display_ == nullptr) {
        return 0;
    }
    Display *d = dpy(display_);
    const auto deadline = Clock::now() + patience;
    do {
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        unsigned long found = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) != 0) {
            for (unsigned int i = 0; i < count && found == 0; ++i) {
                if (title(children[i]) == wanted) {
                    found = children[i];
                }
            }
            // The server's list is allocated anew in each round and must be freed whether or not a
            // title matched; with no children the pointer stays null.
            if (children != nullptr) {
                XFree(children);
            }
        }
        if (found != 0) {
            return found;
        }
        pause_a_little();
    } while (Clock::now() < deadline);
    return 0;
}

// Returns the last title seen, not just success or failure, so that a failed comparison in a test
// shows what the window really said.
std::string XSession::wait_title(unsigned long window, const std::string &expected,
                                 std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    std::string seen;
    do {
        seen = title(window);
        if (seen == expected) {
            return seen;
        }
        pause_a_little();
    } while (Clock::now() < deadline);
    return seen;
}

// Asks the program to close the window, as a window manager does for its close button. Nothing is
// destroyed here: the program acts on the message itself, so callers wait for its exit or for the
// window to go.
void XSession::close(unsigned long window) {
    if (display_ == nullptr) {
        return;
    }
    Display *d = dpy(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(d, window, False, NoEventMask, &event);
    // No reply is awaited, so without the flush the message could stay in Xlib's output buffer
    // while the test waits for its effect.
    XFlush(d);
}

Picture XSession::picture(unsigned long window) {
    Picture p;
    if (display_ == nullptr) {
        return p;
    }
    Display *d = dpy(display_);
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, window, &a) == 0) {
        return p;
    }
    // The server refuses this for a window that is not viewable or lies partly off the screen, and
    // the result is then an empty picture.
    XImage *image = XGetImage(d, window, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return p;
    }
    p.w = a.width;
    p.h = a.height;
    p.pixels.resize(static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h));
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            // Stored row by row: in a 640 wide window, (3, 2) is at index 1283. The mask drops
            // bits above the 24 of the colour, so values compare directly with 0xRRGGBB constants.
            p.pixels[static_cast<std::size_t>(y * p.w + x)] =
                static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return p;
}

uint32_t XSession::wait_pixel(unsigned long window, int x, int y, uint32_t rgb,
                              std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    // No pixel can have this value, as picture() keeps only 24 bits. Getting it back means the
    // point was never inside a captured picture.
    uint32_t seen = 0xFFFFFFFF;
    do {
        // Takes the whole window afresh each time, since the program draws at its own pace; the
        // last colour seen is returned if the wanted one never comes.
        const Picture p = picture(window);
        if (x < p.w && y < p.h) {
            seen = p.at(x, y);
            if (seen == rgb) {
                return seen;
            }
        }
        pause_a_little();
    } while (Clock::now() < deadline);
    return seen;
}

} // namespace xtest
