// tests/window/xtransfer.h — the X clipboard and a file dropped, as another program makes them.
//
// What a person copies in another program, and what they drag from a file manager, reach a
// window through X selections: the CLIPBOARD for copy and paste, and for a drop the XDND protocol
// (Enter, Position, Status, Drop, the dropped file's URI through the XdndSelection, Finished).
// Each Transfer is a program of its own to the server: its own connection and an unmapped window,
// and a thread that answers the requests for what it holds until it goes. Every wait has a
// deadline that only guards against hanging; nothing is timed.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace xtest {

class Transfer {
  public:
    explicit Transfer(const std::string &display);
    ~Transfer();
    Transfer(const Transfer &) = delete;
    Transfer &operator=(const Transfer &) = delete;
    bool connected() const { return display_ != nullptr; }

    // Holds `text` on the CLIPBOARD, as a program that copied it does, answering every window
    // that asks for it.
    void copy(const std::string &text);
    // What the CLIPBOARD's owner hands over as UTF-8 text; nothing when there is none or no
    // answer came.
    std::optional<std::string> clipboard();
    // Drags `file` onto `window` and drops it at window pixel (x, y); true once the window said
    // it took it (XdndFinished, accepted).
    bool drop(unsigned long window, int x, int y, const std::string &file);

  private:
    void serve();
    void answer(const void *request);

    void *display_ = nullptr;
    unsigned long window_ = 0;
    std::mutex mutex_; // the connection is this thread's or serve()'s, one at a time
    std::string clipboard_text_;
    std::string dropped_uri_;
    std::mutex answer_mutex_; // the answer to clipboard(), written by serve()
    std::optional<std::optional<std::string>> clipboard_answer_;
    std::atomic<bool> stop_{false};
    std::atomic<int> drop_state_{0}; // 0 none, 1 status accepted, 2 finished, -1 refused
    std::thread server_;
};

} // namespace xtest
