// tests/window/xtransfer.cpp — the CLIPBOARD and XDND as another program speaks them.
#include "tests/window/xtransfer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <cctype>
#include <cstdio>
#include <vector>

namespace xtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
// Two threads share one X connection here. The caller's thread sends requests from copy(),
// clipboard() and drop(), while serve() on its own thread reads the events, hands selection
// requests to answer() and records the replies. A reply reaches the waiting caller through
// clipboard_answer_ or drop_state_, which wait_until() polls. mutex_ guards the connection and the
// held texts, so a wait must run without it, or serve() could not read the reply being waited for.
constexpr auto kPatience = 20s;

Display *dpy(void *display) {
    return static_cast<Display *>(display);
}

Atom atom(void *display, const char *name) {
    return XInternAtom(dpy(display), name, False);
}

// A path as a file: URI, every byte but the unreserved ones and '/' written as %XX.
std::string file_uri(const std::string &path) {
    std::string uri = "file://";
    for (const char c : path) {
        // isalnum is undefined for a negative char, and a sign-extended byte would print as more
        // than two hex digits.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += c;
        } else {
            // Room for '%', two digits and the closing zero: a space becomes %20, the byte 0xC3
            // becomes %C3.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", u);
            uri += escaped;
        }
    }
    // A text/uri-list ends each URI with CR LF, even when there is only one.
    return uri + "\r\n";
}

// Tests `ready` before the clock, so a condition that already holds succeeds without sleeping.
// `ready` runs on the caller's thread and may have side effects, as in clipboard(), where it also
// copies the answer out.
template <typename Ready> bool wait_until(Ready ready) {
    const auto deadline = Clock::now() + kPatience;
    while (!ready()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

} // namespace

Transfer::Transfer(const std::string &display) {
    display_ = XOpenDisplay(display.c_str());
    // With no display there is no window and no thread; the destructor allows for both.
    if (display_ == nullptr) {
        return;
    }
    window_ =
        XCreateSimpleWindow(dpy(display_), DefaultRootWindow(dpy(display_)), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy(display_), window_, PropertyChangeMask);
    XFlush(dpy(display_));
    // Started last, because serve() uses the connection and the window at once.
    server_ = std::thread([this] { serve(); });
}

Transfer::~Transfer() {
    // The thread must be gone before the window and connection are destroyed, since serve() uses
    // them until it sees stop_; its poll timeout keeps the join short.
    stop_ = true;
    if (server_.joinable()) {
        server_.join();
    }
    if (display_ != nullptr) {
        XDestroyWindow(dpy(display_), window_);
        XCloseDisplay(dpy(display_));
    }
}

void Transfer::copy(const std::string &text) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // The text changes under the same lock that takes ownership, so serve() cannot answer a
    // request with the old text once the selection has been claimed.
    clipboard_text_ = text;
    XSetSelectionOwner(dpy(display_), atom(display_, "CLIPBOARD"), window_, CurrentTime);
    XFlush(dpy(display_));
}

std::optional<std::string> Transfer::clipboard() {
    {
        const std::lock_guard<std::mutex> answered(answer_mutex_);
        // Cleared before asking, or the answer to an earlier call would end the wait below at
        // once.
        clipboard_answer_.reset();
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The owner writes its text into the HUE13_TRANSFER property of our window; serve()
        // collects it when SelectionNotify arrives. This also works when this Transfer is itself
        // the owner, as serve() answers that request too.
        XConvertSelection(dpy(display_), atom(display_, "CLIPBOARD"), atom(display_, "UTF8_STRING"),
                          atom(display_, "HUE13_TRANSFER"), window_, CurrentTime);
        XFlush(dpy(display_));
    }
    std::optional<std::string> text;
    wait_until([&] {
        const std::lock_guard<std::mutex> answered(answer_mutex_);
        // The outer optional says whether a reply came, the inner one whether it held text. A
        // refusal therefore ends the wait at once with an empty result instead of running to the
        // deadline.
        if (clipboard_answer_) {
            text = *clipboard_answer_;
            return true;
        }
        return false;
    });
    return text;
}

bool Transfer::drop(unsigned long window, int x, int y, const std::string &file) {
    // Every XDND message to the target carries our window in l[0], which tells the target where to
    // send its Status and Finished. Callers must hold mutex_.
    const auto send = [&](const char *type, long l1, long l2, long l3, long l4) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = dpy(display_);
        event.xclient.window = window;
        event.xclient.message_type = atom(display_, type);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(window_);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent(dpy(display_), window, False, NoEventMask, &event);
        XFlush(dpy(display_));
    };
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        dropped_uri_ = file_uri(file);
        // Reset before the messages go out, so that only a reply to this drag can move it.
        drop_state_ = 0;
        int root_x = 0, root_y = 0;
        Window child = 0;
        // XDND positions are in root window coordinates, while x and y are relative to the target.
        XTranslateCoordinates(dpy(display_), window, DefaultRootWindow(dpy(display_)), x, y,
                              &root_x, &root_y, &child);
        XSetSelectionOwner(dpy(display_), atom(display_, "XdndSelection"), window_, CurrentTime);
        // The top byte carries protocol version 5. The low bit stays clear, meaning that the types
        // offered all fit in this message; here there is one.
        send("XdndEnter", 5L << 24, static_cast<long>(atom(display_, "text/uri-list")), 0, 0);
        // x goes in the high 16 bits and y in the low ones: (300, 200) is sent as 300 * 65536 +
        // 200 = 19661000.
        send("XdndPosition", 0, static_cast<long>(root_x) << 16 | root_y, CurrentTime,
             static_cast<long>(atom(display_, "XdndActionCopy")));
    }
    // The lock is released here so serve() can receive XdndStatus. A refusal (-1) ends the wait as
    // an acceptance does, and the second test then tells them apart; no XdndDrop is sent after a
    // refusal or a timeout.
    if (!wait_until([&] { return drop_state_ != 0; }) || drop_state_ < 0) {
        return false;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        send("XdndDrop", 0, CurrentTime, 0, 0);
    }
    return wait_until([&] { return drop_state_ == 2; });
}

void Transfer::serve() {
    pollfd fd{ConnectionNumber(dpy(display_)), POLLIN, 0};
    while (!stop_) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // XPending also flushes output and reads what has arrived, so XNextEvent never blocks
            // while mutex_ is held.
            while (XPending(dpy(display_)) > 0) {
                XEvent event;
                XNextEvent(dpy(display_), &event);
                if (event.type == SelectionRequest) {
                    answer(&event.xselectionrequest);
                } else if (event.type == SelectionNotify) {
                    std::optional<std::string> text;
                    // None means that the owner refused the conversion or that there is no owner.
                    if (event.xselection.property != None) {
                        Atom type = 0;
                        int format = 0;
                        unsigned long items = 0, left = 0;
                        unsigned char *data = nullptr;
                        // The length counts 32-bit units, so up to 4 MiB is read. True deletes the
                        // property once it has been read to its end.
                        if (XGetWindowProperty(dpy(display_), window_, event.xselection.property, 0,
                                               1 << 20, True, AnyPropertyType, &type, &format,
                                               &items, &left, &data) == Success &&
                            data != nullptr) {
                            text = std::string(reinterpret_cast<const char *>(data), items);
                            XFree(data);
                        }
                    }
                    // Taken while mutex_ is held. clipboard() never holds both locks together, so
                    // the order cannot deadlock.
                    const std::lock_guard<std::mutex> answered(answer_mutex_);
                    clipboard_answer_ = text;
                } else if (event.type == ClientMessage &&
                           event.xclient.message_type == atom(display_, "XdndStatus")) {
                    // Bit 0 of l[1] is the target's word on whether it would accept a drop at this
                    // position.
                    drop_state_ = (event.xclient.data.l[1] & 1) != 0 ? 1 : -1;
                } else if (event.type == ClientMessage &&
                           event.xclient.message_type == atom(display_, "XdndFinished")) {
                    drop_state_ = 2;
                }
            }
        }
        // The timeout matters beyond stop_: a call on the other thread that waits for a server
        // reply can pull events into Xlib's queue, leaving the socket quiet. Looking again every
        // 10 ms finds them.
        poll(&fd, 1, 10);
    }
}

// Runs on the serve() thread with mutex_ already held, so it must not lock it again.
void Transfer::answer(const void *request_event) {
    const auto &request = *static_cast<const XSelectionRequestEvent *>(request_event);
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Old requestors may leave the property as None; the convention is then to use the target atom
    // as the property name.
    reply.property = request.property != None ? request.property : request.target;
    const Atom uri_list = atom(display_, "text/uri-list");
    const Atom utf8 = atom(display_, "UTF8_STRING");
    if (request.target == atom(display_, "TARGETS")) {
        // Xlib takes format 32 data as an array of long-sized items, which Atom is, so the vector
        // can be passed as it stands.
        const std::vector<Atom> targets = {atom(display_, "TARGETS"), utf8, XA_STRING, uri_list};
        XChangeProperty(dpy(display_), request.requestor, reply.property, XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(targets.data()),
                        static_cast<int>(targets.size()));
    } else if (request.target == uri_list || request.target == utf8 ||
               request.target == XA_STRING || request.target == atom(display_, "TEXT") ||
               request.target == atom(display_, "text/plain;charset=utf-8")) {
        // One window owns both selections, so the selection named in the request decides between
        // the dropped file and the copied text.
        const std::string &data =
            request.selection == atom(display_, "XdndSelection") ? dropped_uri_ : clipboard_text_;
        XChangeProperty(dpy(display_), request.requestor, reply.property, request.target, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(data.data()),
                        static_cast<int>(data.size()));
    } else {
        // A notification with no property tells the requestor that this target is refused, so it
        // need not wait.
        reply.property = None;
    }
    // Sent after the property is written, since the requestor reads it on this event. With an
    // empty event mask it goes to the client that created the window.
    XSendEvent(dpy(display_), request.requestor, False, NoEventMask,
               reinterpret_cast<XEvent *>(&reply));
    XFlush(dpy(display_));
}

} // namespace xtest
