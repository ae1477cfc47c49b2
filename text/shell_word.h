// text/shell_word.h — a word as a POSIX shell reads it back whole, for the command lines hue13
// prints for you to paste (a recording's replay line).
//
// A word of letters, digits and `_ . / + - , : = @ %` stays as it is; any other is put in single
// quotes (a quote in it as '\''), and one holding a control byte (a line break in a file name)
// in bash's $'...' with the byte as \xNN, so the printed line stays one line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace text {

inline std::string shell_word(std::string_view word) {
    const auto plain = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("_./+-,:=@%").find(static_cast<char>(c)) != std::string_view::npos;
    };
    const auto control = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    bool all_plain = !word.empty();
    bool any_control = false;
    for (const char c : word) {
        all_plain = all_plain && plain(static_cast<unsigned char>(c));
        any_control = any_control || control(static_cast<unsigned char>(c));
    }
    if (all_plain) {
        return std::string(word);
    }
    std::string quoted = any_control ? "$'" : "'";
    for (const char c : word) {
        if (!any_control) {
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        } else if (control(static_cast<unsigned char>(c))) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            quoted += escaped;
        } else {
            quoted += c == '\'' || c == '\\' ? std::string{'\\', c} : std::string(1, c);
        }
    }
    return quoted + "'";
}

} // namespace text
