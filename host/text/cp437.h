// host/text/cp437.h — characters as code page 437 bytes, as the PC's keyboard delivers them.
//
// Printable ASCII stands for itself; characters outside it go to the byte of code page 437 that
// shows them, where there is one. The window's text input and the page's keys both come here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace text {

// The code page 437 byte for a Unicode character, when there is one.
std::optional<uint8_t> cp437_for(char32_t codepoint);
// The characters of a UTF-8 text as code page 437 bytes; others are dropped.
std::vector<uint8_t> cp437_text(std::string_view utf8);

} // namespace text
