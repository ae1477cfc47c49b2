// files/printable.cpp — escaping what a terminal would take as a control.
#include "files/printable.h"

#include <cstdio>

namespace files {

// Walks the text one UTF-8 sequence at a time, taking the length from the lead byte and checking
// the continuation bytes, then copies the sequence or escapes its first byte. Newline and tab are
// escaped too.
std::string printable(std::string_view text) {
    std::string shown;
    std::size_t i = 0;
    const auto escape = [&shown](unsigned char byte) {
        // Exactly enough for a backslash, an x, two hex digits and the closing zero.
        char code[5];
        std::snprintf(code, sizeof code, "\\x%02x", byte);
        shown += code;
    };
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = byte < 0x80                    ? 1
                                   : byte >= 0xC2 && byte <= 0xDF ? 2
                                   : byte >= 0xE0 && byte <= 0xEF ? 3
                                   : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                                  : 0;
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        const bool c1 =
            whole && length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (!whole || c1 || byte < 0x20 || byte == 0x7F) {
            escape(byte);
            // Moves one byte only, so what follows a bad lead byte is judged afresh: C2 9B gives
            // \xc2, then 9B, no lead byte, gives \x9b.
            ++i;
            continue;
        }
        shown += text.substr(i, length);
        i += length;
    }
    return shown;
}

} // namespace files
