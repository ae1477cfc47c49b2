// palette/editor_entries.h — the entries the editor's own screen is drawn in.
//
// The grid's lines and frames, the menus, the dialogs, the buttons, the readout and the mouse
// cursor are drawn in these 14 entries. A picture quantised for the editor leaves them as they
// are, so the editor stays readable: by default in `hue13 --preview`, on asking in
// `palconv quantise --keep editor`.
#pragma once

#include <array>
#include <string_view>

namespace palconv {

inline constexpr std::array<int, 14> kEditorEntries = {0,  1,  7,  8,  14, 15, 17,
                                                       18, 20, 22, 23, 63, 80, 127};

// The word --keep takes for them.
inline constexpr std::string_view kEditorKeepWord = "editor";

} // namespace palconv
