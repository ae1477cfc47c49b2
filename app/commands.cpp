// app/commands.cpp — the menu commands Exit, Dither, Load and Save as..., and palette files.
//
// A command is known by its item's exact text, so the menu file decides where it stands; any
// other text does nothing. A palette file is the 768 bytes of pal as they are. Load reads as much
// as the file holds, up to 768 bytes, over pal from its start, and takes the bytes unchecked;
// the readout is not redrawn, since the grid and the swatch change through the registers anyway.

#include "app/commands.h"

#include "app/dither.h"
#include "app/editor.h"
#include "app/palfile.h"
#include "dialog/dialogs.h"
#include "gfx/palette.h"
#include "input/mouse.h"
#include "menu/menus.h"

#include <cstdio>
#include <cstring>

namespace {

// Asks for a file name and copies it into filename (room for 255 characters and the zero).
// 1 when the dialog ended with Okay (or Enter) and a name was typed, 0 otherwise. A name too long
// for filename is never cut to a different one: *toolong is set and the caller refuses it.
uint8_t askname(const char *prompt, char *filename, uint8_t *toolong) {
    char buttonused = 0; // left as it is when the box could not be shown; the text is empty then
    const char *text =
        reinterpret_cast<const char *>(taketext(prompt, &buttonused, 2, "Okay", 13, "Cancel", 27));
    *toolong = std::strlen(text) > 255;
    if (*toolong) {
        filename[0] = '\0';
    } else {
        std::strcpy(filename, text);
    }
    showmouse(1); // the dialog returns with the cursor hidden
    if (buttonused != 0) {
        return 0;
    }
    return (*toolong || filename[0] != '\0') ? 1 : 0;
}

void message(const char *text) {
    choose(text, 1, "Okay", 13);
    showmouse(1);
}

void loadpalette() {
    char filename[256];
    uint8_t toolong;
    if (!askname("What would you like to load", filename, &toolong)) {
        return;
    }
    FILE *fptr = toolong ? nullptr : openpalette(filename);
    if (fptr == nullptr) {
        message("Unable to open file.");
        return;
    }
    // A short file replaces only the bytes it holds; whatever it lacks keeps its old colour.
    std::size_t items = std::fread(pal, 768, 1, fptr);
    (void)items;
    std::fclose(fptr);
    set_palette(reinterpret_cast<const int8_t *>(pal));
}

void savepaletteas() {
    char filename[256];
    uint8_t toolong;
    if (!askname("What would you like to save it as?", filename, &toolong)) {
        return;
    }
    int8_t result = toolong ? palnotcreated : savepalette(filename, pal);
    if (result == palnotcreated) {
        message("Unable to create file.");
    } else if (result == palnotwritten) {
        message("Unable to write file.");
    }
}

} // namespace

void handle_option(int16_t mop, int16_t copt) {
    const char *item = reinterpret_cast<const char *>(menu[mop][copt]);
    if (std::strcmp(item, "Exit") == 0) {
        done = 1;
    } else if (std::strcmp(item, "Dither") == 0) {
        dither_colours();
    } else if (std::strcmp(item, "Load") == 0) {
        loadpalette();
    } else if (std::strcmp(item, "Save as...") == 0) {
        savepaletteas();
    }
}
