// host/text/ascii_title.cpp — a title in plain ASCII.
#include "host/text/ascii_title.h"

#include <algorithm>
#include <string_view>

namespace text {

// Walks the bytes once: those below 0x80 are copied, and each longer sequence, measured from its
// lead byte, becomes one character.
std::string ascii_title(const std::string &utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // Clipped to the bytes left, so a title cut off inside a character ends in '?'.
        const std::string_view sequence(utf8.data() + i, std::min(length, utf8.size() - i));
        out += sequence == "\u2014" ? '-' : sequence == "\u2022" ? '*' : '?';
        i += sequence.size();
    }
    return out;
}

} // namespace text
