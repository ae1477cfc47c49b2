// host/text/cp437.cpp — characters as code page 437 bytes.
#include "host/text/cp437.h"

#include <array>

namespace text {
namespace {

// Unicode characters of code page 437's bytes 128..255.
constexpr std::array<char32_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

} // namespace

// Maps Unicode characters to code page bytes, one at a time here and for whole UTF-8 texts in
// cp437_text, which decodes each sequence and asks this function for its byte. ASCII 32 to 126
// maps to itself; for the rest the position in the table plus 128 is the byte, so U+00E9 at
// position 2 gives 130. Control characters and 127 have no byte, so they are dropped from texts
// like any other character without one.
std::optional<uint8_t> cp437_for(char32_t codepoint) {
    if (codepoint >= 32 && codepoint <= 126) {
        return static_cast<uint8_t>(codepoint);
    }
    for (std::size_t i = 0; i < kCp437High.size(); ++i) {
        if (kCp437High[i] == codepoint) {
            return static_cast<uint8_t>(128 + i);
        }
    }
    return std::nullopt;
}

std::vector<uint8_t> cp437_text(std::string_view utf8) {
    std::vector<uint8_t> out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Made unsigned first, since a plain char may be negative and would then pass the test for
        // ASCII.
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            // The lead byte gives the top bits and each following byte six more: C3 A9 gives 3,
            // then 3 * 64 + 41 = 233, which is U+00E9.
            cp = lead & 0x1Fu;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0Fu;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07u;
            extra = 3;
        } else {
            // Bytes from 0xF8 up end here as well; one byte is skipped and decoding resumes at the
            // next.
            ++i; // a stray continuation byte
            continue;
        }
        ++i;
        bool valid = true;
        for (int k = 0; k < extra; ++k, ++i) {
            if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
                valid = false;
                // Leaves i on the byte that did not fit, so it is read again as a lead: C3 41
                // drops the C3 and still yields "A".
                break;
            }
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
        }
        if (valid) {
            if (auto byte = cp437_for(cp)) {
                out.push_back(*byte);
            }
        }
    }
    return out;
}

} // namespace text
