// host/program_bridge.h — the session desk's bridge to the program, for every host that runs it.
//
// The desk (host/session/desk.h) reaches the program only through the functions app/host_palette.h
// and app/host_menu.h offer for it and through the program's own save (app/palfile.h), whose
// reason, when it fails, is the one the PC's disk kept (pc/disk.h): the system's words or the
// translator's, naming the file.
#pragma once

#include "app/host_menu.h"
#include "app/host_palette.h"
#include "app/palfile.h"
#include "host/session/desk.h"
#include "pc/machine.h"

#include <filesystem>
#include <span>

namespace host {

// Writes `colours` to `file` as Save as... does; why not, when it failed.
inline files::Outcome save_program_palette(const std::filesystem::path &file,
                                           std::span<const uint8_t, 768> colours) {
    const uint64_t before = pc::machine().disk().last_failure().serial;
    if (savepalette(file.c_str(), colours.data()) == palsaved) {
        return {};
    }
    const pc::FileFailure &failure = pc::machine().disk().last_failure();
    return failure.serial != before ? failure.why : file.string() + ": cannot write it";
}

// Where the menu item `item` is (app/host_menu.h), for the desk's Load of a file from outside.
inline bool program_menu_item(const char *item, session::MenuPoints &points) {
    int16_t title_x = 0, title_y = 0, item_x = 0, item_y = 0;
    if (menu_item_points(item, &title_x, &title_y, &item_x, &item_y) == 0) {
        return false;
    }
    points = {title_x, title_y, item_x, item_y};
    return true;
}

inline session::Bridge program_bridge() {
    return {set_working_palette, selected_entries, save_program_palette, start_afresh,
            program_menu_item};
}

} // namespace host
