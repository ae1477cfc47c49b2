// host/text/ascii_title.h — a title in plain ASCII, for a desktop that reads titles only so.
//
// The title holds a dash and a bullet ("hue13 — mine.gpl •"); where only ASCII is read (X11's
// old WM_NAME) it reads "hue13 - mine.gpl *".
#pragma once

#include <string>

namespace text {

// The title in ASCII: the dash as "-", the bullet as "*", any other character beyond ASCII "?".
std::string ascii_title(const std::string &utf8);

} // namespace text
