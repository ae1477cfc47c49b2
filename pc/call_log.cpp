// pc/call_log.cpp — the program's conversation with the machine, recorded in order for tests.
#include "pc/call_log.h"

#include <algorithm>
#include <cstdio>
#include <span>

namespace pc {

namespace {

// Keeps an ordered list of the program's service calls and turns each entry into one line of text.
// Services hand their entries to record, which first compares the watched display memory with a
// saved copy, so drawing done between two calls gets its own entry ahead of the later one.
// Stopping or reading the list while the log is on makes the same comparison, so drawing after the
// last call is not lost. The screen is held as a view, so its memory must stay valid while the log
// is on.
std::string numbers(const std::vector<int> &values) {
    std::string out;
    for (int v : values) {
        out += ' ' + std::to_string(v);
    }
    return out;
}

std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%Xh", value);
    return text;
}

struct Name {
    uint16_t function;
    const char *name;
};

constexpr Name kVideoNames[] = {
    {0x00, "set mode"}, {0x0F, "get mode"}, {0x02, "set text cursor"}, {0x1010, "set register"}};
constexpr Name kMouseNames[] = {
    {0x00, "mouse reset"},   {0x01, "mouse show"},         {0x02, "mouse hide"},
    {0x03, "mouse status"},  {0x04, "mouse set position"}, {0x07, "mouse x range"},
    {0x08, "mouse y range"}, {0x0B, "mouse motion"},       {0x1F, "mouse disable"}};
constexpr Name kKeyboardNames[] = {{0x2108, "char input"},  {0x210B, "key status"},
                                   {0x2102, "char output"}, {0x1602, "shift flags"},
                                   {0x1603, "typematic"},   {0x0900, "keyboard interrupt"}};

// The function's name in `names`, or `what` and its number.
std::string name_in(std::span<const Name> names, uint16_t function, const char *what) {
    // A number not in the table still gives a readable line: 13h with "video" becomes "video
    // function 13h".
    for (const Name &n : names) {
        if (n.function == function) {
            return n.name;
        }
    }
    return std::string(what) + " function " + hex(function);
}

std::string service_name(const Call &call) {
    switch (call.service) {
    case Service::kVideo:
        return name_in(kVideoNames, call.function, "video");
    case Service::kMouse:
        return name_in(kMouseNames, call.function, "mouse");
    case Service::kKeyboard:
        return name_in(kKeyboardNames, call.function, "keyboard");
    case Service::kPort:
        return "out " + hex(call.function);
    case Service::kDisk:
        return (call.function == kDiskOpen ? "open " : "close ") + call.name;
    case Service::kScreenWritten:
        return "screen written";
    }
    return "?";
}

} // namespace

std::string describe(const Call &call) {
    std::string out = service_name(call) + numbers(call.arguments);
    if (!call.results.empty()) {
        out += " ->" + numbers(call.results);
    }
    return out;
}

void CallLog::start(std::span<const uint8_t> screen) {
    on_ = true;
    screen_ = screen;
    // This copy is the reference for the first comparison, so what is already on the screen yields
    // no entry.
    last_screen_.assign(screen.begin(), screen.end());
    calls_.clear();
}

void CallLog::stop() {
    if (on_) {
        note_screen();
    }
    on_ = false;
}

void CallLog::note_screen() {
    // However many writes fall between two comparisons, they make one entry, and memory changed
    // and then restored makes none.
    if (!std::equal(screen_.begin(), screen_.end(), last_screen_.begin(), last_screen_.end())) {
        calls_.push_back({Service::kScreenWritten, 0, {}, {}, {}});
        last_screen_.assign(screen_.begin(), screen_.end());
    }
}

void CallLog::record(Call call) {
    if (!on_) {
        return;
    }
    note_screen();
    calls_.push_back(std::move(call));
}

void CallLog::disk_open(const std::string &name, const std::string &mode, bool opened) {
    Call call{Service::kDisk, kDiskOpen, {}, {opened ? 1 : 0}, name + ' ' + mode};
    record(std::move(call));
}

void CallLog::disk_close(const std::string &name, bool closed) {
    record({Service::kDisk, kDiskClose, {}, {closed ? 1 : 0}, name});
}

void CallLog::screen_set_by_machine() {
    if (on_) {
        // Program drawing not yet noted is absorbed here too; it is listed only if a record call
        // came before this one.
        last_screen_.assign(screen_.begin(), screen_.end());
    }
}

// The reference is to the live list: later calls add to it and start empties it.
const std::vector<Call> &CallLog::calls() {
    if (on_) {
        note_screen();
    }
    return calls_;
}

std::vector<std::string> CallLog::lines() {
    std::vector<std::string> out;
    for (const Call &call : calls()) {
        out.push_back(describe(call));
    }
    return out;
}

} // namespace pc
