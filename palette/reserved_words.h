// palette/reserved_words.h — the names C, NASM and QBasic keep for themselves.
//
// A palette written as source code is named after its file (palette/code_export.h); a name one
// of these languages reserves would not build, or would silently build into something else, so
// it is never used as it stands.
#pragma once

#include <string_view>
#include <vector>

namespace palconv {

// True for a C keyword (C89 to C23, GNU's, the DOS compilers' far, near, huge, interrupt,
// pascal, cdecl) or a name the standard headers declare or define, in its own letter case.
bool reserved_in_c(std::string_view word);
// True for a name NASM takes as its own (instructions, prefixes, registers, directives,
// standard macros); `lower_case` as the word's lower-case letters.
bool reserved_in_nasm(std::string_view lower_case);
// True for a QBasic keyword; `lower_case` as the word's lower-case letters.
bool reserved_in_basic(std::string_view lower_case);

enum class Language { c, nasm, basic };
// Every word of a list, for the tests that build a palette named after each.
std::vector<std::string_view> reserved_words(Language language);

} // namespace palconv
