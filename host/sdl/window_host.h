// host/sdl/window_host.h — hue13 on a desktop: the PC's screen in an SDL2 window.
//
// A window exists while mode 13h is in force (over unsaved changes it stays until the program's
// next input call after leaving it, so File, Exit's question is asked over the editor's last
// screen). It shows display memory through the DAC (or with steady screen colours,
// frame/steady.h), scaled by a whole number (4:3 like a CRT unless square pixels are asked for),
// letterboxed when resized, with the driver's cursor drawn over it; it presents at most once per
// display refresh and only when the screen, the DAC or the cursor changed. Input goes to the PC in
// the steps the script host uses, one when the program waits, so no click is lost between two polls
// and a session can be recorded as a script. While the program waits and no event is pending the
// host blocks on the next event, so a waiting editor costs no CPU. A picture preview
// (preview_window.h), when one is asked for, opens beside the window and is shown through the same
// DAC at the same pace.
//
// Around the picture the host adds the editing session's (host/session/session.h): the title with
// the file's name and an unsaved mark, the status line (drawn by status_line.h), undo and redo of
// palette changes, the host keys and the questions before closing over unsaved changes (asked in
// close_question.h's message boxes).
//
// The colour tools (host/session/colour_tool_keys.h) come in by their keys and the strip's buttons
// (tool_strip.h) and are applied, like undo and redo, in their place among the person's steps when
// the program waits in its main loop. Alt+V (or a click on the status line's #RRGGBB) turns the
// status line into a field for a typed value: Enter sets the active colour (the tool `set`), Esc
// leaves it; while it is open, keys go to it, not to the program. Alt+Y starts and stops colour
// cycling of the marked range, at 1 to 60 steps a second (Alt+[ and Alt+], 10 to start with):
// only the view rotates (the window's and the preview's), never the registers; the tools'
// `rotate` steps the registers for real.
#pragma once

#include "host/session/close_question.h"
#include "host/session/colour_tool_keys.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace preview {
struct Picture;
class Quantising;
} // namespace preview

namespace sdl_host {

struct WindowOptions {
    int scale = 0; // 0: the largest whole scale that fits the desktop comfortably
    bool aspect = true;
    bool fullscreen = false;
    bool idle_blocking = true;     // off only to measure what blocking saves
    std::filesystem::path record;  // empty: no recording
    std::filesystem::path preview; // empty: no picture preview beside the window
    // The preview's picture as the host read it (a truecolour one already quantised); null: the
    // window reads `preview` itself.
    const preview::Picture *preview_picture = nullptr;
    // A truecolour preview still being quantised (host/preview/quantising.h): until its colours
    // are there the window shows how far it is and the person's input waits; `preview_picture`
    // is a blank picture of its size until then. Null: none.
    preview::Quantising *quantising = nullptr;
    // The options a quantised preview was made with (`--keep none --dither 0`), for the replay
    // line of a recording; empty: the defaults.
    std::string quantise_arguments;
    std::filesystem::path palette; // the PALETTE the colours started in: replay line, title
    bool status_line = true;       // the line under the picture (status_line.h)
    bool steady_screens = false;   // the editor's screens in steady colours (frame/steady.h)
    // Sets the program's working palette and the colour registers together
    // (app/host_palette.h); empty: no undo and redo.
    std::function<void(const uint8_t *)> set_working_palette;
    // Reads which entries are active and marked (app/host_palette.h); null: no colour tools,
    // and steady screens take entry 0 for the swatch's.
    session::ReadSelection selected_entries = nullptr;
    // Sets the program's state as at its first start (app/host_palette.h), for Keep editing
    // after File → Exit; empty: Exit ends the editor whatever the answer.
    std::function<void()> start_afresh;
    // Writes a palette file as Save writes one; the reason on failure. Empty: no question
    // offers to save, and Ctrl+S does nothing.
    session::SavePalette save_palette;

    // Remembered from an earlier run (host/settings/settings.h): colour cycling's first rate,
    // steps a second (0: 10), and the preview's place (none: beside the editor's window).
    int cycling_rate = 0;
    std::optional<std::pair<int, int>> preview_place;
    // What the person changed while the window ran, told once when it closes: each empty
    // unless it changed (a key, a resized or a moved window).
    struct Changes {
        std::optional<bool> steady_screens;
        std::optional<int> scale;
        std::optional<int> cycling_rate;
        std::optional<std::pair<int, int>> preview_place;
    };
    std::function<void(const Changes &)> remember;
    // Each palette file the program read or wrote, by the name it gave the disk, and the
    // PALETTE and the preview's picture once the window shows them.
    std::function<void(const std::string &)> opened;
};

// Runs the program in a window; the process's exit status. Without a display: one line on
// standard error naming --script, and 1.
int run_window(const WindowOptions &options, const std::function<void()> &program);

} // namespace sdl_host
