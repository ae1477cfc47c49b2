// menu/menu_text.h — lengths of the menu table's entries, as the layout measures them.
//
// A title counts its line terminator, which gives every title one empty cell on its right.
#pragma once

#include <cstdint>
#include <cstring>

inline int16_t entrylength(const uint8_t *entry) {
    return static_cast<int16_t>(strlen(reinterpret_cast<const char *>(entry)));
}
