// host/options.cpp — the command line through CLI11.
#include "host/options.h"

#include "files/printable.h"
#include "host/preview_start.h"
#include "host/session/colour_tool_keys.h"
#include "palette/editor_entries.h"
#include "palette/quantise/quantise.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#ifndef HUE13_VERSION
// Turns the command line into an Options value, or into an exit status with its text already
// written. CLI11 gathers the words and runs the number checks attached to single options.
// parse_options then handles what needs wording or knowledge of its own: the scale, leftover
// words, the --keep list and options that do not go together. The first error found ends the
// parse, so the order of the tests decides which message a line with several mistakes gets.
#define HUE13_VERSION "unknown"
#endif

namespace host {
namespace {

// The help text of --scale spells this bound out as 32, so the two must change together.
constexpr int kMaxScale = 32;

// A bad command line is one line on standard error and exit status 2.
int usage_error(std::ostream &err, const std::string &message) {
    // The message can quote words from the command line, so it passes through printable before it
    // is written.
    err << "hue13: " << files::printable(message) << " (hue13 --help lists the options)\n";
    return 2;
}

// Checked before an option's range: a value that is not a number says so (a whole one when
// `whole`), where the range check alone would call it out of range.
CLI::Validator a_number(bool whole) {
    // A CLI11 validator returns an empty string to accept the value and any other text as the
    // reason to refuse it.
    return CLI::Validator(
        [whole](std::string &text) -> std::string {
            const char *first = text.data();
            const char *last = text.data() + text.size();
            bool read = false;
            if (whole) {
                long long value = 0;
                const auto [end, error] = std::from_chars(first, last, value);
                // A number too large for long long still counts as read, since from_chars stops
                // after its last digit; the range check then refuses it. "12x" stops at the x,
                // short of the end, and is no number.
                read = error != std::errc::invalid_argument && end == last;
            } else {
                // "nan" reads as a double, but compares as no number does: never in a range.
                double value = 0;
                const auto [end, error] = std::from_chars(first, last, value);
                read = error != std::errc::invalid_argument && end == last && !std::isnan(value);
            }
            if (text.empty() || !read) {
                return "'" + text + "' is not " + (whole ? "a whole number" : "a number");
            }
            return {};
        },
        "");
}

// After a_number: a value from `low` to `high`, said as --scale says it ("2 is out of range
// 0..1"), where CLI11's own range check would print its bounds as 0.000000 and 1.000000.
CLI::Validator within(int low, int high) {
    // The text is read as a double for whole options too, so one check serves both kinds: 300
    // fails 0..255 and 0.5 passes 0..1.
    return CLI::Validator(
        [low, high](std::string &text) -> std::string {
            double value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            // Both comparisons are false for nan, which would pass here, so a_number must be
            // attached before this check.
            if (value < low || value > high) {
                return text + " is out of range " + std::to_string(low) + ".." +
                       std::to_string(high);
            }
            return {};
        },
        "");
}

// --scale N: a whole number 1..32; an empty string when it is one, else what is wrong.
std::string parse_scale(const std::string &text, int &scale) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An overflowing number such as 99999999999 gets past this test, because all its digits were
    // consumed, and is called out of range below. "2x" leaves the x unread and is refused here.
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size()) {
        return "--scale: '" + text + "' is not a number";
    }
    if (error == std::errc::result_out_of_range || value < 1 || value > kMaxScale) {
        return "--scale: " + text + " is out of range 1.." + std::to_string(kMaxScale);
    }
    // Reached only by a good value, so a refused one leaves the caller's scale as it was.
    scale = value;
    return {};
}

// The keys the window keeps for itself, the colour tools' from their table.
std::string window_keys() {
    std::string text =
        "Keys of the window (the editor never sees them):\n"
        "  Alt+Enter               full screen and back\n"
        "  Ctrl+F5                 screenshot (hue13-0001.png, the next free number)\n"
        "  Ctrl+Z                  undo a palette change\n"
        "  Ctrl+Y, Ctrl+Shift+Z    redo it\n"
        "  Ctrl+S                  save the palette to its file again\n"
        "  Ctrl+F6                 the tool strip and the status line off and on\n"
        "  Ctrl+F7                 steady screen colours on and off\n"
        "  Ctrl+F8                 the active colour's light ramp (its shade toward black), on "
        "and off\n"
        "  Alt+F4                  close the window (asks first over unsaved changes)\n"
        "  Alt+V                   type the active colour (#RRGGBB or R G B), Enter\n"
        "  Alt+Y                   colour cycling of the marked range, on and off\n"
        "  Alt+[, Alt+]            cycling slower, faster\n"
        "  Alt+E                   with --preview: only its picture's entries in colour\n"
        "  Alt+F                   with --preview: its pixels follow the palette, or stay\n"
        "  Alt+P                   with --preview: save it as it now is, beside it (art-1.png)\n"
        "  Alt+T, Alt+D            move, copy the range to the entry under the pointer\n"
        "  Ctrl+C                  copy the active colour as #RRGGBB\n"
        "  Ctrl+Shift+C            copy the marked range as hex lines\n"
        "  Ctrl+V                  paste a colour (#RRGGBB, RRGGBB, R G B) or hex lines\n"
        "  Ctrl+O                  the recent files on the status line: a digit opens one\n"
        "A palette file dropped on the window is loaded (File, Load); a PNG opens the preview.\n"
        "Colour tools, on the active colour and the marked range (the same as the\n"
        "strip's buttons and the script's lines; until a right click marks a range, on\n"
        "the active colour alone; those that move colours between entries move a\n"
        "--preview picture's pixels with them):";
    for (const session::ToolButton &button : session::tool_buttons()) {
        std::string key(button.key_name);
        // Pads the key name to the 24 columns the fixed lines above use, so the descriptions line
        // up. A longer name would be cut off at 24.
        key.resize(24, ' ');
        text += "\n  " + key + std::string(button.line);
    }
    return text;
}

} // namespace

// CLI11 writes some values, such as the bank and the quantising numbers, straight into `options`
// while it parses. After an error `options` may therefore be partly filled, and a caller that gets
// a status back must not run with it.
std::optional<int> parse_options(int argc, const char *const *argv, Options &options,
                                 std::ostream &out, std::ostream &err) {
    CLI::App app("hue13 — an editor for the 256 colour registers of a VGA in mode 13h", "hue13");
    // Kept as text so that parse_scale can word the failure, rather than CLI11's own conversion to
    // a number.
    std::string scale;
    bool no_aspect = false, version = false, no_idle = false, no_status = false;
    std::string record, script, preview, palette;

    app.add_option("--scale", scale, "window scale N, 1..32 (default: the largest that fits)")
        ->type_name("N");
    app.add_flag("--no-aspect", no_aspect, "square pixels instead of the 4:3 picture of a CRT");
    app.add_flag("--fullscreen", options.fullscreen, "start in full screen (Alt+Enter toggles)");
    app.add_option("--record", record,
                   "write what you do in the window as a script that --script replays")
        ->type_name("FILE");
    app.add_option("--script", script,
                   "run headless, driven by a script (at most 1,000,000 lines, 16 MiB)")
        ->type_name("FILE");
    app.add_option("--preview", preview,
                   "show an indexed PNG (or a raw 320x200 picture) in the palette being edited, "
                   "in a second window; with --script, the picture that `preview FILE` writes")
        ->type_name("FILE");
    app.add_flag("--no-status", no_status,
                 "no tool strip and status line under the picture (Ctrl+F6 toggles)");
    // Holds the --keep words as typed; they become entry ranges only after the parse, where a bad
    // one gets its own message.
    std::vector<std::string> keep;
    // The checks run in the order they are added: "x" stops at a_number, while 300 passes it and
    // stops at within.
    app.add_option("--colours", options.quantising.colours,
                   "a truecolour --preview picture takes N entries from --at on (default 256)")
        ->type_name("N")
        ->check(a_number(true))
        ->check(within(1, 256));
    app.add_option("--at", options.quantising.at,
                   "the first entry a truecolour --preview picture takes (default 0)")
        ->type_name("N")
        ->check(a_number(true))
        ->check(within(0, 255));
    // An option that fills a vector would otherwise go on taking the words after it, and `--keep
    // 1-5 art.pal` would swallow the PALETTE. With one word for each --keep, take_all gathers the
    // repeats into one list.
    app.add_option("--keep", keep,
                   "entries A..B a truecolour --preview picture leaves as they are (repeatable; "
                   "default and editor: the editor's own, 0 1 7 8 14 15 17 18 20 22 23 63 80 127; "
                   "none: keep none)")
        ->type_name("A-B|editor|none")
        ->allow_extra_args(false)
        ->take_all();
    app.add_option("--dither", options.quantising.dither,
                   "dithering of a truecolour --preview picture, 0 (none) to 1 (full, default)")
        ->type_name("L")
        ->check(a_number(false))
        ->check(within(0, 1));
    app.add_flag("--steady-screens", options.steady_screens,
                 "show the menus, dialogs, frames, numbers and pointer in the VGA's default "
                 "colours, whatever the palette, and the grid and swatch in the palette's "
                 "(Ctrl+F7 toggles)");
    app.add_flag("--init", options.init, "copy the start-up files into the current folder");
    app.add_flag("--recent", options.recent,
                 "print the palettes and pictures opened recently, newest first, one a line");
    app.add_flag("--no-settings", options.no_settings,
                 "start without reading or writing the settings and recent files kept in "
                 "$XDG_CONFIG_HOME/hue13 (~/.config/hue13)");
    app.add_flag("--no-idle", no_idle, "never block while the editor waits (for benchmarks)");
    app.add_flag("--version", version, "print the version");
    app.add_option("--bank", options.bank,
                   "start on bank K (0 the first) of PALETTE, a raw file of K x 768 bytes; a save "
                   "over it replaces that bank alone")
        ->type_name("K")
        ->check(a_number(true))
        ->check(within(0, 255));
    app.add_option("PALETTE", palette,
                   "a palette file of any format palconv reads: its N colours are in entries "
                   "0..N-1 when the editor starts, the VGA defaults elsewhere")
        ->type_name("FILE");
    // Words left over are a second PALETTE or an unknown option, each said in a line of ours.
    app.allow_extras();
    app.footer(window_keys());

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &) {
        // CallForHelp is itself a ParseError, so its handler has to come first; behind the general
        // one, --help would end as an error with status 2.
        out << app.help();
        return 0;
    } catch (const CLI::ParseError &error) {
        return usage_error(err, error.what());
    }
    // Comes after the parse but before the tests below: `--version --scale 99` prints the version,
    // while `--version --at 300` has already failed its check.
    if (version) {
        out << "hue13 " << HUE13_VERSION << '\n';
        return 0;
    }
    // Without --scale the field keeps its 0, the largest scale that fits. A 0 that is typed goes
    // through parse_scale and is refused.
    if (app.count("--scale") != 0) {
        if (std::string failed = parse_scale(scale, options.scale); !failed.empty()) {
            return usage_error(err, failed);
        }
    }
    // The flags switch things off while the fields say what is on, so each is turned round here;
    // with no flag given all three are true.
    options.aspect = !no_aspect;
    options.idle_blocking = !no_idle;
    options.status_line = !no_status;
    // Copied only when given, so that an empty optional goes on meaning that the option was
    // absent.
    if (app.count("--record") != 0) {
        options.record = record;
    }
    if (app.count("--script") != 0) {
        options.script = script;
    }
    if (app.count("--preview") != 0) {
        options.preview = preview;
    }
    if (const std::vector<std::string> extra = app.remaining(); !extra.empty()) {
        // A lone "-" counts as a word and not as an option, so when left over it is reported as a
        // second PALETTE. Only the first leftover is named.
        if (extra.front().size() > 1 && extra.front().starts_with('-')) {
            return usage_error(err, "no option " + extra.front());
        }
        return usage_error(err, "one PALETTE at most: '" + extra.front() + "' is a second one");
    }
    if (app.count("PALETTE") != 0) {
        options.palette = palette;
    }
    // Bank 0 is both the default and a value one can ask for, so the count, not the value, tells
    // whether --bank was given.
    if (app.count("--bank") != 0 && !options.palette) {
        return usage_error(err, "--bank takes the bank of PALETTE: name the file");
    }
    if (app.count("--keep") != 0) {
        // Made before the words are read, so `--keep none` leaves an empty list, which keeps no
        // entries. No list at all means the editor's own entries are kept.
        options.quantising.keep.emplace();
        for (const std::string &text : keep) {
            palconv::EntryRange range;
            if (text == "none") {
                // Adds nothing and clears nothing: `--keep none --keep 5-9` still keeps 5 to 9.
                continue;
            }
            if (text == palconv::kEditorKeepWord) {
                for (const int entry : palconv::kEditorEntries) {
                    // Each entry goes in as a range of one, 7 as 7 to 7, so the list has a single
                    // form whichever word filled it.
                    options.quantising.keep->emplace_back(entry, entry);
                }
                continue;
            }
            if (!palconv::parse_entry_range(text, range)) {
                return usage_error(err, "--keep: '" + text +
                                            "' is not an entry (0..255), a range of them (A-B, "
                                            "A not above B), editor nor none");
            }
            options.quantising.keep->emplace_back(range.first, range.last);
        }
    }
    // Entries that do not fit together are a bad command line, as each one alone is.
    const bool quantising =
        app.count("--colours") + app.count("--at") + app.count("--keep") + app.count("--dither") !=
        0;
    // The combination is tested on every run, but a fault counts only when one of the four options
    // was given. Standing before the --preview test, it also decides the message when both would
    // fail.
    if (files::Outcome fits = palconv::options_fault(quantise_options(options.quantising));
        quantising && !fits) {
        return usage_error(err, fits.why);
    }
    // An option that does nothing in this run is a bad command line, not a word ignored.
    // A script already is what a recording would write of its run.
    if (options.script && options.record) {
        return usage_error(err, "--record works only in the window, not with --script");
    }
    if (!options.preview) {
        // parse_order lists the options as they were typed, so the message names the first
        // offender: `--dither 0 --at 5` complains of --dither.
        for (const CLI::Option *given : app.parse_order()) {
            if (const std::string name = given->get_name();
                name == "--colours" || name == "--at" || name == "--keep" || name == "--dither") {
                return usage_error(err, name + " works only with --preview");
            }
        }
    }
    return std::nullopt;
}

} // namespace host
