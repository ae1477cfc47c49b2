// host/options.h — the host's command line.
//
// The program itself takes no arguments; these options are the host's. An unknown option, an
// option value that is not what it takes (a --scale that is not a number 1..32) and a second
// word that is not an option (one PALETTE at most) are errors: one line on standard error, exit
// status 2. So is an option that would do nothing in the run the others ask for: --record with
// --script (a script is already its own recording), and --colours, --at, --keep or --dither
// without the --preview picture they quantise. The window's own options (--scale, --fullscreen,
// ...) are taken with --script on purpose, so one command line serves both hosts.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <vector>

namespace host {

struct Options {
    int scale = 0;      // window scale; 0: the largest that fits
    bool aspect = true; // 4:3 picture (false: square pixels)
    bool fullscreen = false;
    std::optional<std::filesystem::path> record;  // write what the person does as a script
    std::optional<std::filesystem::path> script;  // run headless against this script
    std::optional<std::filesystem::path> preview; // a picture shown through the palette
    std::optional<std::filesystem::path> palette; // colours in the registers when the editor starts
    int bank =
        0; // --bank: of a PALETTE of several palettes (a raw file of K x 768 bytes), this one
    bool init = false;           // copy the start-up files into the current folder
    bool idle_blocking = true;   // false (--no-idle): never block while the program waits
    bool status_line = true;     // false (--no-status): no status line under the picture
    bool steady_screens = false; // --steady-screens: the editor's screens in the VGA's defaults
    bool recent = false;         // --recent: print the recent files and end
    bool no_settings = false;    // --no-settings: neither read nor write settings and recent files
    // How a truecolour --preview picture is quantised (host/preview_start.h).
    struct Quantising {
        int colours = 256; // entries from `at` on the picture's colours may take
        int at = 0;
        float dither = 1.0f;
        // Entries kept as they are, first and last of each range; none given: the editor's own.
        std::optional<std::vector<std::pair<int, int>>> keep;
    } quantising;
};

// Parses the command line into `options`. Returns the exit status when the process should end
// now (0 after --help or --version, 2 after an error, with the text already written to `out` or
// `err`), nothing when it should go on.
std::optional<int> parse_options(int argc, const char *const *argv, Options &options,
                                 std::ostream &out, std::ostream &err);

} // namespace host
