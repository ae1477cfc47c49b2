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
// Everything around the picture is the session desk's (host/session/desk.h); the window only maps
// SDL's devices onto it, draws what it says and answers its device requests. The session
// features the window offers:
//   - the title with the file's name and unsaved mark, and the status line's words in the band
//     under the picture (host/input/band.h, drawn by host/frame/band.h), the desk's notes among
//     them (a Load's or a Save's reason when it failed, the typed value's words, a strip button's
//     name, key and range while the pointer is on it);
//   - every command of the desk's table by its key and the tool strip's buttons
//     (host/session/tool_strip.h): the colour tools, undo, redo, Ctrl+S;
//   - the typed value in the status line (Alt+V, or a click on its #RRGGBB);
//   - colour cycling (Alt+Y, its pace Alt+[ and Alt+], shown on the status line), in the
//     window's and the preview's view only;
//   - the picture's entries alone (Alt+E), and the preview's eyedropper;
//   - the one close question (close_question.h's message boxes), for the close button, Alt+F4
//     and File, Exit, and the recording (--record);
//   - files from outside: a palette file dropped on the window or picked from the recent files
//     (Ctrl+O) is loaded through the editor's own Load, a picture dropped or picked opens the
//     preview (a truecolour one quantised first); the clipboard through SDL's (Ctrl+C,
//     Ctrl+Shift+C, Ctrl+V).
// Its own devices: full screen (Alt+Enter), the screenshot (Ctrl+F5) and the band's switch
// (Ctrl+F6). A key the desk or the window takes never reaches the PC, not even port 60h.
#pragma once

#include "host/session/desk.h"
#include "host/session/keeping.h"
#include "host/session/quantisings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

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
    // What a recording's replay line gives beside --script: the start colours' picture (with how
    // it was quantised) and PALETTE (host/preview_start.h's replay_arguments).
    std::string replay_arguments;
    std::filesystem::path palette; // the PALETTE the colours started in: replay line, title
    bool status_line = true;       // the line under the picture (status_line.h)
    bool steady_screens = false;   // the editor's screens in steady colours (frame/steady.h)
    // How the session desk reaches the program (host/program_bridge.h); a part left empty takes
    // its features away (desk.h).
    session::Bridge bridge;

    // Remembered from an earlier run (host/settings/settings.h): colour cycling's first rate,
    // steps a second (0: 10), and the preview's place (none: beside the editor's window).
    int cycling_rate = 0;
    std::optional<std::pair<int, int>> preview_place;
    // What the person changed while the window ran, told once when it closes: each empty
    // unless it changed (a key, a resized or a moved window; host/session/keeping.h).
    using Changes = session::Changes;
    std::function<void(const Changes &)> remember;
    // Each palette file the program read or wrote, by the name it gave the disk, and the
    // PALETTE and the preview's picture once the window shows them.
    std::function<void(const std::string &)> opened;
    // The recent files, newest first, for Ctrl+O; empty: no such key (--no-settings).
    std::function<std::vector<std::filesystem::path>()> recent;
    // A truecolour picture dropped on the window, quantised on a thread of its own onto `base`
    // (the registers as they are) with the editor's own entries kept, as --preview quantises; why
    // not in `failed` when it cannot be (the quantiser cannot be loaded, the file is no picture).
    session::QuantisePicture quantise_picture;
};

// Runs the program in a window; the process's exit status. Without a display: one line on
// standard error naming --script, and 1.
int run_window(const WindowOptions &options, const std::function<void()> &program);

} // namespace sdl_host
