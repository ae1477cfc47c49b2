// host/web/web_host.h — hue13 in a web page (web_host.cpp): what the page's two entries (the
// editor, a script run) share.
//
// Everything around the picture is the session desk's (host/session/desk.h). The session features
// the page offers:
//   - the title with the file's name and unsaved mark, the status line's words (the entry under
//     the pointer, the desk's notes: a Load's or a Save's reason when it failed; the file; the
//     picture's and cycling's words) and the pressed state of Steady screens and Cycle;
//   - every command of the desk's table by its key and the page's buttons (the colour tools,
//     undo, redo, save), and the typed value in the page's own field (Alt+V focuses it);
//   - colour cycling (Alt+Y, Alt+[ and Alt+], its pace on the status line), steady screens
//     (Ctrl+F7), the preview's entries alone (Alt+E), the preview's eyedropper;
//   - the one close question, asked in the page's own dialog after File, Exit over unsaved
//     changes (Keep editing starts the editor again on the same colours);
//   - files from outside: a file dropped or chosen goes on the page's disk for the editor's Load,
//     a picture opens the preview (a truecolour one quantised in a worker, its progress on the
//     status line); the clipboard through the browser's (Ctrl+C, Ctrl+Shift+C, Ctrl+V).
// The page has none of the window's devices (full screen, the screenshot, the band's switch,
// Alt+F4): those keys, and every key neither the desk nor the program takes, go back to the
// browser.
#pragma once

namespace web_host {

// The process as a desktop starts one: files are created readable and writable by their owner
// and readable by others (umask 022; the browser's runtime starts with every bit masked).
void start_process();

} // namespace web_host
