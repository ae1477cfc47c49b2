// files/printable.h — text from files and command lines as it may reach a terminal.
//
// Every message hue13 and palconv print can quote bytes a user did not write: a word of a script,
// a line of a palette file, a file's name. A control byte among them (C0, DEL, or a C1 control in
// UTF-8) or a byte that is not UTF-8 is shown as \xNN, so a message cannot move the cursor,
// change colours or retitle the terminal. Other UTF-8 (a name in any script) stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace files {

std::string printable(std::string_view text);

} // namespace files
