// host/session/open_file.h — a file the person hands the editor from outside it: dropped on the
// window, or picked from the recent files.
//
// A PNG is a picture: it opens the preview beside the editor (an indexed one as it stands, a
// truecolour one quantised), which is the host's to show. Any other file is a palette, loaded
// through the editor's own File, Load, so the program sees an ordinary Load and the session an
// ordinary palette file: the desk clicks the menu title holding the item "Load" and the item, as
// the person would (app/host_menu.h gives where), types the file's whole name into the dialog
// and presses Enter. The dialog takes names of at most 255 characters, each a printable ASCII
// one (32..126); another name cannot be typed, and is refused with that reason.
#pragma once

#include "files/outcome.h"
#include "host/input/input_queue.h"

#include <filesystem>
#include <vector>

namespace session {

// Where the person clicks for a menu item: its menu's title on the menu bar, then its row in the
// drop-down, in screen pixels.
struct MenuPoints {
    int title_x = 0, title_y = 0;
    int item_x = 0, item_y = 0;
};

// Whether `file` opens as a picture (a .png, in any case) rather than loads as a palette.
bool is_picture_file(const std::filesystem::path &file);

// The person's steps that load `file` through Load at `load`: the two clicks, the name typed and
// Enter, the pointer put back at `pointer` after them; why not when the name cannot be typed.
files::Outcome load_steps(const std::filesystem::path &file, const MenuPoints &load,
                          std::pair<int, int> pointer, std::vector<host_input::InputStep> &steps);

} // namespace session
