// pc/call_log.cpp — the program's conversation with the machine, recorded in order for tests.
#include "pc/call_log.h"

#include <algorithm>
#include <cstdio>

namespace pc {

namespace {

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

std::string mouse_name(uint16_t function) {
    switch (function) {
    case 0x00:
        return "mouse reset";
    case 0x01:
        return "mouse show";
    case 0x02:
        return "mouse hide";
    case 0x03:
        return "mouse status";
    case 0x04:
        return "mouse set position";
    case 0x07:
        return "mouse x range";
    case 0x08:
        return "mouse y range";
    case 0x0B:
        return "mouse motion";
    case 0x1F:
        return "mouse disable";
    default:
        return "mouse function " + hex(function);
    }
}

std::string video_name(uint16_t function) {
    switch (function) {
    case 0x00:
        return "set mode";
    case 0x0F:
        return "get mode";
    case 0x02:
        return "set text cursor";
    case 0x1010:
        return "set register";
    default:
        return "video function " + hex(function);
    }
}

std::string keyboard_name(uint16_t function) {
    switch (function) {
    case 0x2108:
        return "char input";
    case 0x210B:
        return "key status";
    case 0x2102:
        return "char output";
    case 0x1602:
        return "shift flags";
    case 0x1603:
        return "typematic";
    case 0x0900:
        return "keyboard interrupt";
    default:
        return "keyboard function " + hex(function);
    }
}

std::string service_name(const Call &call) {
    switch (call.service) {
    case Service::kVideo:
        return video_name(call.function);
    case Service::kMouse:
        return mouse_name(call.function);
    case Service::kKeyboard:
        return keyboard_name(call.function);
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
        last_screen_.assign(screen_.begin(), screen_.end());
    }
}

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
